// The sound system as the program gets it: from its module, brought up on the loader's thread,
// with the music's synthesizer from the synthesizer module. This program links neither SDL nor
// FluidSynth.

#include "sound/midi_file.h"
#include "sound/sound_loader.h"
#include "sound/sound_modules.h"
#include "sound/synth_loader.h"

#include "sound_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include <mutex>
#include <vector>

namespace brikko {
namespace {

using testing::waitFor;

// What the modules report, as the program's log would get it.
class RecordingLog final : public ModuleLog {
public:
    void failed(Topic topic, const std::string& reason) noexcept override {
        std::lock_guard lock(mutex_);
        failures_.push_back({topic, reason});
    }
    void detail(Topic, const std::string&) noexcept override {}
    std::vector<std::pair<Topic, std::string>> failures() const {
        std::lock_guard lock(mutex_);
        return failures_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Topic, std::string>> failures_;
};

TEST(SoundModule, BringsUpTheDeviceAndPlayersThatPlayEffectsAndMusic) {
    testing::TempDir dir;
    RecordingLog log;
    SoundLoader loader(BRIKKO_SOUND_MODULE, BRIKKO_SYNTH_MODULE, log);
    std::unique_ptr<SoundOutput> sound = loader.take();
    ASSERT_NE(sound, nullptr) << loader.error();
    ASSERT_TRUE(sound->deviceOpen()) << sound->deviceError();
    EXPECT_EQ(loader.take(), nullptr) << "handed over once";

    testing::writeBytes("boom.wav", testing::waveFile(50));
    testing::writeBytes("music.mid", testing::shortTune());
    MediaPlayer& boom = sound->player(PlayerId::mpBoom);
    MediaPlayer& music = sound->player(PlayerId::mpMidi);
    boom.SetFileName("boom.wav");
    music.SetFileName("music.mid");
    boom.Open();
    music.Open();
    boom.Play();
    music.Play();
    EXPECT_TRUE(waitFor([&] { return boom.Position() == boom.Length(); }));
    ASSERT_TRUE(waitFor([&] { return music.Position() > 0; })) << "no synthesizer";
    EXPECT_TRUE(waitFor([&] { return music.Position() == music.Length(); }));
    EXPECT_TRUE(log.failures().empty());
}

// The game tells a failed Open by its exception type, thrown inside the module.
TEST(SoundModule, AFailedOpenRaisesTheMediaErrorTheGameCatches) {
    testing::TempDir dir;
    RecordingLog log;
    SoundLoader loader(BRIKKO_SOUND_MODULE, BRIKKO_SYNTH_MODULE, log);
    std::unique_ptr<SoundOutput> sound = loader.take();
    ASSERT_NE(sound, nullptr) << loader.error();
    MediaPlayer& line = sound->player(PlayerId::mpLine);
    line.SetFileName("missing.wav");
    EXPECT_THROW(line.Open(), MediaError);
    EXPECT_FALSE(line.IsOpen());
}

// Each module that will not load is reported once, with the system loader's reason; a bare
// name is never loaded, though the library path (LD_LIBRARY_PATH, set to the build folder for
// this test) holds a module of that name.
TEST(SoundModule, AModuleThatWillNotLoadIsReportedOnceWithItsReason) {
    testing::TempDir dir;
    testing::writeBytes("text.so", {'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'});
    const std::string text = (dir.path() / "text.so").string();
    const std::string missing = (dir.path() / "missing" / kSoundModuleName).string();
    const struct {
        std::string module;
        const char* reason;
    } cases[] = {{missing, "cannot open shared object file"},
                 {text, "text.so"},
                 {kSoundModuleName, "Not loaded without a full path: brikko-sound.so"},
                 {BRIKKO_SYNTH_MODULE, "No entry brikko_open_sound"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        RecordingLog log;
        SoundLoader loader(c.module, BRIKKO_SYNTH_MODULE, log);
        EXPECT_EQ(loader.take(), nullptr);
        const auto failures = log.failures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].first, ModuleLog::Topic::Sound);
        EXPECT_NE(failures[0].second.find(c.reason), std::string::npos) << failures[0].second;
    }
}

TEST(SoundModule, ASynthesizerModuleThatWillNotLoadIsReportedOnceAndMakesNoSynthesizer) {
    for (const std::string& module :
         {std::string("/nonexistent/brikko-synth.so"), std::string(kSynthModuleName)}) {
        RecordingLog log;
        ModuleSynthMaker synths(module, &log);
        MidiFile music;
        EXPECT_EQ(synths.makeSynth(music, "font.sf2", 44100), nullptr);
        EXPECT_EQ(synths.makeSynth(music, "font.sf2", 44100), nullptr);
        const auto failures = log.failures();
        ASSERT_EQ(failures.size(), 1u) << module;
        EXPECT_EQ(failures[0].first, ModuleLog::Topic::Synth);
        EXPECT_NE(failures[0].second.find("No music: "), std::string::npos);
    }
}

// A synthesizer that fails inside the module says why, across the module's entry.
TEST(SoundModule, ASoundFontTheSynthesizerCannotLoadIsReportedWithTheSynthesizersReason) {
    testing::TempDir dir;
    testing::writeBytes("font.sf2", testing::waveFile(20));
    MidiFile music; // the font fails before the music is looked at
    RecordingLog log;
    ModuleSynthMaker synths(BRIKKO_SYNTH_MODULE, &log);
    EXPECT_EQ(synths.makeSynth(music, "font.sf2", 44100), nullptr);
    const auto failures = log.failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, ModuleLog::Topic::Synth);
    EXPECT_NE(failures[0].second.find("cannot load the sound font font.sf2: "), std::string::npos)
        << failures[0].second;
}

// What the probe said when run as `folderFd`/sound_loader_probe; its output is kept in
// `outputs` meanwhile.
struct ProbeRun {
    std::string out, err;
};

ProbeRun runProbeIn(int folderFd, const std::filesystem::path& outputs) {
    {
        const int from = ::open(BRIKKO_SOUND_LOADER_PROBE, O_RDONLY | O_CLOEXEC);
        const int to =
            ::openat(folderFd, "sound_loader_probe", O_WRONLY | O_CREAT | O_CLOEXEC, 0755);
        EXPECT_GE(from, 0);
        EXPECT_GE(to, 0);
        char block[65536];
        ssize_t got;
        while ((got = ::read(from, block, sizeof block)) > 0)
            EXPECT_EQ(::write(to, block, std::size_t(got)), got);
        ::close(from);
        ::close(to);
    }
    const std::string outName = (outputs / "probe-out").string();
    const std::string errName = (outputs / "probe-err").string();
    const pid_t child = ::fork();
    if (child == 0) {
        // Started by a short relative name from inside the folder, whatever its length.
        const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::fchdir(folderFd) != 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execl("./sound_loader_probe", "sound_loader_probe", nullptr);
        ::_exit(127);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ProbeRun run;
    const auto bytesOf = [](const std::string& name) {
        const std::vector<unsigned char> bytes = testing::readBytes(name);
        return std::string(bytes.begin(), bytes.end());
    };
    run.out = bytesOf(outName);
    run.err = bytesOf(errName);
    std::filesystem::remove(outName);
    std::filesystem::remove(errName);
    return run;
}

// The program's own lines on standard error, without those a sanitizer's runtime adds.
std::vector<std::string> programLines(const std::string& err) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < err.size()) {
        const std::size_t end = std::min(err.find('\n', at), err.size());
        if (err.compare(at, 2, "==") != 0) lines.push_back(err.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A broken sound module beside the program: no sound, and its reason once on standard error.
TEST(SoundModule, ABrokenModuleBesideTheProgramPrintsItsReasonOnce) {
    testing::TempDir dir;
    testing::writeBytes(kSoundModuleName, {'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'});
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const ProbeRun run = runProbeIn(folder, dir.path());
    ::close(folder);
    EXPECT_EQ(run.out, "no sound\n");
    const std::string expected =
        "brikko.sound: No sound: " + (dir.path() / kSoundModuleName).string() + ": ";
    const std::vector<std::string> lines = programLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind(expected, 0), 0u) << run.err;
}

// From a folder whose path is longer than PATH_MAX the program cannot tell its folder: no module
// at all, though the library path (the build folder, for this test) holds one of the name.
TEST(SoundModule, AProgramThatCannotTellItsFolderLoadsNoModuleAndSaysWhy) {
    testing::TempDir dir;
    std::vector<int> folders{::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    const std::string name(200, 'd');
    for (std::size_t length = dir.path().string().size(); length <= PATH_MAX; length += 201) {
        ASSERT_EQ(::mkdirat(folders.back(), name.c_str(), 0755), 0);
        folders.push_back(
            ::openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(folders.back(), 0);
    }
    const ProbeRun run = runProbeIn(folders.back(), dir.path());
    EXPECT_EQ(run.out, "no sound\n");
    EXPECT_EQ(programLines(run.err),
              std::vector<std::string>{
                  "brikko.sound: No sound: Cannot read /proc/self/exe: File name too long"});
    ::unlinkat(folders.back(), "sound_loader_probe", 0);
    for (std::size_t i = folders.size() - 1; i > 0; --i) {
        ::close(folders[i]);
        ::unlinkat(folders[i - 1], name.c_str(), AT_REMOVEDIR);
    }
    ::close(folders[0]);
}

} // namespace
} // namespace brikko
