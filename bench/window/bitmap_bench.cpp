// Reading the archive's pictures as start-up does, each one a file extracted from brikko.dat and
// turned into a 32-bit RGB image, with Qt's reader two ways: as QImage::load uses it ("Load": it
// loads every image plugin to ask whether it reads BMP) and as the game does, the format named
// and detection off ("Reader", readBitmap: Qt's built-in BMP handler alone). "Startup" reads
// what a screen of ratio 1 needs (the splash and the picture table), "All" those at 1x, 2x and
// 3x, "Title" the 251 x 340 title picture alone, each warm: after the reader's first use.
// "FirstUse" reads the start-up pictures once in a fresh process of this program, as the game
// does at start-up: after a GUI application (offscreen) and the program icon, whose reading has
// listed Qt's image plugins already. Its time is the child's own reading time, "cpu_us" the
// child's processor time for it, which a busy machine inflates less.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "platform/qt/resources.h"
#include "window/picture_ratio.h"
#include "window/picture_table.h"

namespace brikko {
namespace {

class QuietHost final : public ArchiveHost {
public:
    void dataFileError() override {}
};

// Every picture entry extracted once into a file of its own name, in a folder kept for the run.
struct ExtractedPictures {
    ExtractedPictures() {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
        std::filesystem::copy_file(BRIKKO_DAT_PATH, "brikko.dat");
        QuietHost host;
        Archive archive(host);
        std::vector<std::string> base{kSplashPictureEntry};
        for (const PictureEntry& entry : kPictureEntries) base.emplace_back(entry.name);
        std::vector<std::string> entries = base;
        for (const int ratio : kRenditionRatios)
            for (const std::string& entry : base) entries.push_back(renditionName(entry, ratio));
        for (const std::string& entry : entries) {
            const std::string file = folder.filePath(QString::fromStdString(entry)).toStdString();
            std::filesystem::rename(archive.ExpandFile(entry), file);
            if (entry == "Brikko.bmp") title = file;
            if (entry.find('@') == std::string::npos) startup.push_back(file);
            all.push_back(file);
        }
        std::filesystem::current_path(previous);
    }

    QTemporaryDir folder;
    std::vector<std::string> startup;
    std::vector<std::string> all;
    std::string title;
};

const ExtractedPictures& pictures() {
    static const ExtractedPictures extracted;
    return extracted;
}

QImage readWithLoad(const std::string& file) {
    QImage picture;
    if (!picture.load(QFile::decodeName(file.c_str()), "BMP")) return {};
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage readWithReader(const std::string& file) {
    return readBitmap(file);
}

using Read = QImage (*)(const std::string&);

struct NamedReader {
    const char* name;
    Read read;
};
constexpr NamedReader kReaders[] = {{"Load", readWithLoad}, {"Reader", readWithReader}};

template <Read read>
void readFiles(benchmark::State& state, const std::vector<std::string>& files) {
    std::int64_t pixels = 0;
    bool failed = false;
    for (auto _ : state) {
        for (const std::string& file : files) {
            const QImage image = read(file);
            failed = failed || image.isNull();
            pixels += std::int64_t(image.width()) * image.height();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    if (failed) state.SkipWithError("a picture could not be read");
    state.counters["files"] = double(files.size());
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}

template <Read read> void Startup(benchmark::State& state) {
    readFiles<read>(state, pictures().startup);
}
template <Read read> void AllPictures(benchmark::State& state) {
    readFiles<read>(state, pictures().all);
}
template <Read read> void Title(benchmark::State& state) {
    readFiles<read>(state, {pictures().title});
}

constexpr char kFirstUseOption[] = "--first-use=";

double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The child: reads the files with the named reader once and prints the microseconds it took, in
// wall time and in processor time.
int firstUseChild(int argc, char** argv, const char* readerName) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (programIcon().isNull()) return 3;
    for (const NamedReader& reader : kReaders) {
        if (std::strcmp(reader.name, readerName) != 0) continue;
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMicros();
        bool failed = false;
        for (int i = 2; i < argc; ++i) failed = failed || reader.read(argv[i]).isNull();
        const double cpu = threadCpuMicros() - cpuStart;
        const double wall = double(clock.nsecsElapsed()) / 1000.0;
        if (failed) return 2;
        std::printf("%.1f %.1f\n", wall, cpu);
        return 0;
    }
    return 1;
}

void FirstUse(benchmark::State& state, const char* readerName) {
    QStringList arguments{QString::fromLatin1(kFirstUseOption) + QString::fromLatin1(readerName)};
    for (const std::string& file : pictures().startup) arguments << QString::fromStdString(file);
    const QString self =
        QString::fromLocal8Bit(std::filesystem::read_symlink("/proc/self/exe").string().c_str());
    double cpu = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(self, arguments);
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the reading process failed");
            return;
        }
        const QList<QByteArray> times = child.readAllStandardOutput().trimmed().split(' ');
        if (times.size() != 2) {
            state.SkipWithError("the reading process printed no times");
            return;
        }
        state.SetIterationTime(times[0].toDouble() / 1e6);
        cpu += times[1].toDouble();
    }
    state.counters["cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void registerBenchmarks() {
    benchmark::RegisterBenchmark("Startup/Load", Startup<readWithLoad>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Startup/Reader", Startup<readWithReader>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("AllPictures/Load", AllPictures<readWithLoad>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AllPictures/Reader", AllPictures<readWithReader>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Title/Load", Title<readWithLoad>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Title/Reader", Title<readWithReader>)
        ->Unit(benchmark::kMicrosecond);
    for (const NamedReader& reader : kReaders)
        benchmark::RegisterBenchmark((std::string("FirstUse/") + reader.name).c_str(), FirstUse,
                                     reader.name)
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMicrosecond);
}

} // namespace
} // namespace brikko

int main(int argc, char** argv) {
    if (argc > 1 &&
        std::strncmp(argv[1], brikko::kFirstUseOption, std::strlen(brikko::kFirstUseOption)) == 0)
        return brikko::firstUseChild(argc, argv, argv[1] + std::strlen(brikko::kFirstUseOption));
    brikko::registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
