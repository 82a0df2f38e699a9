# The settings file brikko.bri.
brikko_add_gtest(settings_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
                 LIBS brikko_settings)
set_target_properties(settings_tests PROPERTIES AUTOMOC OFF)
brikko_add_fuzzer(fuzz_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp
                  LIBS brikko_settings)
