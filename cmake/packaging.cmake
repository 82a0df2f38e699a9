# Installation under the prefix and the Debian package.
include(GNUInstallDirs)

set(BRIKKO_GAME_DIR "${CMAKE_INSTALL_FULL_LIBEXECDIR}/brikko")
set(BRIKKO_SHARE_DIR "${CMAKE_INSTALL_FULL_DATADIR}/brikko")

# The launcher, once for the build tree (plays from build/) and once for the installed game.
set(BRIKKO_LAUNCH_GAME "${CMAKE_BINARY_DIR}/brikko")
set(BRIKKO_LAUNCH_DAT "${BRIKKO_DAT}")
configure_file(src/shell/brikko-launcher.sh.in "${CMAKE_BINARY_DIR}/brikko-launcher" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
# The installed launcher finds the game relative to itself, so the package works under any prefix.
file(RELATIVE_PATH BRIKKO_LAUNCH_GAME "${CMAKE_INSTALL_FULL_BINDIR}" "${BRIKKO_GAME_DIR}/brikko")
file(RELATIVE_PATH BRIKKO_LAUNCH_DAT "${CMAKE_INSTALL_FULL_BINDIR}" "${BRIKKO_SHARE_DIR}/brikko.dat")
configure_file(src/shell/brikko-launcher.sh.in "${CMAKE_BINARY_DIR}/install/brikko" @ONLY)

install(TARGETS brikko RUNTIME DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/brikko")
# The sound and pads modules the program loads from its own folder.
install(TARGETS brikko_sound_module brikko_synth_module brikko_pads_module
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/brikko")
install(PROGRAMS "${CMAKE_BINARY_DIR}/install/brikko" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${BRIKKO_DAT}" DESTINATION "${CMAKE_INSTALL_DATADIR}/brikko")
install(FILES src/shell/org.example.brikko.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES src/shell/org.example.brikko.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES src/shell/copyright DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The manual page and the change log, compressed as Debian expects them.
find_program(GZIP gzip REQUIRED)
foreach(pair "src/shell/brikko.6|brikko.6.gz" "src/shell/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 packed)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/install/${packed}"
                     COMMAND ${GZIP} -9nc "${PROJECT_SOURCE_DIR}/${source}" > "${CMAKE_BINARY_DIR}/install/${packed}"
                     DEPENDS "${PROJECT_SOURCE_DIR}/${source}" VERBATIM)
  list(APPEND brikko_packed_docs "${CMAKE_BINARY_DIR}/install/${packed}")
endforeach()
add_custom_target(brikko_docs ALL DEPENDS ${brikko_packed_docs})
install(FILES "${CMAKE_BINARY_DIR}/install/brikko.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_BINARY_DIR}/install/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brikko)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The BRIKKO Classic developers")
set(CPACK_PACKAGE_CONTACT "BRIKKO Classic developers <brikko@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game in late-nineties style")
set(CPACK_PACKAGE_DESCRIPTION
    "Figures of four cells fall into a well; move, turn and drop them\nto fill and clear rows. With a record table of the ten best results,\nfive save slots, sound effects and MIDI music, and a boss key.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brikko.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Any General MIDI sound font will do (a real one first, as Debian asks of a virtual package);
# the fonts the text is set in; the Wayland platform plugin for sessions without X.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont | fluid-soundfont-gm | sf2-soundfont-gm, fonts-liberation2, fonts-dejavu-core, fonts-roboto-unhinted, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
