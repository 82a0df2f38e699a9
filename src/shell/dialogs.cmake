# The boss options dialog TfmBoss and the About box TfmAbout.
add_library(brikko_shell_dialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/boss_dialog.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/about_dialog.cpp)
target_link_libraries(brikko_shell_dialogs PUBLIC brikko_platform_qt)
