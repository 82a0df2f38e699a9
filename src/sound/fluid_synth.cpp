#include "sound/fluid_synth.h"

#include "sound/midi_file.h"
#include "sound/sound_font_subset.h"

#include <fluidsynth.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace brikko {

namespace {

// Voices the synthesizer keeps: the game's music needs about two dozen at its busiest, and
// each voice costs memory whether it sounds or not.
constexpr int kPolyphony = 64;

// The synthesizer's errors while a synthesizer is made on this thread, for the reason of a
// failure; null when nobody is listening.
thread_local std::string* synthesizerErrors = nullptr;

void keepSynthesizerError(int, const char* message, void*) {
    if (synthesizerErrors == nullptr || message == nullptr) return;
    if (!synthesizerErrors->empty()) *synthesizerErrors += "; ";
    *synthesizerErrors += message;
}

// The synthesizer reports on stderr unless told otherwise: its errors are kept for the reason
// of a failure, the rest is dropped.
void routeSynthesizerLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, level <= FLUID_ERR ? keepSynthesizerError : nullptr,
                                   nullptr);
    });
}

// Listens to the synthesizer's errors on this thread while it lives.
class SynthesizerErrors {
public:
    SynthesizerErrors() : outer_(synthesizerErrors) { synthesizerErrors = &text_; }
    ~SynthesizerErrors() { synthesizerErrors = outer_; }
    SynthesizerErrors(const SynthesizerErrors&) = delete;
    SynthesizerErrors& operator=(const SynthesizerErrors&) = delete;
    // What it said since the last call, as ": what" (nothing when it said nothing).
    std::string take() {
        std::string said = text_.empty() ? std::string() : ": " + text_;
        text_.clear();
        return said;
    }

private:
    std::string text_;
    std::string* outer_;
};

// FluidSynth loads a font's samples on an OpenMP team of one thread per core, each with its own
// stack and heap, which then spin on every core for a while. The game's fonts are small: one
// thread does it. The team size belongs to the calling thread, so this is set on the thread that
// loads the font, through the OpenMP runtime FluidSynth brought in (an environment variable would
// come too late: the runtime may already be loaded and have read it).
void loadFontsOnOneThread() {
    void* runtime = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (runtime == nullptr) return; // FluidSynth built without OpenMP
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(runtime, "omp_set_num_threads"))) set(1);
    dlclose(runtime);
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

class FluidSynth final : public MusicSynth {
public:
    FluidSynth() = default;
    FluidSynth(const FluidSynth&) = delete;
    FluidSynth& operator=(const FluidSynth&) = delete;
    ~FluidSynth() override {
        if (player != nullptr) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }

    void setGain(float gain) override { fluid_synth_set_gain(synth, gain); }
    void play() override { fluid_player_play(player); }
    void stop() override { fluid_player_stop(player); }
    void seekToStart() override { fluid_player_seek(player, 0); }
    void silence() override { fluid_synth_all_sounds_off(synth, -1); }
    bool sounding() override { return fluid_synth_get_active_voice_count(synth) > 0; }
    bool playerPlaying() override {
        return fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
    }
    std::int32_t totalTicks() override { return fluid_player_get_total_ticks(player); }
    std::int32_t currentTick() override { return fluid_player_get_current_tick(player); }
    void render(std::int16_t* stereo, int frames) override {
        fluid_synth_write_s16(synth, frames, stereo, 0, 2, stereo, 1, 2);
    }

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
};

} // namespace

std::unique_ptr<MusicSynth> makeFluidSynth(const MidiFile& music, const std::string& soundFont,
                                           double sampleRate, ModuleLog* log) {
    using Topic = ModuleLog::Topic;
    const auto failed = [log](const std::string& reason) -> std::unique_ptr<MusicSynth> {
        if (log != nullptr) log->failed(Topic::Synth, "No music: " + reason);
        return nullptr;
    };
    const auto detail = [log](const std::string& text) {
        if (log != nullptr) log->detail(Topic::Synth, text);
    };
    routeSynthesizerLog();
    SynthesizerErrors errors;
    loadFontsOnOneThread();
    // Only the presets the music can choose: channels start on program 0, and the synthesizer
    // falls back to a program's bank 0 preset and to the program 0 drum kit.
    std::bitset<128> programs = music.programs;
    programs.set(0);
    const CutSoundFont subset = soundFontSubset(soundFont, programs);
    if (subset)
        detail("Sound font " + soundFont + " cut down to " + std::to_string(subset.font.size()) +
               " bytes for the music's programs");
    else
        detail("Sound font " + soundFont + " loaded whole, not cut down: " + subset.refused);

    auto e = std::make_unique<FluidSynth>();
    e->settings = new_fluid_settings();
    if (e->settings == nullptr)
        return failed("FluidSynth cannot make its settings" + errors.take());
    fluid_settings_setnum(e->settings, "synth.sample-rate", sampleRate);
    // Ticks advance with the rendered samples, so position and sound never drift apart.
    fluid_settings_setstr(e->settings, "player.timing-source", "sample");
    fluid_settings_setint(e->settings, "synth.polyphony", kPolyphony);
    // The chorus runs on every buffer, a sixth of the music's cost, though a channel's chorus
    // depth starts at 0: it runs only when the music or the presets it plays send to it.
    const bool chorus = music.asksForChorus || subset.sendsToChorus;
    fluid_settings_setint(e->settings, "synth.chorus.active", chorus ? 1 : 0);
    // The whole font is only the fallback for one that cannot be cut down; its samples then
    // load as presets are chosen instead of all at once.
    fluid_settings_setint(e->settings, "synth.dynamic-sample-loading", subset ? 0 : 1);
    e->synth = new_fluid_synth(e->settings);
    if (e->synth == nullptr) return failed("FluidSynth cannot make a synthesizer" + errors.take());
    int loaded = FLUID_FAILED;
    if (subset) {
        fluid_sfloader_t* loader = new_fluid_defsfloader(e->settings);
        if (loader != nullptr) {
            fluid_sfloader_set_callbacks(loader, openMemoryFont, readMemoryFont, seekMemoryFont,
                                         tellMemoryFont, closeMemoryFont);
            fluid_synth_add_sfloader(e->synth, loader);
            fontInMemory = &subset.font;
            loaded = fluid_synth_sfload(e->synth, memoryFontName(soundFont).c_str(), 1);
            fontInMemory = nullptr;
        }
        if (loaded == FLUID_FAILED)
            detail("FluidSynth refused the cut-down sound font" + errors.take() +
                   "; loading it whole");
    }
    if (loaded == FLUID_FAILED) loaded = fluid_synth_sfload(e->synth, soundFont.c_str(), 1);
    if (loaded == FLUID_FAILED)
        return failed("FluidSynth cannot load the sound font " + soundFont + errors.take());
    e->player = new_fluid_player(e->synth);
    if (e->player == nullptr ||
        fluid_player_add_mem(e->player, music.bytes.data(), music.bytes.size()) != FLUID_OK)
        return failed("FluidSynth's player refuses the music" + errors.take());
    return e;
}

} // namespace brikko
