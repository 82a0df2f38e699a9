// The sound system through a real sound server, PulseAudio and PipeWire, each started here with
// a null sink whose monitor is recorded: the effects and the music are heard, the idle stream
// leaves the server, and a server that dies, comes back or never answers costs the game nothing.

#include "sound/fluid_synth.h"
#include "sound/sound_system.h"

#include "sound_files.h"
#include "sound_server.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace brikko {
namespace {

using namespace std::chrono_literals;
using testing::MonitorRecorder;
using testing::SoundServer;
using testing::waitFor;
using Clock = std::chrono::steady_clock;

// Each effect player with a tone of its own, so that the recording tells them apart.
constexpr std::array<PlayerId, 5> kEffects{PlayerId::mpBoom, PlayerId::mpDown, PlayerId::mpLine,
                                           PlayerId::mpTable, PlayerId::mpCong};
constexpr std::array<int, 5> kTones{300, 500, 700, 900, 1100};

// Ten notes of a second each.
testing::Bytes longTune() {
    return testing::standardMidiFile(0, 1, testing::trackChunk(testing::noteEvents(10, 192, 0)));
}

class SoundServerTest : public ::testing::TestWithParam<SoundServer::Kind> {
protected:
    void SetUp() override {
        server_ = std::make_unique<SoundServer>(GetParam());
        if (!server_->start()) GTEST_SKIP() << server_->why();
        ASSERT_TRUE(listen()) << recorder_->error();
        sound_ = std::make_unique<SoundSystem>(synths_);
        ASSERT_TRUE(sound_->deviceOpen()) << sound_->deviceError();
        sound_->midi().setLoadDelays(0ms, 0ms);
        for (std::size_t i = 0; i < kEffects.size(); ++i) {
            const std::string name = "effect" + std::to_string(i) + ".wav";
            testing::writeBytes(name, testing::waveFile(50, 44100, kTones[i]));
            effect(i).SetFileName(name);
            effect(i).Open();
        }
        testing::writeBytes("music.mid", longTune());
        sound_->midi().SetFileName("music.mid");
        sound_->midi().Open();
    }
    void TearDown() override {
        sound_.reset();
        recorder_.reset();
    }

    // A new recording of the monitor from now on.
    bool listen() {
        recorder_ = std::make_unique<MonitorRecorder>();
        return recorder_->start(server_->serverAddress());
    }
    MediaPlayer& effect(std::size_t i) { return sound_->player(kEffects[i]); }

    // Plays effect i and returns when it was heard, or nothing within the wait.
    std::optional<testing::SteadyTime> playHeard(std::size_t i, std::chrono::milliseconds wait) {
        const auto played = Clock::now();
        effect(i).Rewind();
        effect(i).Play();
        std::optional<testing::SteadyTime> heard;
        waitFor([&] { return (heard = recorder_->onset(played)).has_value(); }, wait);
        return heard;
    }

    // Music is there when the recording holds it for a stretch with no effect playing.
    bool musicHeard(std::chrono::milliseconds wait) {
        const auto from = Clock::now();
        return waitFor([&] { return recorder_->peakSince(from) > 300; }, wait);
    }

    testing::TempDir dir_;
    std::unique_ptr<SoundServer> server_;
    std::unique_ptr<MonitorRecorder> recorder_;
    LinkedSynthMaker synths_;
    std::unique_ptr<SoundSystem> sound_;
};

TEST_P(SoundServerTest, EachEffectIsHeardInTheOrderPlayed) {
    std::vector<testing::SteadyTime> played;
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        played.push_back(Clock::now());
        effect(i).Play();
        std::this_thread::sleep_for(250ms);
    }
    // Each search starts where its effect was played, and the tone found tells which effect
    // sounded there.
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        std::optional<testing::SteadyTime> onset;
        ASSERT_TRUE(waitFor([&] {
            onset = recorder_->onset(played[i]);
            return onset && recorder_->reached(*onset + 40ms);
        })) << "effect "
            << i << " was not heard";
        std::size_t strongest = 0;
        for (std::size_t tone = 1; tone < kTones.size(); ++tone) {
            if (recorder_->powerAt(*onset, 40, kTones[tone]) >
                recorder_->powerAt(*onset, 40, kTones[strongest]))
                strongest = tone;
        }
        EXPECT_EQ(strongest, i) << "effect " << i << " sounded as effect " << strongest;
    }
}

TEST_P(SoundServerTest, TheMusicIsHeardAndItsStopSilencesIt) {
    sound_->midi().Play();
    ASSERT_TRUE(musicHeard(5s)) << "the music was not heard";
    sound_->midi().Stop();
    const auto stopped = Clock::now();
    ASSERT_TRUE(waitFor([&] { return recorder_->reached(stopped + 900ms); }));
    EXPECT_LT(recorder_->peakSince(stopped + 500ms), 100) << "still heard after its stop";
}

TEST_P(SoundServerTest, TheIdleStreamLeavesTheServerAndComesBackForTheNextSound) {
    sound_->device().setIdleHold(300ms);
    ASSERT_TRUE(playHeard(0, 3s));
    ASSERT_TRUE(waitFor([&] { return server_->sinkInputs() == 0; }))
        << "the game still holds a stream on the server";
    EXPECT_TRUE(playHeard(1, 3s)) << "not heard after the stream was let go";
    EXPECT_EQ(server_->sinkInputs(), 1);
}

TEST_P(SoundServerTest, AServerThatDiesAndComesBackIsHeardAgain) {
    sound_->midi().Play();
    ASSERT_TRUE(musicHeard(5s));
    ASSERT_TRUE(playHeard(0, 3s));

    recorder_.reset();
    server_->kill();
    // The game plays on without its server: nothing the players are asked waits for it.
    for (int i = 0; i < 10; ++i) {
        effect(std::size_t(i) % kEffects.size()).Play();
        sound_->midi().Position();
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(sound_->deviceOpen());

    ASSERT_TRUE(server_->start()) << server_->why();
    ASSERT_TRUE(listen()) << recorder_->error();
    bool heard = false;
    for (int i = 0; i < 40 && !heard; ++i) heard = playHeard(1, 250ms).has_value();
    EXPECT_TRUE(heard) << "no effect heard after the server came back";
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(musicHeard(5s)) << "no music heard after the server came back";
}

// With no server and no sound card the device does not open, and the players say so as the game
// expects, rather than waiting for a server.
TEST(NoSoundServer, TheDeviceDoesNotOpenAndThePlayersSaySo) {
    testing::TempDir dir;
    SoundServer none(SoundServer::Kind::PulseAudio); // its folder, never started
    LinkedSynthMaker synths;
    SoundSystem sound(synths);
    if (sound.deviceOpen()) GTEST_SKIP() << "this machine has a sound device of its own";
    testing::writeBytes("effect.wav", testing::waveFile(50));
    MediaPlayer& effect = sound.player(PlayerId::mpBoom);
    effect.SetFileName("effect.wav");
    try {
        effect.Open();
        ADD_FAILURE() << "opened without a device";
    } catch (const MediaError& e) {
        EXPECT_STREQ(e.what(), "Sound driver not found");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerTest,
                         ::testing::Values(SoundServer::Kind::PulseAudio,
                                           SoundServer::Kind::PipeWire),
                         [](const auto& info) { return SoundServer::name(info.param); });

} // namespace
} // namespace brikko
