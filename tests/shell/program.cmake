brikko_add_gtest(startup_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
                 LIBS brikko_program brikko_packer Qt6::Test)
