#pragma once
// What the Qt readers' fuzzers share: a GUI application on the offscreen platform, and the
// input written to a file for the readers that take a file name.

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace brikko::testing {

// Pixmaps and images need a GUI platform; the offscreen one needs no display. Qt gets arguments
// of its own, so it never sees libFuzzer's flags; its complaints about broken files would only
// slow the run down.
inline void startOffscreenGui() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

inline void writeFuzzInput(const char* fileName, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(fileName, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

} // namespace brikko::testing
