// How late an effect is heard through a real sound server: from Play to the onset on the null
// sink's monitor, with the stream running, right after it was let go while idle and while it is
// being let go; beside it the latency the server itself reports for the game's stream. Then
// the server is killed under a game with music and started again: how long the players' calls
// take meanwhile and how soon the music and an effect are heard again. Last, the processor the
// process takes idle (stream let go) and with music playing.
//   sound_server_bench [pulseaudio|pipewire ...]   (both when none is named)

#include "sound/fluid_synth.h"
#include "sound/sound_system.h"

#include "sound_files.h"
#include "sound_server.h"
#include "temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace brikko;
using namespace std::chrono_literals;
using testing::MonitorRecorder;
using testing::SoundServer;
using Clock = std::chrono::steady_clock;

// Counts the processor time of all threads in the process, the audio threads included, so only the
// difference between two readings is of use.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Keeps the fraction: 1500 microseconds give 1.5.
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Collects delays in milliseconds, and counts apart the plays that were not heard, so that a miss
// does not distort the median.
struct Figures {
    std::vector<double> values;
    int missed = 0;
    void print(const char* what) {
        std::sort(values.begin(), values.end());
        // Must come before the percentiles: with no values, size() - 1 would wrap round and back()
        // would have nothing to return.
        if (values.empty()) {
            std::printf("  %-34s none heard (%d missed)\n", what, missed);
            return;
        }
        // Takes the nearest value below, without interpolation. For 60 values the median is index
        // 29 (0.5 * 59 = 29.5) and the 95th percentile index 56. It relies on the sort above, as
        // does back() for the maximum.
        const auto at = [&](double q) {
            return values[std::size_t(q * double(values.size() - 1))];
        };
        std::printf("  %-34s n=%3zu  median %6.1f ms  95th %6.1f ms  max %6.1f ms%s\n", what,
                    values.size(), at(0.5), at(0.95), values.back(),
                    missed > 0 ? (" (" + std::to_string(missed) + " missed)").c_str() : "");
    }
};

// The latencies the server reports for the game's stream, as pactl shows them.
std::string reportedLatency(const SoundServer& server) {
    const auto out = server.pactl({"list", "sink-inputs"});
    if (!out) return "(pactl failed)";
    std::istringstream lines(*out);
    std::string line, result;
    while (std::getline(lines, line)) {
        // The indentation is cut off so that the prefixes below can be matched at position 0.
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);
        if (line.rfind("Buffer Latency:", 0) == 0 || line.rfind("Sink Latency:", 0) == 0)
            result += (result.empty() ? "" : ", ") + line;
    }
    return result.empty() ? "(no stream)" : result;
}

// One pass over one kind of server: run sets up the server, the recorder on its monitor and the
// game's sound system, then takes each measurement in turn on that same set.
class Bench {
public:
    explicit Bench(SoundServer::Kind kind) : kind_(kind) {}

    bool run() {
        server_ = std::make_unique<SoundServer>(kind_);
        std::printf("%s\n", SoundServer::name(kind_));
        // The server comes first, because the recorder needs its address and the sound system
        // below opens its device on it.
        if (!server_->start() || !listen()) {
            std::printf("  cannot start: %s\n", server_->why().c_str());
            return false;
        }
        sound_ = std::make_unique<SoundSystem>(synths_);
        if (!sound_->deviceOpen()) {
            std::printf("  no device: %s\n", sound_->deviceError().c_str());
            return false;
        }
        testing::writeBytes("effect.wav", testing::waveFile(40, 44100, 600));
        effect().SetFileName("effect.wav");
        effect().Open();
        sound_->midi().setLoadDelays(0ms, 0ms);
        testing::writeBytes(
            "music.mid",
            testing::standardMidiFile(0, 1, testing::trackChunk(testing::noteEvents(12, 192, 0))));
        sound_->midi().SetFileName("music.mid");
        sound_->midi().Open();

        // The order matters at the end: cpu drops the recorder and makes a new one, and
        // killAndRestart takes the server away, so it goes last.
        running();
        afterRelease();
        whileClosing();
        cpu();
        killAndRestart();
        // Taken down in reverse, so the players and the recorder are gone before their server is.
        sound_.reset();
        recorder_.reset();
        server_.reset();
        return true;
    }

private:
    MediaPlayer& effect() { return sound_->player(PlayerId::mpBoom); }

    // Replaces any earlier recorder. Marks taken from the old one's size() mean nothing in the new
    // recording.
    bool listen() {
        recorder_ = std::make_unique<MonitorRecorder>();
        return recorder_->start(server_->serverAddress());
    }

    // Plays the effect and adds its delay to `into`; false when it was not heard.
    bool playOnce(Figures& into) {
        // Only sound that arrives after this mark is searched, so an earlier tone cannot be taken
        // for this one.
        const std::size_t mark = recorder_->size();
        // Read before Rewind, so the delay includes both player calls.
        const auto played = Clock::now();
        effect().Rewind();
        effect().Play();
        std::optional<testing::SteadyTime> heard;
        // The condition stores the arrival as it tests for it, so heard itself tells afterwards
        // whether the wait succeeded or ran out after two seconds.
        testing::waitFor([&] { return (heard = recorder_->arrivalOfLoud(mark)).has_value(); }, 2s);
        if (!heard) {
            ++into.missed;
            return false;
        }
        into.values.push_back(ms(*heard - played));
        std::this_thread::sleep_for(60ms); // the tone is over before the next
        return true;
    }

    void running() {
        sound_->device().setIdleHold(AudioDevice::kIdleHold);
        Figures figures;
        // The fixed seed repeats the same pauses in every run. They last 20 to 59 ms, so that the
        // plays do not keep step with the server's own period.
        std::mt19937 random(7);
        for (int i = 0; i < 60; ++i) {
            playOnce(figures);
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 40));
        }
        figures.print("Play to onset, stream running");
        std::printf("  %-34s %s\n", "server's own figures", reportedLatency(*server_).c_str());
    }

    void afterRelease() {
        // A short hold, so the stream is let go soon after each tone. Every play brings it back,
        // and the loop waits for Closed again before the next.
        sound_->device().setIdleHold(150ms);
        Figures figures;
        for (int i = 0; i < 20; ++i) {
            testing::waitFor(
                [&] { return sound_->device().stream() == AudioDevice::Stream::Closed; });
            std::this_thread::sleep_for(30ms);
            playOnce(figures);
        }
        figures.print("Play to onset, after the release");
    }

    // Closing is brief and easily missed, so up to 40 tries are made for 20 catches; n in the
    // printed line can therefore be lower than 20.
    void whileClosing() {
        sound_->device().setIdleHold(150ms);
        Figures figures;
        int caught = 0;
        for (int i = 0; i < 40 && caught < 20; ++i) {
            // The stream must be seen running first, or a stream still closed from the round
            // before would satisfy the next wait at once.
            testing::waitFor([&] { return sound_->device().running(); });
            const bool closing = testing::waitFor(
                [&] { return sound_->device().stream() != AudioDevice::Stream::Running; }, 2s);
            // The state is read again because it may have gone on from Closing to Closed since the
            // wait ended.
            if (!closing || sound_->device().stream() != AudioDevice::Stream::Closing) {
                // Missed the closing: play to bring the stream back and try again.
                Figures ignored;
                // Goes into a separate Figures, so a play from the wrong state stays out of the
                // result.
                playOnce(ignored);
                continue;
            }
            ++caught;
            playOnce(figures);
        }
        figures.print("Play to onset, while closing");
    }

    void cpu() {
        recorder_.reset(); // its reads would be counted
        sound_->device().setIdleHold(150ms);
        testing::waitFor([&] { return sound_->device().stream() == AudioDevice::Stream::Closed; });
        std::this_thread::sleep_for(200ms);
        double start = processCpuSeconds();
        auto from = Clock::now();
        std::this_thread::sleep_for(3s);
        // Processor seconds over elapsed seconds: 0.03 s used in 3 s is 1 % of one core. Several
        // busy threads together could pass 100 %.
        const double idle = (processCpuSeconds() - start) / (ms(Clock::now() - from) / 1000) * 100;
        // Asked before the music starts, so it tells whether the idle game still holds a stream on
        // the server.
        const int streams = server_->sinkInputs();
        sound_->device().setIdleHold(AudioDevice::kIdleHold);
        sound_->midi().Rewind();
        sound_->midi().Play();
        // Leaves the cost of starting the stream and the music out of the second figure.
        std::this_thread::sleep_for(500ms);
        start = processCpuSeconds();
        from = Clock::now();
        std::this_thread::sleep_for(3s);
        const double music = (processCpuSeconds() - start) / (ms(Clock::now() - from) / 1000) * 100;
        sound_->midi().Stop();
        std::printf("  %-34s idle %.2f %% (%d streams on the server), music %.2f %% of a core\n",
                    "processor", idle, streams, music);
        // killAndRestart reads the recorder as soon as it begins, so the one dropped above has to
        // be replaced here.
        listen();
    }

    void killAndRestart() {
        sound_->device().setIdleHold(AudioDevice::kIdleHold);
        const std::size_t before = recorder_->size();
        sound_->midi().Rewind();
        sound_->midi().Play();
        std::this_thread::sleep_for(500ms);
        // There is no waiting here: the question is only whether music arrived during the half
        // second just slept.
        std::printf("  %-34s %s\n", "music before the kill",
                    recorder_->arrivalOfLoud(before, 300) ? "heard" : "not heard");
        // The recorder is attached to the server about to be killed, so it goes first; a new one
        // is made after the restart.
        recorder_.reset();
        server_->kill();
        double slowest = 0;
        const auto down = Clock::now();
        // Keeps calling the players for two seconds without a server, as a running game would. The
        // three calls are timed together, so the slowest round is an upper limit for any one of
        // them.
        while (Clock::now() - down < 2s) {
            const auto call = Clock::now();
            effect().Rewind();
            effect().Play();
            sound_->midi().Position();
            slowest = std::max(slowest, ms(Clock::now() - call));
            std::this_thread::sleep_for(20ms);
        }
        std::printf("  %-34s slowest player call while down %.2f ms\n", "server killed", slowest);
        effect().Stop(); // what is heard next is the music
        if (!server_->start() || !listen()) {
            std::printf("  server would not start again: %s\n", server_->why().c_str());
            return;
        }
        // Read once the server is up and the recorder listening, so their own starting time is not
        // counted.
        const auto up = Clock::now();
        // Timed by when the sound reached this process, so that the new recording's clock
        // needs no settling.
        const std::size_t mark = recorder_->size();
        // Play is not called again for the music. Hearing it shows that the sound system found the
        // new server by itself and carried on.
        std::optional<testing::SteadyTime> music;
        testing::waitFor([&] { return (music = recorder_->arrivalOfLoud(mark, 300)).has_value(); },
                         10s);
        // The music is stopped and given 300 ms to die away before the next mark, so that the next
        // loud sound is the effect.
        sound_->midi().Stop();
        std::this_thread::sleep_for(300ms);
        const std::size_t quiet = recorder_->size();
        std::optional<testing::SteadyTime> heard;
        const auto asked = Clock::now();
        effect().Rewind();
        effect().Play();
        testing::waitFor([&] { return (heard = recorder_->arrivalOfLoud(quiet)).has_value(); },
                         10s);
        std::printf("  %-34s music heard %s after the start, then an effect %s after its play\n",
                    "server started again",
                    music ? (std::to_string(int(ms(*music - up))) + " ms").c_str() : "never",
                    heard ? (std::to_string(int(ms(*heard - asked))) + " ms").c_str() : "never");
    }

    // Members are destroyed from the last to the first, which covers the early returns in run:
    // sound_ goes before the synths_ it was built with, and the server after its recorder.
    SoundServer::Kind kind_;
    testing::TempDir dir_;
    std::unique_ptr<SoundServer> server_;
    std::unique_ptr<MonitorRecorder> recorder_;
    LinkedSynthMaker synths_;
    std::unique_ptr<SoundSystem> sound_;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<SoundServer::Kind> kinds;
    // All names are checked before anything runs, so a misspelt one ends the program with status 2
    // at once. Names run in the order given, and a repeated name runs twice.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "pulseaudio")
            kinds.push_back(SoundServer::Kind::PulseAudio);
        else if (name == "pipewire")
            kinds.push_back(SoundServer::Kind::PipeWire);
        else {
            std::fprintf(stderr, "usage: %s [pulseaudio|pipewire ...]\n", argv[0]);
            return 2;
        }
    }
    if (kinds.empty()) kinds = {SoundServer::Kind::PulseAudio, SoundServer::Kind::PipeWire};
    // Each Bench is a temporary that is gone at the end of its turn, so two servers never run side
    // by side. One that cannot start prints its reason and the next still gets its turn.
    for (const SoundServer::Kind kind : kinds) Bench(kind).run();
    return 0;
}
