// Reads arbitrary bytes as the icon file chosen in the boss options. The only failure allowed is
// no icon; an icon given holds at least one image, and a file that does not begin with an icon
// directory is never taken for an icon.

#include "platform/qt/icon_file.h"

#include "fuzz_gui.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr char kIconFile[] = "fuzz.ico";

// ICONDIR: reserved 0, type 1, at least one image; written out here rather than taken from the
// reader, so the reader's own check is what is tested.
bool beginsWithIconDirectory(const std::uint8_t* data, std::size_t size) {
    return size >= 6 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
           (data[4] != 0 || data[5] != 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brikko::testing::startOffscreenGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brikko::testing::writeFuzzInput(kIconFile, data, size);
    const auto icon = brikko::loadIconFile(QString::fromLatin1(kIconFile));
    if (!icon) return 0;
    if (!beginsWithIconDirectory(data, size)) std::abort();
    if (icon->isNull() || icon->availableSizes().isEmpty()) std::abort();
    return 0;
}
