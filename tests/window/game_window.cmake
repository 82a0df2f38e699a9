brikko_add_gtest(game_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_window_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test)

# The same window on offscreen screens of ratios 1, 2, 3, 1.25 and 1.5.
brikko_add_gtest(high_density_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/high_density_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test
                 ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screens.json")

# Game pads: the key mapping, and SDL's virtual pads driving the engine on its recording fakes.
brikko_add_gtest(gamepad_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamepad_test.cpp
                 LIBS brikko_program brikko_packer brikko_gamepads brikko_engine_fakes Qt6::Test)
