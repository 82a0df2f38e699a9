# The settings file brikko.bri.
brikko_add_gtest(settings_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
                 LIBS brikko_settings)
set_target_properties(settings_tests PROPERTIES AUTOMOC OFF)

# Seeds written by tests/records/make_corpus.py; the fuzzer works on a copy.
file(COPY "${CMAKE_CURRENT_LIST_DIR}/corpus/fuzz_settings" DESTINATION "${CMAKE_CURRENT_BINARY_DIR}/corpus")
brikko_add_fuzzer(fuzz_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp
                  LIBS brikko_settings CORPUS "${CMAKE_CURRENT_BINARY_DIR}/corpus/fuzz_settings")
if(TARGET fuzz_settings)
  set_target_properties(fuzz_settings PROPERTIES AUTOMOC OFF)
endif()
