brikko_add_gtest(new_game_dialog_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/new_game_dialog_test.cpp
                         ${CMAKE_SOURCE_DIR}/tests/platform_qt/sanitizer_options.cpp
                 LIBS brikko_new_game_dialog Qt6::Test)
