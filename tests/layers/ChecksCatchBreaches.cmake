# cmake -DSOURCE_DIR=<repository> -DWORK=<scratch folder> -P ChecksCatchBreaches.cmake
#
# The two checks of the tree fail where they must: the layer check on an engine
# folder that includes one above it and on an engine folder with no place in
# the order, the merge-marker check on a file with a conflict left in. The
# trees are written here, so no tracked file holds a breach.

if(NOT SOURCE_DIR OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -DWORK=DIR -P ChecksCatchBreaches.cmake")
endif()
# A folder of this run's own, so two runs side by side never share a tree.
string(RANDOM LENGTH 10 run)
set(WORK "${WORK}/${run}")

# Runs a check on the scratch tree; out gets what it printed, failed whether it failed.
function(run_check script extra)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} ${extra} -P ${SOURCE_DIR}/cmake/${script}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  set(out "${out}" PARENT_SCOPE)
  if(result EQUAL 0)
    set(failed FALSE PARENT_SCOPE)
  else()
    set(failed TRUE PARENT_SCOPE)
  endif()
endfunction()

# Stops the test with text unless the last check failed as wanted.
function(expect_failure wanted text)
  if(NOT failed STREQUAL wanted)
    message(FATAL_ERROR "${text}\nThe check printed: ${out}")
  endif()
endfunction()

# Stops the test with text unless the last check printed line.
function(expect_line line text)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${text}\nThe check printed: ${out}")
  endif()
endfunction()

set(layers "-DLAYERS=engine/core,engine/gfx,level")

# A tree that keeps the order passes.
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/engine/core/Point.h" "#pragma once\n")
file(WRITE "${WORK}/engine/gfx/Paint.h" "#pragma once\n#include \"engine/core/Point.h\"\n")
file(WRITE "${WORK}/level/Board.h" "#pragma once\n#include \"engine/gfx/Paint.h\"\n")
run_check(CheckLayers.cmake "${layers}")
expect_failure(FALSE "the layer check failed a tree that keeps the order")

# The engine's inner order: core may not include gfx.
file(WRITE "${WORK}/engine/core/Point.h" "#pragma once\n#include \"engine/gfx/Paint.h\"\n")
run_check(CheckLayers.cmake "${layers}")
expect_failure(TRUE "the layer check let engine/core include engine/gfx")
expect_line("engine/core/Point.h:2: includes engine/gfx/, which is above engine/core/" "the layer check did not name the file, the line and the two folders")

# An engine folder left out of the order.
file(WRITE "${WORK}/engine/core/Point.h" "#pragma once\n")
file(WRITE "${WORK}/engine/extra/Loose.h" "#pragma once\n")
run_check(CheckLayers.cmake "${layers}")
expect_failure(TRUE "the layer check let an engine folder without a place hold sources")
expect_line("engine/extra/: holds sources but has no place in the layers" "the layer check did not name the folder without a place")

# The markers of a conflict, spelled here by count so this file holds none.
file(REMOVE_RECURSE "${WORK}")
string(REPEAT "<" 7 opening)
string(REPEAT "=" 7 middle)
string(REPEAT ">" 7 closing)
file(WRITE "${WORK}/notes.md" "Plain text.\n")
run_check(CheckMergeMarkers.cmake "")
expect_failure(FALSE "the marker check failed a tree without markers")
file(WRITE "${WORK}/notes.md" "Plain text.\n${opening} HEAD\nours\n${middle}\ntheirs\n${closing} main\n")
run_check(CheckMergeMarkers.cmake "")
expect_failure(TRUE "the marker check let a conflict through")
expect_line("notes.md: ${opening} HEAD" "the marker check did not name the file and the line")
expect_line("notes.md: ${middle}" "the marker check did not list the middle marker")
file(REMOVE_RECURSE "${WORK}")
message(STATUS "Both checks fail on their breaches")
