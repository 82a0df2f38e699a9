# The launcher, configured to start a stand-in game that reports where it ran.
set(BRIKKO_LAUNCH_GAME "${CMAKE_CURRENT_BINARY_DIR}/launcher-test/fake-game")
set(BRIKKO_LAUNCH_DAT "${CMAKE_CURRENT_BINARY_DIR}/launcher-test/share/brikko.dat")
configure_file("${CMAKE_SOURCE_DIR}/src/shell/brikko-launcher.sh.in"
               "${CMAKE_CURRENT_BINARY_DIR}/launcher-test/brikko" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
add_test(NAME launcher.data_folder
         COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/launcher_test.sh" "${CMAKE_CURRENT_BINARY_DIR}/launcher-test")

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry.valid
           COMMAND ${DESKTOP_FILE_VALIDATE} "${CMAKE_SOURCE_DIR}/src/shell/org.example.brikko.desktop")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  add_test(NAME metainfo.valid
           COMMAND ${APPSTREAMCLI} validate --no-net "${CMAKE_SOURCE_DIR}/src/shell/org.example.brikko.metainfo.xml")
endif()
