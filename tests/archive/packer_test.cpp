/*
 * Checks the packer from both ends: the exact bytes it writes, and what Archive::ExpandFile gives
 * back from an archive it made. Each test, or each row of a table test, creates its own TempDir
 * first and then uses relative names for inputs, output and temporary files. Refusals are checked
 * as a PackError from packArchive and as exit status and stderr text of the command-line program.
 * In both cases the folder is examined afterwards, because a refused run must not leave an output.
 */
#include "archive/archive.h"
#include "archive_bytes.h"
#include "packer/packer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace brikko {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveBytes;
using testing::Bytes;
using testing::pattern;
using testing::readBytes;
using testing::RecordingHost;
using testing::writeBytes;

// Sorted because directory_iterator gives no fixed order, and callers compare whole lists. Only
// the top level is listed, so changes inside a subfolder go unnoticed.
std::vector<std::string> folderContents() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Packer, WritesTheDirectoryThenTheDataInTheOrderGiven) {
    testing::TempDir dir;
    fs::create_directory("in");
    writeBytes("in/Main.bmp", {'a', 'b', 'c'});
    writeBytes("in/B.wav", {'x', 'y'});
    packArchive("out.dat", {"in/Main.bmp", "in/B.wav"});

    // Offsets count from the start of the data area, so B.wav begins at 3, right after the three
    // bytes of Main.bmp. The "in/" part of the paths is not stored.
    const Bytes expected = ArchiveBytes()
                               .record("Main.bmp", 3, 0)
                               .record("B.wav", 2, 3)
                               .terminator()
                               .data({'a', 'b', 'c', 'x', 'y'})
                               .bytes();
    EXPECT_EQ(readBytes("out.dat"), expected);
    // An exact list, so a working file left beside the output also fails the test.
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"in", "out.dat"}));
}

TEST(Packer, PackedStartUpEntriesReadBackThroughExpandFile) {
    testing::TempDir dir;
    // The entries and the temporary files of a normal start, in the order of the calls.
    std::vector<std::pair<std::string, std::string>> startUp = {
        {"Main.bmp", "BriImage.bmp"},   {"Music.mid", "BriMusic.mid"},
        {"Boom.wav", "BriSound0.wav"},  {"Down.wav", "BriSound1.wav"},
        {"Table.wav", "BriSound2.wav"}, {"Cong.wav", "BriSound3.wav"},
        {"Line.wav", "BriSound4.wav"}};
    for (int i = 0; i < 8; ++i)
        startUp.push_back({"BLOKO" + std::to_string(i) + ".BMP", "BriImage.bmp"});
    for (const char* name : {"Brikko.bmp", "TOP10.bmp", "Pause.bmp", "Deact.bmp", "rus.bmp"})
        startUp.push_back({name, "BriImage.bmp"});

    fs::create_directory("assets");
    std::vector<std::string> files;
    std::map<std::string, Bytes> contents;
    unsigned seed = 1;
    for (const auto& [entry, temp] : startUp) {
        // The sizes grow unevenly, 1007 bytes for seed 1 and 2028 for seed 2, so no two entries
        // are alike in length and a mixed-up size or offset shows.
        contents[entry] = pattern(1000 * seed + 7 * seed * seed, seed);
        ++seed;
        files.push_back("assets/" + entry);
        writeBytes(files.back(), contents[entry]);
    }
    // Three whole copy blocks and 17 bytes more, so copying has to repeat and then end on a
    // partial block. The file is rewritten before packing, which reads it from disk.
    contents["Music.mid"] = pattern(kCopyBlockBytes * 3 + 17, 99);
    writeBytes("assets/Music.mid", contents["Music.mid"]);
    packArchive("brikko.dat", files);

    RecordingHost host;
    Archive archive(host);
    // The pictures share one temporary name, so each must be compared before the next call
    // replaces it; after the loop only rus.bmp would be left there.
    for (const auto& [entry, temp] : startUp) {
        EXPECT_EQ(archive.ExpandFile(entry), temp) << entry;
        EXPECT_EQ(readBytes(temp), contents[entry]) << entry; // each picture is read at once
    }
    // The sounds and the music stay on disk for the players.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(readBytes("BriSound" + std::to_string(i) + ".wav"),
                  contents[startUp[2 + i].first]);
    EXPECT_EQ(readBytes("BriMusic.mid"), contents["Music.mid"]);
    EXPECT_EQ(host.calls, 0);
}

TEST(Packer, AcceptsNamesOfFifteenBytes) {
    testing::TempDir dir;
    writeBytes("MAIN.BMP", {1});
    // Eleven letters and ".wav" make exactly 15 bytes, the longest name allowed. Asking for it in
    // upper case below also shows that the lookup ignores case.
    writeBytes("abcdefghijk.wav", {2, 3});
    packArchive("brikko.dat", {"MAIN.BMP", "abcdefghijk.wav"});
    RecordingHost host;
    Archive archive(host);
    EXPECT_EQ(readBytes(archive.ExpandFile("ABCDEFGHIJK.WAV")), (Bytes{2, 3}));
}

TEST(Packer, RefusesBadInputAndLeavesNoOutput) {
    const struct {
        const char* what;
        std::vector<std::string> files;
        const char* message; // a part of the message
    } cases[] = {
        {"first not main.bmp", {"Boom.wav", "Main.bmp"}, "main.bmp"},
        {"no files", {}, "no files"},
        {"name too long", {"Main.bmp", "abcdefghijkl.wav"}, "longer than 15"},
        {"same name", {"Main.bmp", "Boom.wav", "sub/BOOM.wav"}, "same name"},
        {"empty file", {"Main.bmp", "Empty.wav"}, "empty"},
        {"missing file", {"Main.bmp", "Missing.wav"}, "Missing.wav"},
        {"folder", {"Main.bmp", "sub"}, "not a regular file"},
        {"too large", {"Main.bmp", "Big1.wav", "Big2.wav"}, "too much"},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        fs::create_directory("sub");
        for (const char* name : {"Main.bmp", "Boom.wav", "sub/BOOM.wav", "abcdefghijkl.wav"})
            writeBytes(name, {1, 2});
        writeBytes("Empty.wav", {});
        // Sparse files: their sizes add up to more than 32-bit offsets can reach.
        for (const char* name : {"Big1.wav", "Big2.wav"}) {
            writeBytes(name, {});
            // The shift binds tighter than the bar, so each file has 1073741825 bytes. Either fits
            // alone, but both with the two bytes of Main.bmp make 2147483652, beyond the signed
            // 32-bit maximum of 2147483647.
            fs::resize_file(name, std::uintmax_t(1) << 30 | 1);
        }
        // Taken after all inputs exist, so any difference later comes from packArchive.
        const auto before = folderContents();
        try {
            packArchive("out.dat", c.files);
            ADD_FAILURE() << c.what << ": packed";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
        EXPECT_EQ(folderContents(), before) << c.what;
    }
}

TEST(Packer, CommandLineReportsRefusalOnStderr) {
    const struct {
        std::string args;
        int status;
        const char* stderrPart;
        bool output;
    } cases[] = {
        {"out.dat Boom.wav Main.bmp", 1, "the first entry must be \"main.bmp\"", false},
        {"out.dat", 1, "usage: brikko-pack OUTPUT FILE...", false},
        {"out.dat Main.bmp Boom.wav", 0, "", true},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        writeBytes("Main.bmp", {1, 2});
        writeBytes("Boom.wav", {3});
        // The quotes keep a program path with spaces in one piece; the arguments stay unquoted so
        // that the shell splits them.
        const std::string command =
            std::string("'") + BRIKKO_PACK_PATH + "' " + c.args + " 2>err.txt";
        const int result = std::system(command.c_str());
        // system returns a wait status, and WEXITSTATUS means something only after a normal exit.
        ASSERT_TRUE(WIFEXITED(result)) << c.args;
        EXPECT_EQ(WEXITSTATUS(result), c.status) << c.args;
        std::ifstream err("err.txt");
        std::stringstream text;
        text << err.rdbuf();
        EXPECT_NE(text.str().find(c.stderrPart), std::string::npos) << c.args << ": " << text.str();
        // Searching for an empty string succeeds in any text, so the row that expects silence
        // needs this check of its own.
        if (!*c.stderrPart) {
            EXPECT_EQ(text.str(), "") << c.args;
        }
        EXPECT_EQ(fs::exists("out.dat"), c.output) << c.args;
    }
}

} // namespace
} // namespace brikko
