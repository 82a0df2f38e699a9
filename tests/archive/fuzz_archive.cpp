// Feeds arbitrary bytes as brikko.dat to ExpandFile. Any outcome but IoError, DataFileError or a
// temporary file no larger than the archive itself is a fault.

#include "archive/archive.h"
#include "platform/io_error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

class QuietHost : public brikko::ArchiveHost {
public:
    void dataFileError() override {}
};

void writeArchive(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("brikko.dat", "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeArchive(data, size);
    QuietHost host;
    brikko::Archive archive(host);
    for (const char* name : {"Main.bmp", "Music.mid", "Boom.wav", "BLOKO0.BMP", "x"}) {
        try {
            const std::string file = archive.ExpandFile(name);
            struct stat st {};
            if (::stat(file.c_str(), &st) != 0 || std::uintmax_t(st.st_size) > size) std::abort();
        } catch (const brikko::IoError&) {
        } catch (const brikko::DataFileError&) {
        }
    }
    return 0;
}
