#pragma once
// A fresh temporary folder and an open sound system on SDL's dummy driver for each test, with
// the music loading as soon as it is opened, and a measure of what the device sends out.

#include "sound/fluid_synth.h"
#include "sound/sound_system.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace brikko::testing {

// The loudest sample the device has sent out since the last reset, and how many buffers it has
// sent out.
class LoudestSample final : public OutputTap {
public:
    void mixed(const std::int16_t* samples, int frames, int channels) override {
        int peak = 0;
        for (int i = 0; i < frames * channels; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        // Raised, never written back: a reset while this buffer was measured stays a reset.
        int seen = loudest_;
        while (peak > seen && !loudest_.compare_exchange_weak(seen, peak)) {
        }
        ++buffers_;
    }
    int peak() const { return loudest_; }
    void reset() { loudest_ = 0; }
    // Waits until the device has sent out `count` more buffers, however slowly it runs (one
    // that was being mixed meanwhile is among them); false when it stopped sending.
    bool waitForBuffers(int count) const {
        const long until = buffers_ + count;
        return waitFor([&] { return buffers_ >= until; });
    }

private:
    std::atomic<int> loudest_{0};
    std::atomic<long> buffers_{0};
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest sets the dummy driver; this keeps a direct run of the binary off the sound card.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        sound_ = std::make_unique<SoundSystem>(synths_);
        ASSERT_TRUE(sound_->deviceOpen()) << sound_->deviceError();
        // The delays leave the program's start-up alone; here they would only make each test
        // wait. The tests of what happens before the synthesizer is ready set them back.
        sound_->midi().setLoadDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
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

    // The output from now on, measured from silence.
    LoudestSample& listen() {
        output_.reset();
        sound_->device().setOutputTap(&output_);
        return output_;
    }

    TempDir dir_;
    // Outlives the device, which may still hold it.
    LoudestSample output_;
    LinkedSynthMaker synths_;
    std::unique_ptr<SoundSystem> sound_;
};

} // namespace brikko::testing
