# Installation under the prefix; debian/ makes the Debian package of it.
include(GNUInstallDirs)

# The program and the modules it loads from its own folder are private to the game: shared
# objects other programs never link belong in a folder of the game's own under the library
# folder, and the program stays beside them.
set(BRIKKO_GAME_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/brikko")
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

install(TARGETS brikko RUNTIME DESTINATION "${CMAKE_INSTALL_LIBDIR}/brikko")
# Modules are loaded, never run: not executable.
install(TARGETS brikko_sound_module brikko_synth_module brikko_pads_module
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/brikko"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(PROGRAMS "${CMAKE_BINARY_DIR}/install/brikko" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${BRIKKO_DAT}" DESTINATION "${CMAKE_INSTALL_DATADIR}/brikko")
install(FILES src/shell/org.example.brikko.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES src/shell/org.example.brikko.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES src/shell/brikko.6 DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
