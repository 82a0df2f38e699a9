# The audio device, the wave and MIDI players and the set of six the game window owns.
find_package(Threads REQUIRED)
add_library(brikko_sound STATIC
  audio_device.cpp
  wave_player.cpp
  midi_file.cpp
  midi_player.cpp
  sound_font_subset.cpp
  sound_system.cpp)
target_include_directories(brikko_sound PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brikko_sound PUBLIC
  brikko_platform PkgConfig::SDL2_MIXER PkgConfig::FLUIDSYNTH Threads::Threads)
set_target_properties(brikko_sound PROPERTIES AUTOMOC OFF)
