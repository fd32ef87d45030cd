# cmake -DSOURCE_DIR=<repository> -DLAYERS=engine,sound,...,app -P cmake/CheckLayers.cmake
#
# The source folders are layers, bottom up, in the order LAYERS gives (the top
# CMakeLists.txt writes it down once). A layer is a top folder ("level") or a
# folder one down ("engine/core"): the engine's own folders have an order of
# their own, below the game's. A file may include headers of its own folder and
# of the folders before it, never of a folder after it, nor of a folder outside
# the layers (tests/, bench/, tools/, which sit above them all). A folder beside
# an engine layer that holds sources must be a layer too. Every breach is listed
# with the file and the line, and the check fails.

cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -DLAYERS=a,b,c -P CheckLayers.cmake")
endif()
string(REPLACE "," ";" layers "${LAYERS}")
string(REPLACE ";" " < " order "${layers}")

set(problems "")
set(checked 0)

# The folders that are split into layers ("engine"): each of their folders with
# sources has to have its place in the order.
set(parents "")
foreach(layer IN LISTS layers)
  if(layer MATCHES "^([^/]+)/")
    list(APPEND parents "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES parents)
foreach(parent IN LISTS parents)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${parent}/*")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp")
    list(FIND layers "${folder}" found)
    if(IS_DIRECTORY "${SOURCE_DIR}/${folder}" AND sources AND found EQUAL -1)
      list(APPEND problems "${folder}/: holds sources but has no place in the layers")
    endif()
  endforeach()
endforeach()

foreach(layer IN LISTS layers)
  list(FIND layers "${layer}" rank)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    # One list entry per line: characters that mean something to a CMake list go first.
    file(READ "${file}" text)
    string(REGEX REPLACE "[];[\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/(([^\"/]+)/)?")
        continue()
      endif()
      # The deepest layer the included path lies in: "engine/core", else "level".
      set(folder "${CMAKE_MATCH_1}")
      if(CMAKE_MATCH_3)
        list(FIND layers "${CMAKE_MATCH_1}/${CMAKE_MATCH_3}" deeper)
        if(NOT deeper EQUAL -1 OR folder IN_LIST parents)
          set(folder "${CMAKE_MATCH_1}/${CMAKE_MATCH_3}")
        endif()
      endif()
      list(FIND layers "${folder}" folderRank)
      if(folderRank GREATER rank)
        list(APPEND problems "${name}:${number}: includes ${folder}/, which is above ${layer}/")
      elseif(folderRank EQUAL -1 AND IS_DIRECTORY "${SOURCE_DIR}/${folder}")
        list(APPEND problems "${name}:${number}: includes ${folder}/, which no layer may include")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH problems count)
if(count GREATER 0)
  list(JOIN problems "\n" listed)
  message(FATAL_ERROR "${listed}\n${count} breach(es) of the layers. The layers, bottom up: ${order}; "
                      "a file may include its own folder and the folders below it.")
endif()
message(STATUS "Layer includes: ${checked} files follow ${order}")
