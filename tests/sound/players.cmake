# The wave and MIDI players on SDL's dummy driver, and the MIDI file check.
brikko_add_gtest(sound_players_test
  SOURCES midi_file_test.cpp wave_player_test.cpp midi_player_test.cpp sound_system_test.cpp
          sound_font_subset_test.cpp
  LIBS brikko_sound)
brikko_add_fuzzer(midi_file_fuzzer
  SOURCES midi_file_fuzzer.cpp
  LIBS brikko_sound
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/midi_file_fuzzer)
