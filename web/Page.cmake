# The page: the game compiled to WebAssembly, the sample build and the grapheme
# data packed into one data file, and the HTML shell. Built into build/web by
# `make web`; the output is index.html, index.js, index.wasm and index.data.
add_executable(picture-quiz web/main.cpp web/TestHooks.cpp)
target_link_libraries(picture-quiz PRIVATE app_lib)
set_target_properties(picture-quiz PROPERTIES OUTPUT_NAME index SUFFIX ".html")

# htons and ntohs: the runtime's socket emulation, which the C library's network
# interface listing reaches, calls them from JavaScript.
set(web_exports _main _pq_hook_state _pq_hook_point _pq_hook_answer_points _pq_hook_graphemes _htons _ntohs)
list(JOIN web_exports "," web_exports)
target_link_options(picture-quiz PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=[${web_exports}]
  -sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString]
  # SDL's audio resumes the browser's audio context on the first gesture through these.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[pq_keep_audio_helpers]
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  -lidbfs.js
  # SHELL: keeps CMake from folding the repeated option into one.
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PQ_WEB_DEPS}/share/icu@/icu")
set_property(TARGET picture-quiz APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/pre.js"
  "${CMAKE_SOURCE_DIR}/web/library.js")

set(PQ_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set_target_properties(picture-quiz PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PQ_WEB_OUT}")
# A changed picture or text of the sample build repacks the data file.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET picture-quiz APPEND PROPERTY LINK_DEPENDS ${web_assets})
