# Installing the Linux program and packing it as a Debian package with CPack
# (scripts/package). The paths are those of a system package: /usr/bin, the
# desktop entry and the AppStream metadata under /usr/share, the badge in the
# hicolor icon theme. Every file is named after the application id.
include(GNUInstallDirs)
# Installing (and so CPack) takes the files as built: scripts/package builds
# the program, not every test, before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TEMBREL_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
configure_file(${CMAKE_SOURCE_DIR}/resources/linux/tembrel.desktop.in
               ${TEMBREL_PACKAGE_FILES}/${TEMBREL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/linux/tembrel.metainfo.xml.in
               ${TEMBREL_PACKAGE_FILES}/${TEMBREL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS tembrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TEMBREL_PACKAGE_FILES}/${TEMBREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TEMBREL_PACKAGE_FILES}/${TEMBREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TEMBREL_APP_ID}.png)
endforeach()

# Debian wants a copyright file and a compressed changelog in the package's
# documentation folder (a package without a Debian revision is a native one:
# changelog.gz); gzip -n keeps the package reproducible.
set(TEMBREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tembrel)
file(WRITE ${TEMBREL_PACKAGE_FILES}/changelog
     "tembrel (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Built from the project's sources.\n\n"
     " -- The Tembrel developers <tembrel@users.noreply.github.com>  Wed, 16 Dec 2026 12:00:00 +0000\n")
add_custom_command(OUTPUT ${TEMBREL_PACKAGE_FILES}/changelog.gz
                   COMMAND gzip -9nf -k ${TEMBREL_PACKAGE_FILES}/changelog
                   DEPENDS ${TEMBREL_PACKAGE_FILES}/changelog)
add_custom_target(tembrel_package_changelog ALL DEPENDS ${TEMBREL_PACKAGE_FILES}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/copyright ${TEMBREL_PACKAGE_FILES}/changelog.gz
        DESTINATION ${TEMBREL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tembrel)
set(CPACK_PACKAGE_VENDOR "The Tembrel developers")
set(CPACK_PACKAGE_CONTACT "The Tembrel developers <tembrel@users.noreply.github.com>")
# Set outright: CPack would otherwise keep only three of the project's four
# version parts.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY tembrel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound server; Qt's own texts in Chinese for its standard dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tembrel/tembrel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "left or right sound channel and volume from global keys")
set(CPACK_PACKAGE_DESCRIPTION
    "Tembrel sits in the tray for people who watch films whose two languages\n"
    "lie on the two sound channels. While the media player keeps the focus,\n"
    "global Shift+key hotkeys send the sound to the left channel only, the\n"
    "right channel only or both, and step the volume. It also offers a\n"
    "talking clock in Chinese, an hourly report, an alarm, correction of the\n"
    "system clock from a time server and keep-awake.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
