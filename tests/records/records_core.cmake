# The record table and the save slots without Qt: file formats, merge and dialog logic.
brikko_add_gtest(records_core_tests
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/top_file_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/top_rules_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/record_table_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/load_save_test.cpp
                 LIBS brikko_records)
set_target_properties(records_core_tests PROPERTIES AUTOMOC OFF)

# The fuzzers add what they find to their corpus folders, so they work on copies of the seeds.
foreach(fuzzer fuzz_top_table fuzz_save_slot)
  file(COPY "${CMAKE_CURRENT_LIST_DIR}/corpus/${fuzzer}" DESTINATION "${CMAKE_CURRENT_BINARY_DIR}/corpus")
  brikko_add_fuzzer(${fuzzer} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${fuzzer}.cpp LIBS brikko_records
                    CORPUS "${CMAKE_CURRENT_BINARY_DIR}/corpus/${fuzzer}")
  if(TARGET ${fuzzer})
    set_target_properties(${fuzzer} PROPERTIES AUTOMOC OFF)
  endif()
endforeach()
