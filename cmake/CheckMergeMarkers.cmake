# cmake -DSOURCE_DIR=<repository> -P cmake/CheckMergeMarkers.cmake
#
# No tracked text file holds the debris of a merge: a line that opens, splits
# or closes a conflict. When SOURCE_DIR is the top of a git checkout, git lists
# the tracked files and skips the binary ones; otherwise every file of the tree
# but build/ is read instead.
# Every hit is listed with the file and the line, and the check fails.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -P CheckMergeMarkers.cmake")
endif()

# A marker only counts at the start of a line, so the one below does not match itself.
# (CMake's and git's regular expressions share this much.)
set(marker "^(<<<<<<<|>>>>>>>|[|][|][|][|][|][|][|])( |$)|^=======$")

find_package(Git QUIET)
set(listed "")
set(inGit FALSE)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE notGit)
  file(REAL_PATH "${SOURCE_DIR}" here)
  if(notGit EQUAL 0 AND top)
    file(REAL_PATH "${top}" top)
  endif()
  if(notGit EQUAL 0 AND top STREQUAL here)
    set(inGit TRUE)
    # Exit 1 is "nothing found"; anything above it is git failing.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} grep -n -I -E "${marker}"
                    OUTPUT_VARIABLE listed RESULT_VARIABLE result)
    if(result GREATER 1)
      message(FATAL_ERROR "git grep could not read the tracked files of ${SOURCE_DIR}")
    endif()
  endif()
endif()

if(NOT inGit)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${SOURCE_DIR}/*")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    if(name MATCHES "^(build|\\.git)/")
      continue()
    endif()
    # STRINGS drops binary files' unreadable bytes; a marker is plain ASCII at a line start.
    file(STRINGS "${file}" lines REGEX "${marker}")
    foreach(line IN LISTS lines)
      string(APPEND listed "${name}: ${line}\n")
    endforeach()
  endforeach()
endif()

if(NOT listed STREQUAL "")
  string(STRIP "${listed}" listed)
  message(FATAL_ERROR "${listed}\nA merge left conflict markers behind: resolve them before committing.")
endif()
message(STATUS "Merge markers: none in ${SOURCE_DIR}")
