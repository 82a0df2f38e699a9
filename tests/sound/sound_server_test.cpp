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

// Plays the effect every 250 ms, 40 times at most, until something loud reaches the recording
// after a play. It counts what arrived after the play, not the recording's own clock: under load
// PipeWire's monitor has delivered two seconds more than the time that passed, which put every
// onset past the end of the recording.
bool heardOnePlayOf(MediaPlayer& effect, const MonitorRecorder& recorder) {
    for (int i = 0; i < 40; ++i) {
        const std::size_t from = recorder.size();
        effect.Rewind();
        effect.Play();
        if (waitFor([&] { return recorder.arrivalOfLoud(from).has_value(); }, 250ms)) return true;
    }
    return false;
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
    EXPECT_TRUE(heardOnePlayOf(effect(1), *recorder_))
        << "no effect heard after the server came back";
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

// A server that takes the connection and then says nothing, where SDL looks for it: at the
// PulseAudio socket (where PipeWire's PulseAudio service listens on a desktop), and at
// PipeWire's own socket for SDL's PipeWire driver (not SDL's own choice while ALSA is there).
// Once it goes, a real server of that kind can take its place.
struct SilentCase {
    const char* name;
    SoundServer::Kind server;
    const char* driver; // SDL_AUDIODRIVER, or null for SDL's own choice
    bool pipeWireSocket;
};
constexpr SilentCase kPulseAudioSocket{"PulseAudio", SoundServer::Kind::PulseAudio, nullptr, false};
constexpr SilentCase kPipeWirePulseSocket{"PipeWire", SoundServer::Kind::PipeWire, nullptr, false};
// SDL's PipeWire driver does not come back from a server that hung, even once it has gone.
constexpr SilentCase kPipeWireSocket{"PipeWireDriver", SoundServer::Kind::PipeWire, "pipewire",
                                     true};

void PrintTo(const SilentCase& silent, std::ostream* out) {
    *out << silent.name;
}

class SilentServerTest : public ::testing::TestWithParam<SilentCase> {
protected:
    void SetUp() override {
        server_ = std::make_unique<SoundServer>(GetParam().server);
        if (GetParam().driver != nullptr) ::setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
        silent_ = std::make_unique<testing::SilentServer>(
            GetParam().pipeWireSocket ? server_->pipeWireSocket() : server_->socket());
        ASSERT_TRUE(silent_->start()) << silent_->why();
        testing::writeBytes("effect.wav", testing::waveFile(50, 44100, 500));
    }
    void TearDown() override {
        sound_.reset();
        silent_.reset();
        ::unsetenv("SDL_AUDIODRIVER");
    }

    // Opens the sound system while the server hangs, and its effect.
    void openSilent() {
        sound_ = std::make_unique<SoundSystem>(synths_);
        ASSERT_GE(silent_->connected(), 1) << "SDL never asked the server";
        EXPECT_GE(silent_->waiting(), 1) << "the open waited until SDL gave up on the server";
        ASSERT_TRUE(sound_->deviceOpen()) << sound_->deviceError();
        EXPECT_TRUE(sound_->device().startedLate());
        effect().SetFileName("effect.wav");
        effect().Open(); // the game's players open as with sound
    }
    MediaPlayer& effect() { return sound_->player(PlayerId::mpBoom); }

    testing::TempDir dir_;
    std::unique_ptr<SoundServer> server_;
    std::unique_ptr<testing::SilentServer> silent_;
    LinkedSynthMaker synths_;
    std::unique_ptr<SoundSystem> sound_;
};

TEST_P(SilentServerTest, TheDeviceOpensAndClosesWhileTheServerHangs) {
    ASSERT_NO_FATAL_FAILURE(openSilent());
    effect().Play();
    EXPECT_TRUE(sound_->deviceOpen());
    sound_.reset();
    EXPECT_GE(silent_->waiting(), 1) << "the close waited until SDL gave up on the server";
    // SDL's audio is still starting on the old device's thread: no second device beside it.
    AudioDevice device;
    EXPECT_FALSE(device.open(1));
}

// Where SDL comes back from it, the server that hung is not the game's last word.
class SilentServerGoesTest : public SilentServerTest {};

TEST_P(SilentServerGoesTest, TheGameIsHeardOnceARealServerTakesOver) {
    ASSERT_NO_FATAL_FAILURE(openSilent());
    effect().Play();
    silent_->stop();
    if (!server_->start()) GTEST_SKIP() << server_->why();
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start(server_->serverAddress())) << recorder.error();
    EXPECT_TRUE(heardOnePlayOf(effect(), recorder)) << "not heard after a real server took over";
}

TEST_P(SilentServerGoesTest, AClosedDevicesStartEndsOnceTheServerGoes) {
    ASSERT_NO_FATAL_FAILURE(openSilent());
    sound_.reset();
    silent_->stop();
    AudioDevice device;
    EXPECT_TRUE(waitFor(
        [&] { return device.open(1) || device.error() != "The audio device is already in use"; },
        60s))
        << "the old device's thread never ended";
}

// A server that is slow to answer at the start: the device opens without it, and the game is
// heard once it answers, on the stream SDL's late start opened.
class SlowServerTest : public ::testing::TestWithParam<SoundServer::Kind> {};

TEST_P(SlowServerTest, TheGameIsHeardOnceTheServerAnswers) {
    testing::TempDir dir;
    SoundServer server(GetParam());
    if (!server.start()) GTEST_SKIP() << server.why();
    testing::SlowServer slow((server.root() / "slow").string(), server.socket(),
                             AudioDevice::kStartWait + 1s);
    ASSERT_TRUE(slow.start()) << slow.why();
    ::setenv("PULSE_SERVER", slow.address().c_str(), 1);
    ::setenv("PULSE_CLIENTCONFIG", slow.clientConfig().c_str(), 1);
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start(server.serverAddress())) << recorder.error();
    LinkedSynthMaker synths;
    SoundSystem sound(synths);
    ASSERT_TRUE(sound.deviceOpen()) << sound.deviceError();
    EXPECT_TRUE(sound.device().startedLate());
    EXPECT_EQ(sound.device().frequency(), AudioDevice::kSampleRate);
    testing::writeBytes("effect.wav", testing::waveFile(50, 44100, 500));
    MediaPlayer& effect = sound.player(PlayerId::mpBoom);
    effect.SetFileName("effect.wav");
    effect.Open();
    EXPECT_TRUE(heardOnePlayOf(effect, recorder)) << "not heard after the server answered";
    ::unsetenv("PULSE_SERVER");
    ::unsetenv("PULSE_CLIENTCONFIG");
}

INSTANTIATE_TEST_SUITE_P(Servers, SlowServerTest,
                         ::testing::Values(SoundServer::Kind::PulseAudio,
                                           SoundServer::Kind::PipeWire),
                         [](const auto& info) { return SoundServer::name(info.param); });

const auto silentName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Servers, SilentServerTest,
                         ::testing::Values(kPulseAudioSocket, kPipeWirePulseSocket,
                                           kPipeWireSocket),
                         silentName);
INSTANTIATE_TEST_SUITE_P(Servers, SilentServerGoesTest,
                         ::testing::Values(kPulseAudioSocket, kPipeWirePulseSocket), silentName);

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerTest,
                         ::testing::Values(SoundServer::Kind::PulseAudio,
                                           SoundServer::Kind::PipeWire),
                         [](const auto& info) { return SoundServer::name(info.param); });

} // namespace
} // namespace brikko
