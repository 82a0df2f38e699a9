/*
 * Checks the settings record in brikko.bri: its defaults, its exact layout of 532 bytes, and what
 * a read gives when the file is longer, shorter, missing or unreadable. Tests that touch the disk
 * make a TempDir first, because the file names they use are relative. Some go through the write
 * and read functions, others lay down raw bytes so that the reader is tested apart from the
 * writer.
 */
#include "shell/settings_file.h"

#include "file_permissions.h"
#include "temp_dir.h"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace brikko {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

TEST(Settings, DefaultsBeforeAnyFileIsRead) {
    const WindowSettings s;
    EXPECT_TRUE(s.EffectsOn);
    EXPECT_TRUE(s.MusicOn);
    EXPECT_FALSE(s.BossEnabled);
    EXPECT_EQ(s.BossTitle, "MS Word - for example...");
    EXPECT_EQ(s.BossIcon, "Not assigned. MSWORD.ICO - for example...");
}

TEST(Settings, WritesTheRecordByteByByteAndReadsItBack) {
    TempDir dir;
    WindowSettings s;
    s.WindowTop = -20;
    s.WindowLeft = 0x0102;
    s.MusicOn = false;
    s.BossTitle = "Sheet\xE9";
    s.BossIcon = "";
    s.BossEnabled = true;
    writeSettingsFile(s);

    // The layout in bytes: top at 0, left at 4, effects at 8, music at 12, the two texts from 16
    // to 527 with a length byte before each, boss flag at 528.
    std::vector<unsigned char> expected(532, 0);
    // Numbers are stored low byte first: -20 is 0xFFFFFFEC, so EC comes first, and 0x0102 becomes
    // 02 01 00 00.
    expected[0] = 0xEC, expected[1] = 0xFF, expected[2] = 0xFF, expected[3] = 0xFF;
    expected[4] = 0x02, expected[5] = 0x01;
    std::fill_n(expected.begin() + 8, 4, 0xFF); // effects on as -1; music off stays 0
    // The length byte counts "Sheet" and the single byte 0xE9, which is stored without conversion.
    expected[16] = 6;
    std::copy_n("Sheet\xE9", 6, expected.begin() + 17);
    std::fill_n(expected.begin() + 528, 4, 0xFF);
    const auto bytes = readBytes("brikko.bri");
    EXPECT_EQ(bytes, expected);

    EXPECT_EQ(readSettingsFile(), s);
    writeSettingsFile(*readSettingsFile());
    EXPECT_EQ(readBytes("brikko.bri"), bytes);
}

TEST(Settings, TextsAreCutTo255Bytes) {
    TempDir dir;
    WindowSettings s;
    s.BossTitle = std::string(300, 't');
    // The shortest text that must be cut: 256 does not fit into one length byte and would wrap to
    // 0.
    s.BossIcon = std::string(256, 'i');
    writeSettingsFile(s);
    const auto read = readSettingsFile();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->BossTitle, std::string(255, 't'));
    EXPECT_EQ(read->BossIcon, std::string(255, 'i'));
}

TEST(Settings, NonZeroFlagsAreOn) {
    TempDir dir;
    std::vector<unsigned char> bytes(532, 0);
    // Each flag takes four bytes, and a bit in any of them counts: 8 is the first byte of effects,
    // 15 the last of music (12 to 15), 530 the third of the boss flag (528 to 531).
    bytes[8] = 1;     // effects
    bytes[15] = 0x80; // music
    bytes[530] = 2;   // boss
    writeBytes("brikko.bri", bytes);
    const auto s = readSettingsFile();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->EffectsOn);
    EXPECT_TRUE(s->MusicOn);
    EXPECT_TRUE(s->BossEnabled);
    EXPECT_EQ(s->BossTitle, "");
}

TEST(Settings, ALongerFileIsReadFromItsFirstRecordAndRewrittenWhole) {
    TempDir dir;
    WindowSettings s;
    s.WindowTop = 77;
    auto bytes = encodeSettings(s);
    bytes.resize(600, 0x5A);
    writeBytes("brikko.bri", bytes);
    const auto read = readSettingsFile();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, s);
    writeSettingsFile(*read);
    EXPECT_EQ(readBytes("brikko.bri").size(), 532u);
}

TEST(Settings, MissingShortOrUnreadableFilesGiveNoSettings) {
    TempDir dir;
    EXPECT_FALSE(readSettingsFile());
    writeBytes("brikko.bri", std::vector<unsigned char>(100, 0xFF));
    EXPECT_FALSE(readSettingsFile());
    // One byte short of a record is already too short; no part of it is used.
    writeBytes("brikko.bri", std::vector<unsigned char>(531, 0xFF));
    EXPECT_FALSE(readSettingsFile());
    std::filesystem::create_directory("folder.bri");
    EXPECT_FALSE(readSettingsFile("folder.bri"));
}

// Something the player has under the name that cannot be read is not the game's to replace;
// a file cut short is only damaged, and the next exit repairs it.
TEST(Settings, SaysWhetherAFileThatGaveNoSettingsIsThereUnread) {
    const struct {
        const char* what;
        void (*make)();
        bool unreadable;
    } cases[] = {
        {"missing", [] {}, false},
        {"cut short", [] { writeBytes("brikko.bri", std::vector<unsigned char>(531, 1)); }, false},
        {"no permission",
         [] {
             writeBytes("brikko.bri", std::vector<unsigned char>(532, 1));
             ::chmod("brikko.bri", 0);
         },
         true},
        {"folder", [] { std::filesystem::create_directory("brikko.bri"); }, true},
        {"FIFO", [] { ::mkfifo("brikko.bri", 0644); }, true},
        {"link to a drive not mounted",
         [] { std::filesystem::create_symlink("/media/none/brikko.bri", "brikko.bri"); }, true},
    };
    // Mode bits do not stop root from reading, so the "no permission" case means something only
    // where permissions really apply.
    testing::PermissionsApply permissions;
    ASSERT_TRUE(permissions.ok());
    for (const auto& c : cases) {
        // A new folder for each case, since they all make something under the same name.
        TempDir dir;
        c.make();
        // Has to return for the FIFO too, where a plain blocking open for reading would wait for a
        // writer that never comes.
        const SettingsFileContents read = loadSettingsFile();
        EXPECT_FALSE(read.record) << c.what;
        EXPECT_EQ(read.unreadable, c.unreadable) << c.what;
    }
}

} // namespace
} // namespace brikko
