brikko_add_gtest(shell_dialogs_tests
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/boss_dialog_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/about_dialog_test.cpp
                 LIBS brikko_shell_dialogs Qt6::Test)
