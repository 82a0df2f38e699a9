// How late an effect starts after Play, with the device's stream running and after it was let
// go while idle, and what the music costs the processor. Runs on SDL's dummy driver unless
// SDL_AUDIODRIVER says otherwise; both it and the disk driver (SDL_AUDIODRIVER=disk
// SDL_DISKAUDIOFILE=/dev/null) play in real time.

#include "archive/archive.h"
#include "sound/fluid_synth.h"
#include "sound/sound_system.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace brikko;
using testing::Bytes;
using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Eight seconds of busy General MIDI: chords, a bass line, held strings and drums.
Bytes busyTune() {
    constexpr std::uint32_t kBars = 8, kBeat = 96;
    auto track = [&](std::uint8_t channel, std::uint8_t program, std::uint32_t step,
                     std::vector<std::uint8_t> keys) {
        Bytes e{0x00,   0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, std::uint8_t(0xC0 | channel),
                program};
        const std::uint32_t steps = kBars * 2 * kBeat / step;
        for (std::uint32_t s = 0; s < steps; ++s) {
            for (std::size_t k = 0; k < keys.size(); ++k)
                testing::append(e, {0x00, std::uint8_t(0x90 | channel),
                                    std::uint8_t(keys[k] + (s % 4) * 2), 90});
            for (std::size_t k = 0; k < keys.size(); ++k) {
                testing::append(e, testing::varLength(k == 0 ? step : 0));
                testing::append(
                    e, {std::uint8_t(0x80 | channel), std::uint8_t(keys[k] + (s % 4) * 2), 0});
            }
        }
        testing::append(e, {0x00, 0xFF, 0x2F, 0x00});
        return testing::trackChunk(e);
    };
    Bytes chunks = track(0, 0, kBeat / 2, {60, 64, 67, 72});
    testing::append(chunks, track(1, 33, kBeat / 4, {36}));
    testing::append(chunks, track(2, 48, kBeat * 2, {55, 59, 62}));
    testing::append(chunks, track(9, 0, kBeat / 4, {36, 42}));
    return testing::standardMidiFile(1, 4, chunks);
}

class QuietHost final : public ArchiveHost {
public:
    void dataFileError() override { throw std::runtime_error("bad archive"); }
};

// The game's own music, extracted from the built archive into the current folder.
std::string gameMusic() {
    std::filesystem::copy_file(BRIKKO_DAT_PATH, "brikko.dat",
                               std::filesystem::copy_options::overwrite_existing);
    QuietHost host;
    Archive archive(host);
    return archive.ExpandFile("Music.mid");
}

struct Session {
    Session() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        sound = std::make_unique<SoundSystem>(synths);
    }
    testing::TempDir dir;
    LinkedSynthMaker synths;
    std::unique_ptr<SoundSystem> sound;
};

// From Play on an effect to its first samples taken by the mixer (the position leaves 0), with
// the device's stream running (stream:0), let go after a quiet spell of the game (stream:1), and
// in the rare case of a play that comes while the stream is being let go (stream:2).
void BM_EffectStartLatency(benchmark::State& state) {
    Session session;
    if (!session.sound->deviceOpen()) return state.SkipWithError("no audio device");
    const auto wanted = state.range(0) == 0   ? AudioDevice::Stream::Running
                        : state.range(0) == 1 ? AudioDevice::Stream::Closed
                                              : AudioDevice::Stream::Closing;
    AudioDevice& device = session.sound->device();
    device.setIdleHold(
        std::chrono::milliseconds(wanted == AudioDevice::Stream::Running ? 60000 : 1));
    MediaPlayer& boom = session.sound->player(PlayerId::mpBoom);
    testing::writeBytes("boom.wav", testing::waveFile(100));
    boom.SetFileName("boom.wav");
    boom.Open();
    double worst = 0, total = 0;
    for (auto _ : state) {
        boom.Rewind();
        while (device.stream() != wanted) std::this_thread::yield();
        // Start at a random point of the mixer's period, as a key press would.
        if (wanted == AudioDevice::Stream::Running)
            std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 12000));
        const auto start = Clock::now();
        boom.Play();
        while (boom.Position() == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        total += seconds;
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ms"] = total * 1e3 / double(state.iterations());
    state.counters["buffer_ms"] =
        1e3 * AudioDevice::kBufferFrames / session.sound->device().frequency();
}
BENCHMARK(BM_EffectStartLatency)
    ->ArgName("stream")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// What Open costs the caller, and how long after it the synthesizer is ready to sound.
void BM_MusicOpen(benchmark::State& state) {
    Session session;
    if (!session.sound->deviceOpen()) return state.SkipWithError("no audio device");
    MidiPlayer& music = session.sound->midi();
    testing::writeBytes("busy.mid", busyTune());
    music.SetFileName("busy.mid");
    double ready = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        music.Open();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!music.waitUntilReady(std::chrono::seconds(10)))
            return state.SkipWithError("no synthesizer");
        ready += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["ready_ms"] = ready * 1e3 / double(state.iterations());
}
BENCHMARK(BM_MusicOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Synthesizer time for one second of music, rendered by hand with the music taken off the mixer:
// a busy arrangement (tune:0) and the game's own music (tune:1).
void BM_MusicRenderPerAudioSecond(benchmark::State& state) {
    Session session;
    if (!session.sound->deviceOpen()) return state.SkipWithError("no audio device");
    MidiPlayer& music = session.sound->midi();
    if (state.range(0) == 0) {
        testing::writeBytes("busy.mid", busyTune());
        music.SetFileName("busy.mid");
    } else {
        music.SetFileName(gameMusic());
    }
    music.Open();
    if (!music.waitUntilReady(std::chrono::seconds(10)))
        return state.SkipWithError("no synthesizer");
    session.sound->device().mixer()->setMusic(nullptr);
    const int channels = session.sound->device().outputChannels();
    const int buffers = session.sound->device().frequency() / AudioDevice::kBufferFrames;
    std::vector<std::int16_t> buffer(std::size_t(AudioDevice::kBufferFrames) * channels);
    music.Play();
    double spent = 0;
    int peak = 0; // loudest sample, to set the music's gain against the effects
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < buffers; ++i) {
            music.renderMusic(buffer.data(), AudioDevice::kBufferFrames, channels);
            for (const std::int16_t sample : buffer) peak = std::max(peak, std::abs(int(sample)));
            if (music.Position() == music.Length()) music.Play();
        }
        benchmark::DoNotOptimize(buffer.data());
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["core_percent"] = 100.0 * spent / double(state.iterations());
    state.counters["peak_dbfs"] = 20 * std::log10(std::max(1, peak) / 32768.0);
}
BENCHMARK(BM_MusicRenderPerAudioSecond)
    ->ArgName("tune")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The whole audio path while the music plays in real time, and while nothing plays once the
// device has let its stream go: the share of one core it takes.
void BM_PlayingMusicProcessLoad(benchmark::State& state) {
    Session session;
    if (!session.sound->deviceOpen()) return state.SkipWithError("no audio device");
    MidiPlayer& music = session.sound->midi();
    testing::writeBytes("busy.mid", busyTune());
    music.SetFileName("busy.mid");
    music.Open();
    // Measured once the synthesizer is made, which is a cost of its own (BM_MusicOpen).
    if (!music.waitUntilReady(std::chrono::seconds(10)))
        return state.SkipWithError("no synthesizer");
    if (state.range(0) != 0) {
        music.Play();
    } else {
        AudioDevice& device = session.sound->device();
        device.setIdleHold(std::chrono::milliseconds(500));
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        while (device.stream() != AudioDevice::Stream::Closed && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cpu += processCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(Clock::now() - wall0).count();
    }
    state.counters["core_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_PlayingMusicProcessLoad)
    ->ArgName("music")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
