# The new-game dialog TfmNew: its controls are the new-game options.
add_library(brikko_new_game_dialog STATIC ${CMAKE_CURRENT_LIST_DIR}/new_game_dialog.cpp)
target_link_libraries(brikko_new_game_dialog PUBLIC brikko_platform_qt brikko_engine)
