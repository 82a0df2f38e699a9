# The record table's and the save slots' dialogs in Qt, and their wiring to the logic and the
# game engine.
add_library(brikko_records_dialogs STATIC
            ${CMAKE_CURRENT_LIST_DIR}/dialog_parts.cpp
            ${CMAKE_CURRENT_LIST_DIR}/final_dialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/name_dialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/table_dialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/load_save_dialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/saved_name_dialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine_saved_game.cpp
            ${CMAKE_CURRENT_LIST_DIR}/records_wiring.cpp)
target_include_directories(brikko_records_dialogs PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_records_dialogs PUBLIC brikko_records brikko_engine brikko_platform_qt)
