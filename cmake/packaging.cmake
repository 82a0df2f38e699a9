# Installation under the prefix; debian/ makes the Debian package of it.
install(TARGETS brikko RUNTIME DESTINATION "${CMAKE_INSTALL_LIBDIR}/brikko")
# Modules are loaded, never run: not executable.
install(TARGETS brikko_sound_module brikko_synth_module brikko_pads_module
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/brikko"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The command is the program itself, through a link that keeps it beside its modules (it
# finds them, and the data archive, from its own file's place).
file(RELATIVE_PATH BRIKKO_COMMAND_LINK "${CMAKE_INSTALL_FULL_BINDIR}" "${BRIKKO_GAME_DIR}/brikko")
install(CODE "set(command \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
file(MAKE_DIRECTORY \"\${command}\")
file(CREATE_LINK \"${BRIKKO_COMMAND_LINK}\" \"\${command}/brikko\" SYMBOLIC)")
install(FILES "${BRIKKO_DAT}" DESTINATION "${CMAKE_INSTALL_DATADIR}/brikko")
install(FILES src/shell/org.example.brikko.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES src/shell/org.example.brikko.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES src/shell/brikko.6 DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
