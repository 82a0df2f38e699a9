// Reads arbitrary bytes as the icon file chosen in the boss options. The only failure allowed is
// no icon; an icon given holds at least one image, and a file that does not begin with an icon
// directory is never taken for an icon.

#include "platform/qt/icon_file.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kIconFile[] = "fuzz.ico";

// ICONDIR: reserved 0, type 1, at least one image; written out here rather than taken from the
// reader, so the reader's own check is what is tested.
bool beginsWithIconDirectory(const std::uint8_t* data, std::size_t size) {
    return size >= 6 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
           (data[4] != 0 || data[5] != 0);
}

void writeIcon(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(kIconFile, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Pixmaps need a GUI platform; the offscreen one needs no display. Qt gets arguments of its
    // own, so it never sees libFuzzer's flags.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_icon_file";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // The image reader's complaints about broken files would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeIcon(data, size);
    const auto icon = brikko::loadIconFile(QString::fromLatin1(kIconFile));
    if (!icon) return 0;
    if (!beginsWithIconDirectory(data, size)) std::abort();
    if (icon->isNull() || icon->availableSizes().isEmpty()) std::abort();
    return 0;
}
