# cmake -DHEAD=... -DASSETS=... -DOUT=... -P Copyright.cmake
# The package's copyright file: its head, the sample build's LICENSES.md, then
# every other licence file of the build (a font's LICENSE-*.txt kept next to it),
# each under the path it has in the installed build.
file(READ "${HEAD}" text)
file(READ "${ASSETS}/LICENSES.md" licenses)
string(APPEND text "${licenses}")
file(GLOB_RECURSE others RELATIVE "${ASSETS}" "${ASSETS}/LICENSE*" "${ASSETS}/*/LICENSE*" "${ASSETS}/COPYING*")
list(REMOVE_ITEM others LICENSES.md)
list(SORT others)
foreach(other ${others})
  file(READ "${ASSETS}/${other}" body)
  string(APPEND text "\n## ${other}\n\n${body}")
endforeach()
file(WRITE "${OUT}" "${text}")
