/*
 * Checks the message text of I/O errors, built either from an errno value plus the direction of
 * the transfer or straight from a fault with an optional code.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <gtest/gtest.h>

using brikko::IoError;
using brikko::IoFault;

TEST(IoError, CarriesThePlatformTextForEachCause) {
    struct Case {
        int err;
        // Matters for EIO, which gives the write text when true and the read text when false.
        bool writing;
        const char* text;
    } cases[] = {
        {ENOENT, false, "File not found"},      {EACCES, false, "File access denied"},
        {EROFS, true, "File access denied"},    {ENOSPC, true, "Disk full"},
        {EIO, true, "Disk write error"},        {EIO, false, "Disk read error"},
        {EMFILE, false, "Too many open files"}, {ENOTDIR, false, "Path not found"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(IoError::fromErrno(c.err, c.writing).what(), c.text) << c.err;
    }
    EXPECT_STREQ(IoError(IoFault::ReadBeyondEnd).what(), "Read beyond end of file");
    EXPECT_STREQ(IoError(IoFault::Other, 21).what(), "I/O error 21");
}
