#pragma once
// A fresh temporary folder and an open sound system on SDL's dummy driver for each test.

#include "sound/fluid_synth.h"
#include "sound/sound_system.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace brikko::testing {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest sets the dummy driver; this keeps a direct run of the binary off the sound card.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        sound_ = std::make_unique<SoundSystem>(synths_);
        ASSERT_TRUE(sound_->deviceOpen()) << sound_->deviceError();
    }

    // Writes the bytes to a file, gives the player that file and opens it.
    void openWith(MediaPlayer& player, const char* name, const Bytes& bytes) {
        writeBytes(name, bytes);
        player.SetFileName(name);
        player.Open();
    }

    // Polls the position until the end; false when the player never got there.
    static bool playsToTheEnd(MediaPlayer& player) {
        return waitFor([&] { return player.Position() == player.Length(); });
    }

    TempDir dir_;
    LinkedSynthMaker synths_;
    std::unique_ptr<SoundSystem> sound_;
};

} // namespace brikko::testing
