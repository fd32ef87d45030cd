# The libraries of the web build, made by scripts/web-deps.sh into PQ_WEB_DEPS.
# They get the names the desktop build finds through pkg-config, so the module
# graph is the same on both. Archives are named by full path: Emscripten reads
# a plain -lSDL2 as a request for its own downloadable copy.
set(PQ_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the web")
set(web_inc "${PQ_WEB_DEPS}/include")
set(web_lib "${PQ_WEB_DEPS}/lib")

function(pq_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;ARCHIVES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  foreach(a ${L_ARCHIVES})
    if(NOT EXISTS "${web_lib}/${a}")
      message(FATAL_ERROR "${web_lib}/${a} is missing: run scripts/web-deps.sh")
    endif()
    target_link_libraries(${name} INTERFACE "${web_lib}/${a}")
  endforeach()
endfunction()

pq_web_library(PkgConfig::SDL2 INCLUDES "${web_inc}/SDL2"
  ARCHIVES libSDL2_ttf.a libharfbuzz.a libfreetype.a libSDL2_mixer.a libSDL2.a)
pq_web_library(PkgConfig::ICU INCLUDES "${web_inc}" ARCHIVES libicuuc.a)
pq_web_library(PkgConfig::STB INCLUDES "${web_inc}/stb" ARCHIVES libstb.a)
pq_web_library(PkgConfig::SIMDJSON INCLUDES "${web_inc}" ARCHIVES libsimdjson.a)
# The picture decoder's codecs, as one target like the desktop's libpng + libjpeg + libdeflate.
pq_web_library(PkgConfig::CODECS INCLUDES "${web_inc}" ARCHIVES libpng16.a libjpeg.a libz.a libdeflate.a)
pq_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")

# Emscripten's libc++ has no <coroutine>; the deps script supplies one.
include_directories(SYSTEM "${web_inc}/compat")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
