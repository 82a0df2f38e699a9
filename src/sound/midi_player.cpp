#include "sound/midi_player.h"

#include "sound/midi_file.h"
#include "sound/sound_font_subset.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include "platform/binary_file.h"
#include "platform/io_error.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace brikko {

namespace {

// Voices the synthesizer keeps: the game's music needs about two dozen at its busiest, and
// each voice costs memory whether it sounds or not.
constexpr int kPolyphony = 64;

// The loader leaves the first moments after Open to the rest of the program's start-up, which
// its work would slow; a Play cuts the wait short.
constexpr auto kLoadDelay = std::chrono::milliseconds(500);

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

// The synthesizer reports on stderr unless told otherwise.
void quietSynthesizerLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// The synthesizer reads a cut-down sound font from memory through these. Its loader opens the
// font on the thread that asks for it, so the bytes are handed over in a thread-local.
thread_local const std::vector<std::uint8_t>* fontInMemory = nullptr;

struct MemoryFile {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

void* openMemoryFont(const char*) {
    return fontInMemory != nullptr ? new MemoryFile{fontInMemory} : nullptr;
}

int readMemoryFont(void* buffer, fluid_long_long_t count, void* handle) {
    auto* f = static_cast<MemoryFile*>(handle);
    if (count < 0 || std::uint64_t(count) > f->bytes->size() - f->at) return FLUID_FAILED;
    std::memcpy(buffer, f->bytes->data() + f->at, std::size_t(count));
    f->at += std::size_t(count);
    return FLUID_OK;
}

int seekMemoryFont(void* handle, fluid_long_long_t offset, int origin) {
    auto* f = static_cast<MemoryFile*>(handle);
    const fluid_long_long_t base = origin == SEEK_SET   ? 0
                                   : origin == SEEK_CUR ? fluid_long_long_t(f->at)
                                                        : fluid_long_long_t(f->bytes->size());
    const fluid_long_long_t to = base + offset;
    if (to < 0 || std::uint64_t(to) > f->bytes->size()) return FLUID_FAILED;
    f->at = std::size_t(to);
    return FLUID_OK;
}

fluid_long_long_t tellMemoryFont(void* handle) {
    return fluid_long_long_t(static_cast<MemoryFile*>(handle)->at);
}

int closeMemoryFont(void* handle) {
    delete static_cast<MemoryFile*>(handle);
    return FLUID_OK;
}

// The synthesizer caches sample data by font name across its instances; every cut-down font
// gets a name of its own, which names no file.
std::string memoryFontName(const std::string& soundFont) {
    static std::atomic<unsigned> serial{0};
    return soundFont + "#only-the-programs-of-the-music-" + std::to_string(++serial);
}

} // namespace

// The synthesizer, its sound font and the file player with the music loaded.
struct MidiPlayer::Engine {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() {
        if (player != nullptr) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }
};

// The open file and its play state; the engine arrives from the loader.
struct MidiPlayer::Synth {
    std::unique_ptr<Engine> engine;
    bool failed = false; // the loader could not make the engine
    bool wanted = false; // the engine is needed now: the loader waits no longer
    int outputChannels = 2;
    std::vector<std::int16_t> stereo; // render buffer for a mono device

    std::int32_t total = 0;
    std::int32_t tick = 0; // where the last rendered buffer ended
    bool playing = false;
    bool ended = false;
};

MidiPlayer::MidiPlayer(AudioDevice& device) : device_(device) {}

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
    if (device_.format() != AUDIO_S16SYS) throw MediaError("Unsupported audio format");

    const std::string& name = FileName();
    const std::vector<std::uint8_t> bytes = readMusicFile(name);
    // Only what passed the check reaches the synthesizer's player, from memory.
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

    quietSynthesizerLog();
    auto s = std::make_unique<Synth>();
    s->outputChannels = std::max(1, device_.outputChannels());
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
    Mix_HookMusic(&MidiPlayer::hook, this);
}

void MidiPlayer::load(MidiFile music, std::string soundFont, double sampleRate) {
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, kLoadDelay, [this] { return closing_ || synth_->wanted; });
        if (closing_) return;
    }
    std::unique_ptr<Engine> engine;
    try {
        engine = makeEngine(music, soundFont, sampleRate);
    } catch (...) {
        // Nothing may leave this thread (that would end the program): no memory for the sound
        // font, or anything else, only means there is no music.
        engine.reset();
    }
    {
        std::lock_guard lock(mutex_);
        Synth* s = synth_.get();
        if (engine == nullptr) {
            s->failed = true;
            if (s->playing) endLocked(*s);
        } else {
            fluid_synth_set_gain(engine->synth, gain_);
            // Whatever Play, Stop and Rewind did meanwhile left the position at 0.
            if (s->playing) fluid_player_play(engine->player);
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
    // Once the hook is gone the audio thread no longer enters render. A closed device has
    // dropped it already.
    if (device_.isOpen()) Mix_HookMusic(nullptr, nullptr);
    std::unique_ptr<Synth> s;
    {
        std::lock_guard lock(mutex_);
        s = std::move(synth_);
    }
}

void MidiPlayer::hook(void* self, std::uint8_t* stream, int len) {
    static_cast<MidiPlayer*>(self)->render(stream, len);
}

void MidiPlayer::render(std::uint8_t* stream, int len) {
    std::memset(stream, 0, std::size_t(std::max(0, len)));
    std::lock_guard lock(mutex_);
    Synth* s = synth_.get();
    if (s == nullptr || s->engine == nullptr) return;
    Engine& e = *s->engine;
    if (!s->playing && fluid_synth_get_active_voice_count(e.synth) == 0) return;

    const int channels = s->outputChannels;
    const int frames = len / int(sizeof(std::int16_t)) / channels;
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    if (channels >= 2) {
        fluid_synth_write_s16(e.synth, frames, out, 0, channels, out, 1, channels);
    } else {
        s->stereo.resize(std::size_t(frames) * 2);
        fluid_synth_write_s16(e.synth, frames, s->stereo.data(), 0, 2, s->stereo.data(), 1, 2);
        for (int i = 0; i < frames; ++i)
            out[i] = std::int16_t((s->stereo[2 * i] + s->stereo[2 * i + 1]) / 2);
    }

    if (!s->playing) return;
    // The player knows the length once it has loaded the file on this render; it wins over
    // our own count should the two ever differ.
    const int total = fluid_player_get_total_ticks(e.player);
    if (total > 0) s->total = total;
    s->tick = fluid_player_get_current_tick(e.player);
    // The player runs on for seconds past the last event before it reports its end; the end is
    // the moment the ticks pass the length. A file the player refused ends at once.
    if (s->tick >= s->total || fluid_player_get_status(e.player) != FLUID_PLAYER_PLAYING)
        endLocked(*s);
}

void MidiPlayer::endLocked(Synth& s) {
    if (s.engine != nullptr) fluid_player_stop(s.engine->player);
    s.playing = false;
    s.ended = true;
    s.tick = s.total;
}

void MidiPlayer::rewindLocked() {
    Synth* s = synth_.get();
    if (s->engine != nullptr) {
        fluid_player_stop(s->engine->player);
        fluid_player_seek(s->engine->player, 0);
        fluid_synth_all_sounds_off(s->engine->synth, -1);
    }
    s->playing = false;
    s->ended = false;
    s->tick = 0;
}

void MidiPlayer::Play() {
    std::lock_guard lock(mutex_);
    Synth* s = synth_.get();
    if (s == nullptr || s->playing) return;
    if (s->ended || s->tick >= s->total) rewindLocked();
    s->playing = true;
    wantEngineLocked();
    if (s->engine != nullptr) {
        fluid_player_play(s->engine->player);
    } else if (s->failed) {
        endLocked(*s);
    }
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
        if (s->playing) fluid_player_stop(s->engine->player);
        fluid_synth_all_sounds_off(s->engine->synth, -1);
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
    if (synth_ != nullptr && synth_->engine != nullptr)
        fluid_synth_set_gain(synth_->engine->synth, gain_);
}

void MidiPlayer::setSoundFont(std::string path) {
    std::lock_guard lock(mutex_);
    soundFont_ = std::move(path);
}

std::unique_ptr<MidiPlayer::Engine>
MidiPlayer::makeEngine(const MidiFile& music, const std::string& soundFont, double sampleRate) {
    // Only the presets the music can choose: channels start on program 0, and the synthesizer
    // falls back to a program's bank 0 preset and to the program 0 drum kit.
    std::bitset<128> programs = music.programs;
    programs.set(0);
    const std::optional<std::vector<std::uint8_t>> subset = soundFontSubset(soundFont, programs);

    auto e = std::make_unique<Engine>();
    e->settings = new_fluid_settings();
    if (e->settings == nullptr) return nullptr;
    fluid_settings_setnum(e->settings, "synth.sample-rate", sampleRate);
    // Ticks advance with the rendered samples, so position and sound never drift apart.
    fluid_settings_setstr(e->settings, "player.timing-source", "sample");
    fluid_settings_setint(e->settings, "synth.polyphony", kPolyphony);
    // The whole font is only the fallback for one that cannot be cut down; its samples then
    // load as presets are chosen instead of all at once.
    fluid_settings_setint(e->settings, "synth.dynamic-sample-loading", subset ? 0 : 1);
    e->synth = new_fluid_synth(e->settings);
    if (e->synth == nullptr) return nullptr;
    int loaded = FLUID_FAILED;
    if (subset) {
        fluid_sfloader_t* loader = new_fluid_defsfloader(e->settings);
        if (loader != nullptr) {
            fluid_sfloader_set_callbacks(loader, openMemoryFont, readMemoryFont, seekMemoryFont,
                                         tellMemoryFont, closeMemoryFont);
            fluid_synth_add_sfloader(e->synth, loader);
            fontInMemory = &*subset;
            loaded = fluid_synth_sfload(e->synth, memoryFontName(soundFont).c_str(), 1);
            fontInMemory = nullptr;
        }
    }
    if (loaded == FLUID_FAILED) loaded = fluid_synth_sfload(e->synth, soundFont.c_str(), 1);
    if (loaded == FLUID_FAILED) return nullptr;
    e->player = new_fluid_player(e->synth);
    if (e->player == nullptr ||
        fluid_player_add_mem(e->player, music.bytes.data(), music.bytes.size()) != FLUID_OK)
        return nullptr;
    return e;
}

} // namespace brikko
