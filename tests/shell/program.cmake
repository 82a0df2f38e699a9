brikko_add_gtest(startup_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test)

# The real program, started beside a message bus that never answers.
brikko_add_gtest(silent_bus_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/silent_bus_test.cpp)
target_compile_definitions(silent_bus_tests PRIVATE BRIKKO_PROGRAM_PATH="$<TARGET_FILE:brikko>")
add_dependencies(silent_bus_tests brikko)
