# The settings file brikko.bri: its record, reading and writing.
add_library(brikko_settings STATIC ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp)
target_include_directories(brikko_settings PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_settings PUBLIC brikko_platform)
set_target_properties(brikko_settings PROPERTIES AUTOMOC OFF)
