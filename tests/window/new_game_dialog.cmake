brikko_add_gtest(new_game_dialog_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/new_game_dialog_test.cpp
                 LIBS brikko_new_game_dialog Qt6::Test)
