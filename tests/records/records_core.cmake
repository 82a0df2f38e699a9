# The record table and the save slots without Qt: file formats, merge and dialog logic.
brikko_add_gtest(records_core_tests
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/top_file_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/top_rules_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/record_table_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/load_save_test.cpp
                 LIBS brikko_records)
set_target_properties(records_core_tests PROPERTIES AUTOMOC OFF)

brikko_add_fuzzer(fuzz_top_table SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_top_table.cpp
                  LIBS brikko_records)
brikko_add_fuzzer(fuzz_save_slot SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_save_slot.cpp
                  LIBS brikko_records)
