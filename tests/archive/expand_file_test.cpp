/*
 * Writes small archives to brikko.dat, runs ExpandFile on them and checks the temporary file, its
 * name and the fault raised. An archive is a directory of 24-byte records closed by an empty one,
 * then the data area. The sound number is taken first, then the first record must be Main.bmp, and
 * only then is the entry looked up and copied. Damaged contents go to the host and throw
 * DataFileError; file trouble throws IoError and leaves the host alone. The sound number lives in
 * the Archive and runs on between calls, so call order decides the sound files' names.
 */
#include "archive/archive.h"
#include "archive_bytes.h"
#include "platform/io_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brikko {
namespace {

using testing::ArchiveBytes;
using testing::Bytes;
using testing::pattern;
using testing::readBytes;
using testing::RecordingHost;
using testing::validArchive;
using testing::writeBytes;

namespace fs = std::filesystem;

// The temporary files and the archive go by relative names, so each test depends on what the
// current directory holds.
class ExpandFileTest : public ::testing::Test {
protected:
    // The name is fixed because ExpandFile takes no path and opens brikko.dat itself.
    void writeArchive(const Bytes& bytes) { writeBytes("brikko.dat", bytes); }

    testing::TempDir dir;
    // Declared before archive, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    RecordingHost host;
    Archive archive{host};
};

TEST_F(ExpandFileTest, TempFileIsChosenByTheLastThreeCharacters) {
    // Main.bmp is there only to satisfy the check of the first record. None of the names asked for
    // below is in the archive, and each still gets its file.
    writeArchive(validArchive({{"Main.bmp", pattern(10)}}));
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Pic.bmp", "BriImage.bmp"},   {"pic.Bmp", "BriImage.bmp"},
        {"PIC.BMP", "BriImage.bmp"},   {"nodotbmp", "BriImage.bmp"},
        {"Music.mid", "BriMusic.mid"}, {"MUSIC.MID", "BriMusic.mid"},
        {"Song.rmi", "BriSound0.wav"}, {"Boom.wav", "BriSound1.wav"},
        {"bmp.wav", "BriSound2.wav"},  {"Pic.bmp ", "BriSound3.wav"},
        {"mp", "BriSound4.wav"},       {"Music.midi", "BriSound5.wav"},
    };
    // The rows depend on their order, since each name that is neither bmp nor mid takes the next
    // sound number. "Pic.bmp " ends in "mp " and "Music.midi" in "idi", so both count as sounds,
    // as does "mp", which is too short to match.
    for (const auto& c : cases) {
        EXPECT_EQ(archive.ExpandFile(c.name), c.file) << c.name;
        EXPECT_TRUE(fs::exists(c.file)) << c.name;
    }
    // Six of the twelve names were sounds and took 0 to 5, so 6 is the next number; the pictures
    // and the music took none.
    EXPECT_EQ(archive.SoundNo(), 6);
}

TEST_F(ExpandFileTest, NamesMatchWithOnlyAsciiLettersFolded) {
    const Bytes boom = pattern(7, 2), upper = pattern(9, 3);
    writeArchive(
        validArchive({{"MAIN.BMP", pattern(4)}, {"Boom.wav", boom}, {"\xC4x.wav", upper}}));
    // 0xC4 and 0xE4 differ by 0x20, just as 'A' and 'a' do, so folding that bit in every byte
    // would wrongly make them equal. An empty expected value stands for a name that is not found.
    const struct {
        const char* name;
        Bytes expected;
    } cases[] = {
        {"bOOM.WAV", boom}, {"\xC4X.WAV", upper}, {"\xE4x.wav", {}},
        {"Boom.wav ", {}},  {"Boo.wav", {}},      {"Boom_wav", {}},
    };
    for (const auto& c : cases) {
        const std::string file = archive.ExpandFile(c.name);
        EXPECT_EQ(readBytes(file), c.expected) << c.name;
    }
    // A name that is not found is no damage to the archive, so the host hears nothing.
    EXPECT_EQ(host.calls, 0);
}

TEST_F(ExpandFileTest, ReadsAnArchiveWrittenByteByByte) {
    // Two entries and the terminator with every field spelt out, so the reader is checked
    // against the format itself and not against the writer these tests otherwise use.
    Bytes bytes = {
        8, 'M', 'a', 'i', 'n', '.', 'b', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, // "Main.bmp"
        3, 0,   0,   0,                                                 // size 3
        2, 1,   0,   0,                                                 // offset 258
        8, 'B', 'o', 'o', 'm', '.', 'w', 'a', 'v', 0, 0, 0, 0, 0, 0, 0, // "Boom.wav"
        2, 0,   0,   0,                                                 // size 2
        0, 0,   0,   0,                                                 // offset 0
        0, 0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, // the terminator
        0, 0,   0,   0,                                                 // size 0
        0, 0,   0,   0,                                                 //
    };
    // Three records of 24 bytes: a 16-byte name field that begins with the length, then size and
    // offset of 4 bytes each, low byte first.
    ASSERT_EQ(bytes.size(), 72u);
    // The filler puts splash at 2 + 256 = 258, so the offset needs its second byte (2 + 1 * 256)
    // and a reader that took only the low byte would land in the filler.
    const Bytes boom = {0xB0, 0x0B}, filler(256, 0xEE), splash = {0x11, 0x22, 0x33};
    for (const Bytes* part : {&boom, &filler, &splash})
        bytes.insert(bytes.end(), part->begin(), part->end());
    writeArchive(bytes);
    EXPECT_EQ(readBytes(archive.ExpandFile("Main.bmp")), splash);
    EXPECT_EQ(readBytes(archive.ExpandFile("Boom.wav")), boom);
    EXPECT_EQ(host.calls, 0);
}

TEST_F(ExpandFileTest, DataAreaStartsAfterTheTerminatingRecord) {
    const Bytes data = pattern(40);
    // One record and the terminator make 48 bytes, so the data area begins at 48 here and at 72 in
    // the second archive. The same Archive object reads both, so a directory remembered from the
    // first call would give wrong bytes in the second half.
    writeArchive(ArchiveBytes().record("main.bmp", 5, 0).terminator().data(data).bytes());
    EXPECT_EQ(readBytes(archive.ExpandFile("Main.bmp")), Bytes(data.begin(), data.begin() + 5));

    // Offsets count from the data area (here at 72), whatever order the entries are stored in.
    writeArchive(ArchiveBytes()
                     .record("Main.bmp", 3, 4)
                     .record("Boom.wav", 4, 0)
                     .terminator()
                     .data(data)
                     .bytes());
    // Offset 4 in a data area at 72 means bytes 76 to 78 of the file.
    EXPECT_EQ(readBytes(archive.ExpandFile("Main.bmp")), Bytes(data.begin() + 4, data.begin() + 7));
    EXPECT_EQ(readBytes(archive.ExpandFile("Boom.wav")), Bytes(data.begin(), data.begin() + 4));
}

TEST_F(ExpandFileTest, CopiesEntriesAroundTheBlockSize) {
    // The sizes cover a lone short block, exact multiples that leave no remainder, and a last
    // block of a single byte.
    for (std::size_t size : {std::size_t(1), kCopyBlockBytes - 1, kCopyBlockBytes,
                             kCopyBlockBytes + 1, 2 * kCopyBlockBytes, 2 * kCopyBlockBytes + 1}) {
        const Bytes entry = pattern(size, unsigned(size));
        // Another entry follows, so copying a byte too many would show in the file.
        writeArchive(validArchive({{"Main.bmp", entry}, {"Next.wav", pattern(kCopyBlockBytes)}}));
        EXPECT_EQ(readBytes(archive.ExpandFile("Main.bmp")), entry) << size;
    }
}

TEST_F(ExpandFileTest, ALongDirectoryIsReadToItsEnd) {
    // 700 records fill several of the reader's blocks, with records lying across their ends.
    std::vector<std::pair<std::string, Bytes>> entries{{"Main.bmp", pattern(5, 1)}};
    // The seed changes with i, so neighbouring entries of the same three-byte size can be told
    // apart.
    for (int i = 1; i < 700; ++i)
        entries.push_back({"E" + std::to_string(i) + ".wav", pattern(3, unsigned(i + 1))});
    const Bytes bytes = validArchive(entries);
    writeArchive(bytes);
    // At 24 bytes each, record 170 fills bytes 4080 to 4103 and record 341 bytes 8184 to 8207, so
    // both lie across a multiple of 4096; 171 starts just after such a record, and 0 and 699 are
    // the two ends.
    for (const int i : {0, 170, 171, 341, 699})
        EXPECT_EQ(readBytes(archive.ExpandFile(entries[std::size_t(i)].first)),
                  entries[std::size_t(i)].second)
            << i;

    // Cut inside a record beyond the first block: the end of the file is found there.
    writeArchive(Bytes(bytes.begin(), bytes.begin() + 300 * kArchiveEntryBytes + 7));
    try {
        // Main.bmp is the very first record, yet the call must fail: where the data area begins is
        // known only once the terminator has been found.
        archive.ExpandFile("Main.bmp");
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.fault(), IoFault::ReadBeyondEnd);
    }
}

TEST_F(ExpandFileTest, UnknownNameGivesAnEmptyFileAndUsesASoundNumber) {
    const Bytes boom = pattern(20, 5);
    writeArchive(validArchive({{"Main.bmp", pattern(10)}, {"Boom.wav", boom}}));
    // A longer leftover from before, so that an extraction which kept any of it would show in the
    // size.
    writeBytes("BriImage.bmp", pattern(100));

    EXPECT_EQ(archive.ExpandFile("Missing.bmp"), "BriImage.bmp");
    EXPECT_EQ(fs::file_size("BriImage.bmp"), 0u); // replaced, not appended to
    EXPECT_EQ(archive.ExpandFile("Missing.wav"), "BriSound0.wav");
    EXPECT_EQ(fs::file_size("BriSound0.wav"), 0u);
    // The missing sound used up number 0 although nothing was found for it, so the next one gets
    // 1. The missing picture took no number.
    EXPECT_EQ(archive.ExpandFile("Boom.wav"), "BriSound1.wav");
    EXPECT_EQ(readBytes("BriSound1.wav"), boom);
}

TEST_F(ExpandFileTest, RecordsAfterTheTerminatorAreNeverSeen) {
    const Bytes data = pattern(10);
    const Bytes bytes = ArchiveBytes()
                            .record("Main.bmp", 3, 0)
                            .terminator()
                            .record("Late.wav", 3, 0)
                            .data(data)
                            .bytes();
    writeArchive(bytes);
    // The search stops at the terminator, so Late.wav counts as unknown and gives an empty file,
    // not an error.
    EXPECT_EQ(fs::file_size(archive.ExpandFile("Late.wav")), 0u);
    // The data area begins where the late record sits.
    EXPECT_EQ(readBytes(archive.ExpandFile("Main.bmp")),
              Bytes(bytes.begin() + 48, bytes.begin() + 51));
}

TEST_F(ExpandFileTest, ReadFaultsRaiseIoErrorAndNotTheDataFileMessage) {
    // A single record of 24 bytes with nothing behind it; its first 10 bytes serve as the cut
    // record below.
    const Bytes main = ArchiveBytes().record("Main.bmp", 10, 0).bytes();
    // Record and terminator make 48 bytes; the case below drops the last one, so the terminator's
    // offset field is incomplete.
    const Bytes terminatorCut = ArchiveBytes().record("Main.bmp", 10, 0).terminator().bytes();
    // The last rows have a sound directory and fail only in the data: 10 bytes asked for and 9
    // there, an offset of 1000 with 100 bytes there, and the largest positive size, which is not
    // negative and so must be caught by the end of the file.
    const struct {
        const char* what;
        std::optional<Bytes> archive; // none: no archive file at all
        IoFault fault;
    } cases[] = {
        {"no archive", std::nullopt, IoFault::FileNotFound},
        {"empty archive", Bytes{}, IoFault::ReadBeyondEnd},
        {"first record cut", Bytes(main.begin(), main.begin() + 10), IoFault::ReadBeyondEnd},
        {"no terminator", main, IoFault::ReadBeyondEnd},
        {"terminator cut", Bytes(terminatorCut.begin(), terminatorCut.end() - 1),
         IoFault::ReadBeyondEnd},
        {"data short",
         ArchiveBytes().record("Main.bmp", 10, 0).terminator().data(pattern(9)).bytes(),
         IoFault::ReadBeyondEnd},
        {"offset past the end",
         ArchiveBytes().record("Main.bmp", 10, 1000).terminator().data(pattern(100)).bytes(),
         IoFault::ReadBeyondEnd},
        {"size of 2 GiB",
         ArchiveBytes()
             .record("Main.bmp", std::numeric_limits<std::int32_t>::max(), 0)
             .terminator()
             .data(pattern(kCopyBlockBytes + 10))
             .bytes(),
         IoFault::ReadBeyondEnd},
    };
    for (const auto& c : cases) {
        // Without this the first case would depend on what the directory held before, and later
        // ones on the archive of the previous round.
        fs::remove("brikko.dat");
        if (c.archive) writeArchive(*c.archive);
        try {
            archive.ExpandFile("Main.bmp");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.fault(), c.fault) << c.what;
        }
    }
    EXPECT_EQ(host.calls, 0);
}

TEST_F(ExpandFileTest, TempFileThatCannotBeCreatedRaisesIoError) {
    writeArchive(validArchive({{"Main.bmp", pattern(10)}}));
    // The archive itself is good, so the error can only come from the folder standing where the
    // picture should go.
    fs::create_directory("BriImage.bmp");
    EXPECT_THROW(archive.ExpandFile("Main.bmp"), IoError);
}

// What may stand under a temporary file's name before the extraction, and what it must find
// afterwards: the player's file is never written through, and only a regular file is replaced.
struct TakenName {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture anything and spell out the file
    // names themselves.
    void (*prepare)();
    bool replaced; // the extraction goes on with a new file of ours
};

TEST_F(ExpandFileTest, NeverWritesThroughANameItDidNotMake) {
    const Bytes picture = pattern(300, 5);
    writeArchive(validArchive({{"Main.bmp", picture}}));
    const Bytes players = pattern(20, 9);
    // A hard link is a regular file and is replaced, but the old name must be removed first:
    // truncating it would empty players.txt, which shares its contents. Opening a symbolic link
    // for writing would follow it to its target.
    const TakenName cases[] = {
        {"stale file",
         [] {
             writeBytes("BriImage.bmp", {1, 2, 3});
         },
         true},
        {"hard link to the player's file",
         [] { fs::create_hard_link("players.txt", "BriImage.bmp"); }, true},
        {"link to the player's file", [] { fs::create_symlink("players.txt", "BriImage.bmp"); },
         false},
        {"link to nowhere", [] { fs::create_symlink("elsewhere/new.txt", "BriImage.bmp"); }, false},
        {"folder", [] { fs::create_directory("BriImage.bmp"); }, false},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("BriImage.bmp", 0644), 0); }, false},
    };
    for (const TakenName& c : cases) {
        // remove_all takes away a symbolic link itself and not its target, and also copes with a
        // folder, a FIFO or no file at all.
        fs::remove_all("BriImage.bmp");
        fs::remove_all("elsewhere");
        // The folder must exist, or creating a file through the link to nowhere would fail by
        // itself and the check for an empty folder would prove nothing.
        fs::create_directory("elsewhere");
        writeBytes("players.txt", players);
        c.prepare();
        // A reader on a FIFO, so that writing into it would not wait but show.
        const bool fifo = fs::symlink_status("BriImage.bmp").type() == fs::file_type::fifo;
        // O_NONBLOCK lets the open return at once although nobody has the FIFO open for writing.
        // In the other cases -1 means there is no reader to check or close.
        const int reader = fifo ? ::open("BriImage.bmp", O_RDONLY | O_NONBLOCK) : -1;

        if (c.replaced) {
            EXPECT_EQ(archive.ExpandFile("Main.bmp"), "BriImage.bmp") << c.what;
            EXPECT_EQ(fs::symlink_status("BriImage.bmp").type(), fs::file_type::regular) << c.what;
            EXPECT_EQ(readBytes("BriImage.bmp"), picture) << c.what;
        } else {
            try {
                archive.ExpandFile("Main.bmp");
                ADD_FAILURE() << c.what << ": extracted";
            } catch (const IoError& e) {
                EXPECT_EQ(e.fault(), IoFault::AccessDenied) << c.what;
                EXPECT_STREQ(e.what(), "File access denied") << c.what;
            }
            // symlink_status looks at the name itself; status would follow the link to players.txt
            // and report a regular file.
            EXPECT_NE(fs::symlink_status("BriImage.bmp").type(), fs::file_type::regular) << c.what;
        }
        // Checked in both branches, since a replaced hard link and a refused symbolic link must
        // each leave the player's bytes as they were.
        EXPECT_EQ(readBytes("players.txt"), players) << c.what;
        EXPECT_TRUE(fs::is_empty("elsewhere")) << c.what;
        if (reader >= 0) {
            char byte = 0;
            // read gives 0 when no writer is left and -1 when one is open but has sent nothing, so
            // only a positive result means a byte arrived.
            EXPECT_LE(::read(reader, &byte, 1), 0) << c.what << ": written into";
            ::close(reader);
        }
    }
}

// A start stopped by a file says which: the archive, or the temporary file in the way.
TEST_F(ExpandFileTest, AFaultNamesTheFileItIsAbout) {
    // An ordinary read-only open of a FIFO waits for a writer, so with the first case a reader
    // that opened the archive that way would hang.
    const struct {
        const char* what;
        void (*prepare)();
        const char* file;
    } cases[] = {
        {"a FIFO as the archive", [] { ASSERT_EQ(::mkfifo("brikko.dat", 0644), 0); }, "brikko.dat"},
        {"an archive cut short",
         [] { writeBytes("brikko.dat", ArchiveBytes().record("Main.bmp", 10, 0).bytes()); },
         "brikko.dat"},
        {"a stale link at the sound file",
         [] {
             writeBytes("brikko.dat",
                        validArchive({{"Main.bmp", pattern(4)}, {"Boom.wav", pattern(10)}}));
             // The archive of this case is good and holds Boom.wav, so the fault must name the
             // temporary file.
             fs::create_symlink("gone/BriSound0.wav", "BriSound0.wav");
         },
         "BriSound0.wav"},
    };
    for (const auto& c : cases) {
        testing::TempDir fresh;
        // A new Archive starts its sound number at 0, which makes BriSound0.wav the file in the
        // way in the last case; the fixture's own would have counted on from round to round.
        Archive own(host);
        c.prepare();
        try {
            // In the cut archive the first record is accepted but is not the one wanted, so the
            // search goes on and meets the end of the file.
            own.ExpandFile("Boom.wav");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.file(), c.file) << c.what;
        }
    }
    EXPECT_EQ(host.calls, 0);
}

TEST_F(ExpandFileTest, WrongFirstRecordGoesToTheHostAndExtractsNothing) {
    // A missing last letter, a trailing space and an empty name all fail to match. 0xC1 is 'A'
    // with the top bit set, so a comparison that dropped that bit would accept the last name.
    const char* firstNames[] = {"Boom.wav", "main.bm", "main.bmp ", "", "m\xC1in.bmp"};
    for (const char* first : firstNames) {
        const Bytes bytes = validArchive(
            {{first, pattern(10)}, {"Main.bmp", pattern(10)}, {"Boom.wav", pattern(5)}});
        writeArchive(bytes);
        // Both counters run on through the rounds, so the checks below compare with their values
        // at the start of the round.
        const int before = host.calls;
        const int soundNo = archive.SoundNo();
        EXPECT_THROW(archive.ExpandFile("Boom.wav"), DataFileError) << first;
        // Main.bmp is in the archive as the second record, but that does not help: it has to be
        // the first.
        EXPECT_THROW(archive.ExpandFile("Main.bmp"), DataFileError) << first;
        EXPECT_EQ(host.calls, before + 2) << first;         // checked on every call
        EXPECT_EQ(archive.SoundNo(), soundNo + 1) << first; // the number is used up first
        EXPECT_FALSE(fs::exists("BriImage.bmp")) << first;
        // No file under either name means that the first record is checked before the temporary
        // file is made.
        EXPECT_FALSE(fs::exists("BriSound" + std::to_string(soundNo) + ".wav")) << first;
    }
}

TEST_F(ExpandFileTest, NegativeSizeOrOffsetOfTheEntryAskedForIsADataFileError) {
    // The data area starts at 72, so an offset of -48 points to byte 24, inside the directory.
    // Seeking there would succeed and copy part of a record, so the sign has to be checked and the
    // end of the file cannot be relied on.
    const struct {
        std::int32_t size, offset;
    } cases[] = {{-1, 0}, {std::numeric_limits<std::int32_t>::min(), 0}, {4, -1}, {4, -48}};
    const Bytes data = pattern(8);
    for (const auto& c : cases) {
        writeArchive(ArchiveBytes()
                         .record("Main.bmp", 4, 0)
                         .record("Bad.wav", c.size, c.offset)
                         .terminator()
                         .data(data)
                         .bytes());
        const int before = host.calls;
        EXPECT_THROW(archive.ExpandFile("Bad.wav"), DataFileError) << c.size << " " << c.offset;
        EXPECT_EQ(host.calls, before + 1);
        // A damaged record that is not asked for does not matter.
        EXPECT_EQ(readBytes(archive.ExpandFile("Main.bmp")), Bytes(data.begin(), data.begin() + 4));
    }
}

TEST_F(ExpandFileTest, SoundNumberWrapsAsASignedByte) {
    writeArchive(validArchive({{"Main.bmp", pattern(1)}}));
    // These calls use up 0 to 126, which leaves 127, the largest signed byte, for the next one.
    // x.wav is not in the archive, but an unknown name takes a number as well.
    for (int i = 0; i < 127; ++i) archive.ExpandFile("x.wav");
    EXPECT_EQ(archive.ExpandFile("x.wav"), "BriSound127.wav");
    EXPECT_EQ(archive.ExpandFile("x.wav"), "BriSound-128.wav");
    // The number was moved on past the -128 just used, so this is the one the next sound would
    // get.
    EXPECT_EQ(archive.SoundNo(), -127);
}

} // namespace
} // namespace brikko
