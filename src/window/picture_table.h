#pragma once
// The pictures of the game, each loaded once from its archive entry when the game window is
// created. A picture that cannot be loaded is replaced by a grey placeholder of the size its
// place expects, so the game still shows and plays.

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace brikko {

// Extracts an archive entry into a temporary file and returns that file's name (ExpandFile).
using EntryExtractor = std::function<std::string(const std::string& entryName)>;

inline constexpr QSize kCellPictureSize{18, 18};
inline constexpr QSize kDeactPictureSize{213, 25};
inline constexpr QSize kPausePictureSize{144, 289};
inline constexpr QSize kTitlePictureSize{251, 340};
inline constexpr QSize kTopPictureSize{200, 45};
inline constexpr QSize kFlagPictureSize{200, 100};
inline constexpr QSize kSplashPictureSize{263, 134};

inline constexpr char kSplashPictureEntry[] = "Main.bmp";

// Places in PictureTable::Pictures: 0 the empty cell, 1 to 7 the cell colours, then the
// inactive overlay and the pause picture.
inline constexpr std::size_t kCellPictures = 8;
inline constexpr std::size_t kInactivePicture = 8;
inline constexpr std::size_t kPausePicture = 9;

struct PictureTable {
    std::array<QImage, 10> Pictures;
    QImage TitlePicture;
    QImage TopPicture;
    QImage FlagPicture;
};

// The table's archive entries in the order they are extracted, each with the size its place
// expects: BLOKO0 to BLOKO7, Brikko, TOP10, Pause, Deact, rus.
struct PictureEntry {
    std::string_view name;
    QSize size;
};
inline constexpr std::array<PictureEntry, 13> kPictureEntries{{
    {"BLOKO0.BMP", kCellPictureSize},
    {"BLOKO1.BMP", kCellPictureSize},
    {"BLOKO2.BMP", kCellPictureSize},
    {"BLOKO3.BMP", kCellPictureSize},
    {"BLOKO4.BMP", kCellPictureSize},
    {"BLOKO5.BMP", kCellPictureSize},
    {"BLOKO6.BMP", kCellPictureSize},
    {"BLOKO7.BMP", kCellPictureSize},
    {"Brikko.bmp", kTitlePictureSize},
    {"TOP10.bmp", kTopPictureSize},
    {"Pause.bmp", kPausePictureSize},
    {"Deact.bmp", kDeactPictureSize},
    {"rus.bmp", kFlagPictureSize},
}};

// The picture of `table` that entry `order` of kPictureEntries fills.
QImage& pictureOf(PictureTable& table, std::size_t order);
const QImage& pictureOf(const PictureTable& table, std::size_t order);

// A mid-grey picture of `size` with a darker border.
QImage placeholderPicture(QSize size);

// The picture in `path` (a file or a ":/" resource) in `format` ("bmp", "png"), as Qt's built-in
// reader of that format gives it, or a null image when it is no such picture. The format is
// named and detection is off, so no image plugin is loaded or asked about it.
QImage readPicture(const QString& path, const char* format);

// The bitmap in `fileName` as 32-bit RGB, or a null image when it is not a loadable bitmap.
QImage readBitmap(const std::string& fileName);

// The bitmap in `fileName`, or the placeholder of `expected` when it is not a loadable bitmap.
QImage loadPicture(const std::string& fileName, QSize expected);

// Extracts and loads every picture in the order the archive's single picture file requires
// (kPictureEntries), each loaded before the next extraction. Errors of the extraction (IoError)
// are passed on.
PictureTable loadPictureTable(const EntryExtractor& extract);

} // namespace brikko
