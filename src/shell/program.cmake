# The program: entry, splash, start-up and the adapters that join the game window to the
# settings file and the sound players. The executable lands at the top of the build folder.
add_library(brikko_program STATIC
  ${CMAKE_CURRENT_LIST_DIR}/brikko_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_players.cpp)
target_include_directories(brikko_program PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_program PUBLIC brikko_window brikko_shell_dialogs brikko_settings
                                            brikko_sound brikko_records_dialogs
                                            brikko_new_game_dialog brikko_gamepads)

add_executable(brikko ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(brikko PRIVATE brikko_program)
set_target_properties(brikko PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The resources and the data archive are made by the asset build, which joins later in the
# configuration; link and depend on them once the whole project is known.
function(brikko_join_program_assets)
  if(TARGET brikko_resources)
    target_link_libraries(brikko_program PUBLIC brikko_resources)
  endif()
  if(TARGET brikko_dat)
    add_dependencies(brikko brikko_dat)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brikko_join_program_assets)
