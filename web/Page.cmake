# The page: the game compiled to WebAssembly, the sample build and the grapheme
# data packed into one data file, and the HTML shell. Built into build/web by
# `make web`; the output is index.html, index.js, index.wasm and index.data, with
# the service worker sw.js, the app manifest and its icons.
add_executable(picture-quiz web/main.cpp web/TestHooks.cpp)
target_link_libraries(picture-quiz PRIVATE app_lib)
set_target_properties(picture-quiz PROPERTIES OUTPUT_NAME index SUFFIX ".html")

set(web_exports _main _pq_hook_state _pq_hook_point _pq_hook_answer_points _pq_hook_graphemes _pq_hook_promotions
  _pq_hook_level _pq_hook_request _pq_hook_request_result _pq_hook_text_width)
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
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/fetch.js"
  # SHELL: keeps CMake from folding the repeated option into one.
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PQ_WEB_DEPS}/share/icu@/icu")
set(web_page_files shell.html pre.js library.js fetch.js finish.mjs sw.js manifest.webmanifest favicon.png
  icon-192.png icon-512.png robots.txt)
list(TRANSFORM web_page_files PREPEND "${CMAKE_SOURCE_DIR}/web/")
set_property(TARGET picture-quiz APPEND PROPERTY LINK_DEPENDS ${web_page_files})

set(PQ_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set_target_properties(picture-quiz PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PQ_WEB_OUT}")
# The build's hash and the files' sizes go into the page; the service worker,
# manifest and icons beside it.
find_program(PQ_NODE NAMES node nodejs REQUIRED)
add_custom_command(TARGET picture-quiz POST_BUILD
  COMMAND "${PQ_NODE}" "${CMAKE_SOURCE_DIR}/web/finish.mjs" "${PQ_WEB_OUT}" VERBATIM)
# A changed picture or text of the sample build repacks the data file.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET picture-quiz APPEND PROPERTY LINK_DEPENDS ${web_assets})
