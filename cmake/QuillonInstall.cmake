# Installing Quillon like a desktop program: the two executables, a desktop
# entry, the icon in the hicolor theme, AppStream data, manual pages and the
# Debian documentation files; and the Debian package built from them with
# CPack ("cpack -G DEB" in a build folder).

include(GNUInstallDirs)

# The reverse-DNS name the desktop entry, the icon and the AppStream file are
# known by. The program looks for its own desktop entry beside its bin folder
# to tell an installed copy from a portable one.
set(QUILLON_APP_ID org.quillon.Quillon)
set(QUILLON_HOMEPAGE https://quillon.org/)
set(QUILLON_MAINTAINER "Quillon developers <developers@quillon.org>")
target_compile_definitions(quillon_platform PRIVATE QUILLON_APP_ID="${QUILLON_APP_ID}")

set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${CMAKE_BINARY_DIR}/packaging)
set(icon_source ${PROJECT_SOURCE_DIR}/src/content/data/pictures/icon)
set(doc_destination ${CMAKE_INSTALL_DATADIR}/doc/quillon)

install(TARGETS quillon quillon-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${packaging_source}/quillon.desktop.in ${packaging_build}/${QUILLON_APP_ID}.desktop @ONLY)
install(FILES ${packaging_build}/${QUILLON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${packaging_source}/quillon.metainfo.xml.in ${packaging_build}/${QUILLON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_build}/${QUILLON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon's pictures are drawn by tools/gen-pictures and committed.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${icon_source}/quillon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${QUILLON_APP_ID}.png)
endforeach()
install(FILES ${icon_source}/quillon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${QUILLON_APP_ID}.svg)

# Manual pages and the changelog are installed compressed without a time
# stamp, as Debian asks, so two builds give identical packages.
function(quillon_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()

quillon_gzip(${packaging_source}/quillon.1 ${packaging_build}/quillon.1.gz)
quillon_gzip(${packaging_source}/quillon-tool.1 ${packaging_build}/quillon-tool.1.gz)
configure_file(${packaging_source}/changelog.in ${packaging_build}/changelog @ONLY)
quillon_gzip(${packaging_build}/changelog ${packaging_build}/changelog.gz)
add_custom_target(quillon-install-files ALL
  DEPENDS ${packaging_build}/quillon.1.gz ${packaging_build}/quillon-tool.1.gz ${packaging_build}/changelog.gz)

install(FILES ${packaging_build}/quillon.1.gz ${packaging_build}/quillon-tool.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz DESTINATION ${doc_destination})

# The Debian package. Library dependencies come from dpkg-shlibdeps; what the
# program opens at run time without linking it is named here: the General
# MIDI SoundFont the built-in synthesizer plays (found through
# /usr/share/sounds/sf2/default-GM.sf2) and the fonts the pages name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "Quillon developers")
set(CPACK_PACKAGE_CONTACT "${QUILLON_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLON_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-dejavu-core, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fretboard note trainer for guitar, bass and mandolin")
# CPack puts the summary above this text as the package's synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillon teaches the notes of the fingerboard. It draws a realistic
fretboard of a guitar, a 4-, 5- or 6-string bass, a mandolin or an
instrument of your own, with a staff and a piano keyboard beside it, and
sounds notes, chords and a metronome through its built-in synthesizer or
any MIDI port.

Paced drills run at the metronome's speed; question-and-answer drills
judge every answer and keep a progress map of every place on the board.")
include(CPack)

if(QUILLON_BUILD_TESTS)
  # Both install into a temporary folder of their own, so they run side by
  # side with every other test.
  add_test(NAME install_layout
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install/installed_layout.sh
      ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${QUILLON_APP_ID})
  add_test(NAME install_metadata
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install/validate_metadata.sh
      ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${QUILLON_APP_ID})
  # 77: a validator is not installed; the test says which and is skipped.
  set_tests_properties(install_metadata PROPERTIES SKIP_RETURN_CODE 77)
endif()
