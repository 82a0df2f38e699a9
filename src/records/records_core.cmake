# The record table and the save slots: file formats and the dialogs' logic, without Qt.
add_library(brikko_records STATIC
            ${CMAKE_CURRENT_LIST_DIR}/top_file.cpp
            ${CMAKE_CURRENT_LIST_DIR}/top_rules.cpp
            ${CMAKE_CURRENT_LIST_DIR}/record_table.cpp
            ${CMAKE_CURRENT_LIST_DIR}/save_record.cpp
            ${CMAKE_CURRENT_LIST_DIR}/load_save.cpp)
target_include_directories(brikko_records PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_records PUBLIC brikko_platform)
set_target_properties(brikko_records PROPERTIES AUTOMOC OFF)
