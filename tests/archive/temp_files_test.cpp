#include "archive/temp_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <unistd.h>

namespace brikko {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

const char* const kStartUpFiles[] = {"BriImage.bmp",  "BriSound0.wav", "BriSound1.wav",
                                     "BriSound2.wav", "BriSound3.wav", "BriSound4.wav",
                                     "BriMusic.mid"};

// Makes the file the way an extraction does.
void make(const std::string& name) {
    UniqueFd fd = createTempFile(name);
    ASSERT_EQ(::write(fd.get(), "x", 1), 1);
}

TEST(deleteTempFiles, DeletesThePictureThenClosesThePlayersThenDeletesTheRest) {
    testing::TempDir dir;
    for (const char* name : kStartUpFiles) make(name);
    make("BriSound5.wav");
    writeBytes("brikko.dat", {1});

    int closes = 0;
    deleteTempFiles([&] {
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

TEST(deleteTempFiles, IgnoresEveryFailure) {
    testing::TempDir dir;
    // The picture is gone already, one sound became a folder that cannot be deleted and the
    // players fail to close.
    make("BriImage.bmp");
    fs::remove("BriImage.bmp");
    make("BriSound1.wav");
    fs::remove("BriSound1.wav");
    fs::create_directories("BriSound1.wav/inside");
    make("BriSound3.wav");
    make("BriMusic.mid");

    bool closed = false;
    EXPECT_NO_THROW(deleteTempFiles([&] {
        closed = true;
        throw std::runtime_error("MMSYSTEM error");
    }));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(fs::exists("BriSound1.wav/inside"));
    EXPECT_FALSE(fs::exists("BriSound3.wav"));
    EXPECT_FALSE(fs::exists("BriMusic.mid"));
}

TEST(deleteTempFiles, LeavesEveryFileThisRunDidNotMake) {
    testing::TempDir dir;
    // The player's own files under those names, and ones another copy of the game made in
    // place of ours after we made them.
    for (const char* name : kStartUpFiles) writeBytes(name, {7});
    make("BriSound2.wav");
    make("BriMusic.mid");
    fs::remove("BriMusic.mid");
    writeBytes("BriMusic.mid", {8});

    deleteTempFiles({});

    for (const char* name : kStartUpFiles)
        EXPECT_EQ(fs::exists(name), std::string_view(name) != "BriSound2.wav") << name;
    EXPECT_EQ(readBytes("BriImage.bmp"), (std::vector<unsigned char>{7}));
    EXPECT_EQ(readBytes("BriMusic.mid"), (std::vector<unsigned char>{8}));
}

TEST(deleteTempFiles, AFileOfTheSameNameInAnotherFolderIsNotOurs) {
    testing::TempDir first;
    make("BriImage.bmp");
    {
        testing::TempDir second;
        writeBytes("BriImage.bmp", {7});
        deleteTempFiles({});
        EXPECT_TRUE(fs::exists("BriImage.bmp"));
    }
}

} // namespace
} // namespace brikko
