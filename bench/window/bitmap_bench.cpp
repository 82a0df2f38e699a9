// Reading the archive's pictures as start-up does, each one a file extracted from brikko.dat and
// turned into a 32-bit RGB image: with Qt's BMP reader (QImage::load, as the program did) and
// with our own reader (readBitmapFile). "Startup" reads what a screen of ratio 1 needs (the
// splash and the picture table), "All" those at 1x, 2x and 3x, "Title" the 251 x 340 title
// picture alone. "First" reads the start-up pictures once, in a process that has read none yet,
// as the program does (the first use of Qt's reader loads its image plugins); run each of those
// alone: bitmap_bench --benchmark_filter=FirstQt.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "platform/qt/bitmap_file.h"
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

QImage readWithQt(const std::string& file) {
    QImage picture;
    if (!picture.load(QFile::decodeName(file.c_str()), "BMP")) return {};
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage readOurs(const std::string& file) {
    return readBitmapFile(file).convertToFormat(QImage::Format_RGB32);
}

template <QImage (*Read)(const std::string&)>
void readFiles(benchmark::State& state, const std::vector<std::string>& files) {
    std::int64_t pixels = 0;
    bool failed = false;
    for (auto _ : state) {
        for (const std::string& file : files) {
            const QImage image = Read(file);
            failed = failed || image.isNull();
            pixels += std::int64_t(image.width()) * image.height();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    if (failed) state.SkipWithError("a picture could not be read");
    state.counters["files"] = double(files.size());
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}

void StartupQt(benchmark::State& state) {
    readFiles<readWithQt>(state, pictures().startup);
}
void StartupOurs(benchmark::State& state) {
    readFiles<readOurs>(state, pictures().startup);
}
void AllPicturesQt(benchmark::State& state) {
    readFiles<readWithQt>(state, pictures().all);
}
void AllPicturesOurs(benchmark::State& state) {
    readFiles<readOurs>(state, pictures().all);
}
void TitleQt(benchmark::State& state) {
    readFiles<readWithQt>(state, {pictures().title});
}
void TitleOurs(benchmark::State& state) {
    readFiles<readOurs>(state, {pictures().title});
}

void FirstQt(benchmark::State& state) {
    pictures();
    readFiles<readWithQt>(state, pictures().startup);
}
void FirstOurs(benchmark::State& state) {
    pictures();
    readFiles<readOurs>(state, pictures().startup);
}

BENCHMARK(StartupQt)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartupOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllPicturesQt)->Unit(benchmark::kMillisecond);
BENCHMARK(AllPicturesOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleQt)->Unit(benchmark::kMicrosecond);
BENCHMARK(TitleOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstQt)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstOurs)->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brikko

BENCHMARK_MAIN();
