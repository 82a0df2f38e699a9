brikko_add_gtest(game_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_window_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test)
