#include "archive/temp_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <stdexcept>

namespace brikko {
namespace {

namespace fs = std::filesystem;
using testing::writeBytes;

const char* const kStartUpFiles[] = {"BriImage.bmp",  "BriSound0.wav", "BriSound1.wav",
                                     "BriSound2.wav", "BriSound3.wav", "BriSound4.wav",
                                     "BriMusic.mid"};

TEST(DeleteTempFiles, DeletesThePictureThenClosesThePlayersThenDeletesTheRest) {
    testing::TempDir dir;
    for (const char* name : kStartUpFiles) writeBytes(name, {1, 2, 3});
    writeBytes("BriSound5.wav", {1});
    writeBytes("brikko.dat", {1});

    int closes = 0;
    DeleteTempFiles([&] {
        ++closes;
        EXPECT_FALSE(fs::exists("BriImage.bmp"));
        for (const char* name : std::span(kStartUpFiles).subspan(1))
            EXPECT_TRUE(fs::exists(name)) << name;
    });

    EXPECT_EQ(closes, 1);
    for (const char* name : kStartUpFiles) EXPECT_FALSE(fs::exists(name)) << name;
    // Only the five names of a normal start are sound files to delete.
    EXPECT_TRUE(fs::exists("BriSound5.wav"));
    EXPECT_TRUE(fs::exists("brikko.dat"));
}

TEST(DeleteTempFiles, IgnoresEveryFailure) {
    testing::TempDir dir;
    // The picture is missing, one sound cannot be deleted and the players fail to close.
    fs::create_directories("BriSound1.wav/inside");
    writeBytes("BriSound3.wav", {1});
    writeBytes("BriMusic.mid", {1});

    bool closed = false;
    EXPECT_NO_THROW(DeleteTempFiles([&] {
        closed = true;
        throw std::runtime_error("MMSYSTEM error");
    }));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(fs::exists("BriSound3.wav"));
    EXPECT_FALSE(fs::exists("BriMusic.mid"));
}

} // namespace
} // namespace brikko
