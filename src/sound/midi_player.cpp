#include "sound/midi_player.h"

#include "sound/midi_file.h"

#include "platform/binary_file.h"
#include "platform/io_error.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace brikko {

namespace {

// Music files are small; anything bigger is not one.
constexpr std::size_t kMaxFileBytes = 16 << 20;

// Read through the program's own file code: a name that is no regular file (a FIFO would
// wait for a writer) is refused at once, and no more than the cap is ever read.
std::vector<std::uint8_t> readMusicFile(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readFileUpTo(name, kMaxFileBytes + 1);
    } catch (const IoError& error) {
        throw MediaError(std::string(error.what()) + ": " + name);
    }
    if (bytes.size() > kMaxFileBytes) throw MediaError("Not a MIDI file: " + name);
    return bytes;
}

} // namespace

// The open file and its play state; the synthesizer arrives from the loader.
struct MidiPlayer::Synth {
    std::unique_ptr<MusicSynth> engine;
    bool failed = false;              // the loader could not make the synthesizer
    bool wanted = false;              // the synthesizer is needed now: the loader waits no longer
    std::vector<std::int16_t> stereo; // render buffer for a device that is not stereo

    std::int32_t total = 0;
    bool playerTotalKnown = false; // total comes from the synthesizer's player
    std::int32_t tick = 0;         // where the last rendered buffer ended
    bool playing = false;
    bool ended = false;
};

MidiPlayer::MidiPlayer(AudioDevice& device, SynthMaker& synths)
    : device_(device), synths_(synths) {}

MidiPlayer::~MidiPlayer() {
    Close();
}

bool MidiPlayer::IsOpen() const {
    std::lock_guard lock(mutex_);
    return synth_ != nullptr;
}

void MidiPlayer::Open() {
    Close();
    if (!device_.isOpen()) throw MediaError("Sound driver not found");

    const std::string& name = FileName();
    const std::vector<std::uint8_t> bytes = readMusicFile(name);
    // The synthesizer gets these checked bytes from memory, never the file itself.
    std::optional<MidiFile> file = readMidiFile(bytes.data(), bytes.size());
    if (!file) throw MediaError("Not a MIDI file: " + name);
    std::string soundFont;
    {
        std::lock_guard lock(mutex_);
        soundFont = soundFont_;
    }
    if (soundFont.empty()) soundFont = findSoundFont();
    if (soundFont.empty() || !fileExists(soundFont))
        throw NoSoundFontError("No sound font for the music: " + soundFont);

    auto s = std::make_unique<Synth>();
    s->total = file->totalTicks;
    {
        std::lock_guard lock(mutex_);
        synth_ = std::move(s);
    }
    try {
        loader_ = std::thread(&MidiPlayer::load, this, std::move(*file), std::move(soundFont),
                              double(device_.frequency()));
    } catch (const std::system_error&) {
        std::lock_guard lock(mutex_);
        synth_.reset();
        throw MediaError("Cannot start the synthesizer");
    }
    device_.mixer()->setMusic(this);
}

void MidiPlayer::load(MidiFile music, std::string soundFont, double sampleRate) {
    {
        const auto opened = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, loadDelay_, [this] { return closing_ || synth_->wanted; });
        wake_.wait_until(lock, opened + playedLoadDelay_, [this] { return closing_; });
        if (closing_) return;
    }
    std::unique_ptr<MusicSynth> engine;
    try {
        engine = synths_.makeSynth(music, soundFont, sampleRate);
    } catch (...) {
        // Out of memory or a thread the synthesizer could not start: the music stays off.
        engine.reset();
    }
    {
        std::lock_guard lock(mutex_);
        Synth* s = synth_.get();
        if (engine == nullptr) {
            s->failed = true;
            if (s->playing) endLocked(*s);
        } else {
            engine->setGain(gain_);
            // Whatever Play, Stop and Rewind did meanwhile left the position at 0.
            if (s->playing) engine->play();
            s->engine = std::move(engine);
        }
    }
    settled_.notify_all();
}

bool MidiPlayer::waitUntilReady(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    wantEngineLocked();
    settled_.wait_for(lock, timeout, [this] {
        return synth_ == nullptr || synth_->engine != nullptr || synth_->failed;
    });
    return synth_ != nullptr && synth_->engine != nullptr;
}

void MidiPlayer::Close() {
    // The loader writes into synth_; it is done before synth_ goes. One still waiting to begin
    // gives up.
    if (loader_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        loader_.join();
        std::lock_guard lock(mutex_);
        closing_ = false;
    }
    if (!IsOpen()) return;
    // Once the mixer has let go the audio thread no longer enters renderMusic.
    if (Mixer* mixer = device_.mixer()) mixer->setMusic(nullptr);
    std::unique_ptr<Synth> s;
    {
        std::lock_guard lock(mutex_);
        s = std::move(synth_);
    }
}

bool MidiPlayer::renderMusic(std::int16_t* out, int frames, int channels) {
    frames = std::max(0, frames);
    channels = std::max(1, channels);
    const auto silence = [&] {
        std::memset(out, 0, std::size_t(frames) * std::size_t(channels) * sizeof(std::int16_t));
        return false;
    };
    std::lock_guard lock(mutex_);
    Synth* s = synth_.get();
    if (s == nullptr || s->engine == nullptr) return silence();
    MusicSynth& e = *s->engine;
    if (!s->playing && !e.sounding()) return silence();

    if (channels == 2) {
        e.render(out, frames); // every sample
    } else {
        silence(); // the channels past the first two stay silent
        s->stereo.resize(std::size_t(frames) * 2);
        e.render(s->stereo.data(), frames);
        for (int i = 0; i < frames; ++i) {
            const std::int16_t left = s->stereo[2 * std::size_t(i)];
            const std::int16_t right = s->stereo[2 * std::size_t(i) + 1];
            std::int16_t* frame = out + std::size_t(i) * std::size_t(channels);
            if (channels == 1) {
                frame[0] = std::int16_t((left + right) / 2);
            } else {
                frame[0] = left;
                frame[1] = right;
            }
        }
    }

    if (!s->playing) return true;
    // The player knows the length once it has loaded the file on this render; it wins over
    // our own count should the two ever differ. It walks every event of the file to tell, so it
    // is asked only until it knows.
    if (!s->playerTotalKnown) {
        const std::int32_t total = e.totalTicks();
        if (total > 0) {
            s->total = total;
            s->playerTotalKnown = true;
        }
    }
    s->tick = e.currentTick();
    // The player runs on for seconds past the last event before it reports its end; the end is
    // the moment the ticks pass the length. A file the player refused ends at once.
    if (s->tick >= s->total || !e.playerPlaying()) endLocked(*s);
    return true;
}

void MidiPlayer::endLocked(Synth& s) {
    if (s.engine != nullptr) s.engine->stop();
    s.playing = false;
    s.ended = true;
    s.tick = s.total;
}

void MidiPlayer::rewindLocked() {
    Synth* s = synth_.get();
    if (s->engine != nullptr) {
        s->engine->stop();
        s->engine->seekToStart();
        s->engine->silence();
    }
    s->playing = false;
    s->ended = false;
    s->tick = 0;
}

void MidiPlayer::Play() {
    {
        std::lock_guard lock(mutex_);
        Synth* s = synth_.get();
        if (s == nullptr || s->playing) return;
        if (s->ended || s->tick >= s->total) rewindLocked();
        s->playing = true;
        wantEngineLocked();
        if (s->engine != nullptr) {
            s->engine->play();
        } else if (s->failed) {
            endLocked(*s);
            return;
        }
    }
    device_.wake();
}

void MidiPlayer::wantEngineLocked() {
    if (synth_ == nullptr || synth_->wanted) return;
    synth_->wanted = true;
    wake_.notify_all();
}

void MidiPlayer::Stop() {
    std::lock_guard lock(mutex_);
    Synth* s = synth_.get();
    if (s == nullptr) return;
    // The player keeps its place and goes on from it on the next play.
    if (s->engine != nullptr) {
        if (s->playing) s->engine->stop();
        s->engine->silence();
    }
    s->playing = false;
}

void MidiPlayer::Rewind() {
    std::lock_guard lock(mutex_);
    if (synth_ != nullptr) rewindLocked();
}

std::int32_t MidiPlayer::Position() {
    std::lock_guard lock(mutex_);
    const Synth* s = synth_.get();
    if (s == nullptr) return 0;
    return s->ended ? s->total : std::clamp(s->tick, 0, s->total);
}

std::int32_t MidiPlayer::Length() {
    std::lock_guard lock(mutex_);
    return synth_ != nullptr ? synth_->total : 0;
}

void MidiPlayer::setGain(float gain) {
    std::lock_guard lock(mutex_);
    gain_ = std::clamp(gain, 0.0f, 10.0f);
    if (synth_ != nullptr && synth_->engine != nullptr) synth_->engine->setGain(gain_);
}

void MidiPlayer::setSoundFont(std::string path) {
    std::lock_guard lock(mutex_);
    soundFont_ = std::move(path);
}

void MidiPlayer::setLoadDelays(std::chrono::milliseconds delay, std::chrono::milliseconds played) {
    std::lock_guard lock(mutex_);
    loadDelay_ = delay;
    playedLoadDelay_ = played;
}

} // namespace brikko
