# The record and slot dialogs on the offscreen platform, and the slots on a real game engine.
brikko_add_gtest(records_dialogs_tests
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/records_dialogs_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/engine_saved_game_test.cpp
                 LIBS brikko_records_dialogs brikko_engine_fakes Qt6::Test)
