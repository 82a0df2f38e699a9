// Watches an X screen for the splash's picture, taken from a data archive, in its middle, and for
// the first change anywhere: the start-up test and the start-up probe run it beside a program to
// learn whether, and when, the splash (or any window of another program) really reached the
// screen.
//   splash_watch ARCHIVE [SECONDS]
//   splash_watch ARCHIVE --in SCREENSHOT
// Prints "ready" once it watches, then "changed NANOSECONDS" (CLOCK_MONOTONIC, at the reply) at
// the first grab that differs from the screen as it was at the start, and "splash NANOSECONDS"
// at the first grab that shows the picture. Ends when SECONDS (10 unless given) have passed: 0
// when the splash was seen, 1 when not, 2 when it cannot watch. With --in it looks for the
// picture anywhere in a screenshot (a Wayland compositor's, which places windows itself) and
// prints "splash X Y" (0) or "no splash" (1).

#include <QImage>
#include <QPoint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "archive/archive.h"
#include "window/picture_table.h"

namespace {

namespace fs = std::filesystem;

// At least this share of the grabbed pixels equal the picture's.
constexpr double kMatchShare = 0.95;
// A change is looked for in every eighth row of the screen: no window is thinner.
constexpr int kRowStep = 8;

class QuietHost final : public brikko::ArchiveHost {
public:
    void dataFileError() override { std::fprintf(stderr, "splash_watch: not a data archive\n"); }
};

// The splash picture as 0xRRGGBB values, row by row; empty when the archive has none.
QImage splashPicture(const fs::path& archivePath) {
    std::string pattern = (fs::temp_directory_path() / "splash-watch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path here = fs::current_path();
    QImage picture;
    try {
        fs::current_path(pattern);
        QuietHost host;
        brikko::Archive archive(host, fs::absolute(here / archivePath).string());
        const std::string file = archive.ExpandFile(brikko::kSplashPictureEntry);
        picture = QImage(QString::fromStdString(file), "bmp").convertToFormat(QImage::Format_RGB32);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "splash_watch: %s\n", error.what());
    }
    fs::current_path(here);
    fs::remove_all(pattern);
    return picture;
}

// Whether `picture` shows whole in `screen` at `at`, at kMatchShare of its pixels.
bool showsAt(const QImage& screen, const QImage& picture, QPoint at) {
    const long long needed =
        static_cast<long long>(kMatchShare * picture.width() * picture.height());
    long long differ = 0;
    const long long allowed = static_cast<long long>(picture.width()) * picture.height() - needed;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* got = reinterpret_cast<const QRgb*>(screen.constScanLine(at.y() + y)) + at.x();
        for (int x = 0; x < picture.width(); ++x)
            if (((want[x] ^ got[x]) & 0xffffffu) != 0 && ++differ > allowed) return false;
    }
    return true;
}

int findIn(const QImage& picture, const char* screenshot) {
    const QImage screen =
        QImage(QString::fromLocal8Bit(screenshot)).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull()) {
        std::fprintf(stderr, "splash_watch: cannot read %s\n", screenshot);
        return 2;
    }
    // A few pixels across the picture first: most places fail on them at once.
    auto likely = [&](int x, int y) {
        int same = 0;
        for (int i = 1; i <= 16; ++i) {
            const int px = picture.width() * i / 17, py = picture.height() * ((i * 7) % 17) / 17;
            same += ((picture.pixel(px, py) ^ screen.pixel(x + px, y + py)) & 0xffffffu) == 0;
        }
        return same >= 12;
    };
    for (int y = 0; y + picture.height() <= screen.height(); ++y)
        for (int x = 0; x + picture.width() <= screen.width(); ++x)
            if (likely(x, y) && showsAt(screen, picture, QPoint(x, y))) {
                std::printf("splash %d %d\n", x, y);
                return 0;
            }
    std::printf("no splash\n");
    return 1;
}

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: splash_watch ARCHIVE [SECONDS | --in SCREENSHOT]\n");
        return 2;
    }
    const QImage picture = splashPicture(argv[1]);
    if (picture.isNull()) {
        std::fprintf(stderr, "splash_watch: no splash picture in %s\n", argv[1]);
        return 2;
    }
    if (argc > 3 && std::string(argv[2]) == "--in") return findIn(picture, argv[3]);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "splash_watch: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int width = picture.width(), height = picture.height();
    // The splash is centred on the screen.
    const auto left = std::int16_t((screen->width_in_pixels - width) / 2);
    const auto top = std::int16_t((screen->height_in_pixels - height) / 2);
    const long long needed = static_cast<long long>(kMatchShare * width * height);

    // The sampled rows, as they are before the program starts.
    std::vector<std::vector<std::uint8_t>> baseline;
    auto grabRows = [&] {
        std::vector<xcb_get_image_cookie_t> cookies;
        for (int y = 0; y < screen->height_in_pixels; y += kRowStep)
            cookies.push_back(xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0,
                                            std::int16_t(y), screen->width_in_pixels, 1, ~0u));
        std::vector<std::vector<std::uint8_t>> rows;
        for (const xcb_get_image_cookie_t& cookie : cookies) {
            std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> row(
                xcb_get_image_reply(connection, cookie, nullptr), &std::free);
            const std::uint8_t* data = row ? xcb_get_image_data(row.get()) : nullptr;
            rows.emplace_back(data, data ? data + xcb_get_image_data_length(row.get()) : data);
        }
        return rows;
    };
    baseline = grabRows();

    std::printf("ready\n");
    std::fflush(stdout);
    bool changed = false;
    bool seen = false;
    const long long deadline = monotonicNs() + static_cast<long long>(seconds * 1e9);
    while (monotonicNs() < deadline) {
        if (!changed && grabRows() != baseline) {
            changed = true;
            std::printf("changed %lld\n", monotonicNs());
            std::fflush(stdout);
        }
        // A grab a millisecond: the display server has the rest of its time for the program
        // watched.
        usleep(1000);
        if (seen) continue;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                              left, top, std::uint16_t(width),
                                              std::uint16_t(height), ~0u),
                                nullptr),
            &std::free);
        const long long grabbed = monotonicNs();
        if (!image || image->depth < 24 ||
            xcb_get_image_data_length(image.get()) < width * height * 4)
            continue;
        const auto* pixels =
            reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        long long same = 0;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x)
                same += ((pixels[y * width + x] ^ row[x]) & 0xffffffu) == 0;
        }
        if (same >= needed) {
            seen = true;
            std::printf("splash %lld\n", grabbed);
            std::fflush(stdout);
        }
    }
    xcb_disconnect(connection);
    return seen ? 0 : 1;
}
