#pragma once
// Data archives made by a test: every entry the game extracts, with pictures of known colours
// so that painting can be checked pixel by pixel, packed with the game's own packer.

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "packer/packer.h"

namespace brikko::testing {

// The colour of cell picture i (0 empty, 1 to 7) away from its top-left pixel.
inline QColor cellColor(int i) {
    return QColor(30 * i + 20, 200 - 20 * i, 40 + 25 * i);
}
// The top-left pixel of every cell picture, to find a picture's origin.
inline const QColor kCellCorner(250, 250, 10);
// The title picture: every pixel tells where it is; blue 50 is never black or cyan.
inline QColor titleColor(int x, int y) {
    return QColor(x % 256, y % 256, 50);
}
inline const QColor kPauseColor(200, 0, 200);
inline const QColor kDeactColor(0, 200, 0);

inline QImage cellPicture(int i) {
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(cellColor(i));
    image.setPixelColor(0, 0, kCellCorner);
    return image;
}

inline QImage titlePicture() {
    QImage image(251, 340, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, titleColor(x, y));
    return image;
}

inline QImage solidPicture(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

struct ArchiveEntries {
    std::map<std::string, std::vector<char>> replaced; // entry name -> raw bytes
    std::vector<std::string> left_out;                 // entries not packed at all
    std::vector<std::pair<std::string, QImage>> added; // pictures packed after the others
};

// Writes brikko.dat into the current directory, with its sources in a folder beside it.
inline void writeTestArchive(const ArchiveEntries& changes = {}) {
    namespace fs = std::filesystem;
    const fs::path sources = fs::current_path() / "archive-sources";
    fs::create_directories(sources);
    std::vector<std::string> files;
    auto skip = [&](const std::string& name) {
        for (const std::string& left : changes.left_out)
            if (left == name) return true;
        return false;
    };
    auto add = [&](const std::string& name, const std::function<void(const std::string&)>& make) {
        if (skip(name)) return;
        const std::string path = (sources / name).string();
        const auto replaced = changes.replaced.find(name);
        if (replaced != changes.replaced.end()) {
            std::ofstream(path, std::ios::binary)
                .write(replaced->second.data(), std::streamsize(replaced->second.size()));
        } else {
            make(path);
        }
        files.push_back(path);
    };
    auto picture = [](QImage image) {
        return
            [image](const std::string& path) { image.save(QString::fromStdString(path), "BMP"); };
    };
    auto bytes = [](const std::string& text) {
        return [text](const std::string& path) { std::ofstream(path, std::ios::binary) << text; };
    };
    add("Main.bmp", picture(solidPicture(263, 134, QColor(10, 20, 30))));
    add("Music.mid", bytes("MThd music"));
    for (const char* sound : {"Boom.wav", "Down.wav", "Table.wav", "Cong.wav", "Line.wav"})
        add(sound, bytes(std::string("RIFF ") + sound));
    for (int i = 0; i < 8; ++i) add("BLOKO" + std::to_string(i) + ".BMP", picture(cellPicture(i)));
    add("Brikko.bmp", picture(titlePicture()));
    add("TOP10.bmp", picture(solidPicture(200, 45, Qt::yellow)));
    add("Pause.bmp", picture(solidPicture(144, 289, kPauseColor)));
    add("Deact.bmp", picture(solidPicture(213, 25, kDeactColor)));
    add("rus.bmp", picture(solidPicture(200, 100, Qt::red)));
    for (const auto& [name, image] : changes.added) add(name, picture(image));
    packArchive("brikko.dat", files);
}

} // namespace brikko::testing
