brikko_add_gtest(game_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_window_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test)

# The same window on offscreen screens of ratios 1, 2, 3, 1.25 and 1.5.
brikko_add_gtest(high_density_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/high_density_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test
                 ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screens.json")
