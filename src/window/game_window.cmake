# The game window TfmGame: layout, pictures, painting, drag strip, keys, timers and players.
add_library(brikko_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/game_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_ratio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speed_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drag_strip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_players.cpp)
target_include_directories(brikko_window PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_window PUBLIC brikko_engine brikko_archive brikko_platform_qt)

# Game pads played as the keyboard: the mapping (plain logic) and SDL's game-controller layer.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(brikko_pad_keys STATIC ${CMAKE_CURRENT_LIST_DIR}/pad_keys.cpp)
target_include_directories(brikko_pad_keys PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_pad_keys PUBLIC brikko_engine)
set_target_properties(brikko_pad_keys PROPERTIES AUTOMOC OFF)
add_library(brikko_gamepads STATIC ${CMAKE_CURRENT_LIST_DIR}/gamepads.cpp)
target_link_libraries(brikko_gamepads PUBLIC brikko_pad_keys brikko_window PkgConfig::SDL2)
