# The wave and MIDI players on SDL's dummy driver, and the MIDI file check.
brikko_add_gtest(sound_players_test
  SOURCES midi_file_test.cpp wave_player_test.cpp midi_player_test.cpp sound_system_test.cpp
          sound_font_subset_test.cpp
  LIBS brikko_sound)
# The fuzzer adds the inputs it finds to its corpus folder, so it works on a copy in the build
# tree and the seeds in the source tree stay as committed.
file(COPY "${CMAKE_CURRENT_SOURCE_DIR}/corpus/midi_file_fuzzer" DESTINATION "${CMAKE_CURRENT_BINARY_DIR}/corpus")
brikko_add_fuzzer(midi_file_fuzzer
  SOURCES midi_file_fuzzer.cpp
  LIBS brikko_sound
  CORPUS "${CMAKE_CURRENT_BINARY_DIR}/corpus/midi_file_fuzzer")
