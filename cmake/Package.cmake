# The installed game and its Debian package (make package, tests/package).
# Paths are relative to the prefix: CPack installs under /usr, so the game lands
# in /usr/games and its sample build in /usr/share/games/picture-quiz.

# Who the package names; a maker of their own build sets these.
set(PQ_APP_ID "org.example.PictureQuiz" CACHE STRING "The desktop and AppStream id")
set(PQ_HOMEPAGE "https://example.org/picture-quiz" CACHE STRING "The game's web page")
set(PQ_SCREENS_URL "${PQ_HOMEPAGE}/screens" CACHE STRING "Where docs/screens is published")
set(PQ_MAINTAINER "Picture Quiz developers <picture-quiz@example.org>" CACHE STRING "The package's maintainer")
set(PQ_LICENSE "LicenseRef-proprietary" CACHE STRING "The SPDX licence of the game's own code")
set(PQ_LICENSE_TEXT "all rights reserved" CACHE STRING "The same in words, for the copyright file")

set(PQ_INSTALL_DOC share/doc/picture-quiz)

set(out "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${out}")
execute_process(COMMAND date -u -R -d "${PQ_RELEASE_DATE}" OUTPUT_VARIABLE PQ_RELEASE_DATE_RFC
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/picture-quiz.desktop.in "${out}/${PQ_APP_ID}.desktop" @ONLY)
configure_file(packaging/picture-quiz.metainfo.xml.in "${out}/${PQ_APP_ID}.metainfo.xml" @ONLY)
configure_file(packaging/changelog.in "${out}/changelog" @ONLY)
configure_file(packaging/copyright.in "${out}/copyright.head" @ONLY)

# Made at build time: the manual page from the program's own --help (so it lists
# every command the program has), the copyright file from the sample build's
# licence files (so it follows its fonts and pictures), the changelog compressed.
add_custom_command(OUTPUT "${out}/picture-quiz.6.gz"
  COMMAND packaging/man-page.sh $<TARGET_FILE:picture-quiz> ${PQ_RELEASE_DATE}
          packaging/picture-quiz.6.in "${out}/picture-quiz.6.gz"
  DEPENDS picture-quiz packaging/man-page.sh packaging/picture-quiz.6.in
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" VERBATIM)
# The list of licence files is a file of its own, so one taken away makes the copyright again.
file(GLOB_RECURSE licence_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/LICENSE*" "${CMAKE_SOURCE_DIR}/assets/COPYING*")
file(CONFIGURE OUTPUT "${out}/licence-files" CONTENT "${licence_files}")
add_custom_command(OUTPUT "${out}/copyright"
  COMMAND ${CMAKE_COMMAND} -DHEAD=${out}/copyright.head -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DOUT=${out}/copyright -P ${CMAKE_SOURCE_DIR}/cmake/Copyright.cmake
  DEPENDS "${out}/copyright.head" "${out}/licence-files" ${licence_files} cmake/Copyright.cmake VERBATIM)
add_custom_command(OUTPUT "${out}/changelog.gz"
  COMMAND gzip -9nc changelog > changelog.gz
  DEPENDS "${out}/changelog"
  WORKING_DIRECTORY "${out}")
add_custom_target(package_files ALL DEPENDS "${out}/picture-quiz.6.gz" "${out}/copyright" "${out}/changelog.gz")

install(TARGETS picture-quiz RUNTIME DESTINATION ${PQ_INSTALL_GAMES})
install(DIRECTORY assets/ DESTINATION ${PQ_INSTALL_DATA}
  PATTERN README.md EXCLUDE PATTERN "LICENSE*" EXCLUDE PATTERN "COPYING*" EXCLUDE)
install(FILES "${out}/${PQ_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${out}/${PQ_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
foreach(size 48 64 128 256 512)
  install(FILES packaging/icons/picture-quiz-${size}.png RENAME ${PQ_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES packaging/icons/picture-quiz.svg RENAME ${PQ_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${out}/picture-quiz.6.gz" DESTINATION share/man/man6)
install(FILES "${out}/copyright" "${out}/changelog.gz" DESTINATION ${PQ_INSTALL_DOC})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picture-quiz)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${PQ_PACKAGE_PREFIX}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_PACKAGE_CONTACT "${PQ_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture quiz game: guess the word behind the picture")
set(CPACK_PACKAGE_DESCRIPTION "A picture quiz: pick a category, look at a picture (pixelated, scratched,
behind planks, with a text, four pictures, or a multiple-choice question
with bets) and spell the answer from a pool of letters; right answers earn
coins that buy hints. Game authors build their own quiz from pictures and a
content file per language, check it and let the game play it through.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PQ_HOMEPAGE}")
# The libraries the program links come from dpkg-shlibdeps; sound, the network
# and notifications are opened at run time and the game plays on without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-mixer-2.0-0, libcurl4, libglib2.0-0")
include(CPack)
