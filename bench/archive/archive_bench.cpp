// ExpandFile of a 16 MiB entry against a plain read/write copy of the same bytes with the same
// 57344-byte buffer, both in one fresh temporary folder, so the only difference is the
// extraction's own work (the directory walk, the checks, the block split).

#include "archive/archive.h"
#include "archive/archive_entry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace brikko;

// Has to stay a multiple of the 1 MiB chunk in writeArchive, whose loop writes whole chunks only,
// and within 32 bits, since the directory record takes it as an int32.
constexpr std::int64_t kEntryBytes = 16 << 20;
constexpr std::int32_t kMainBytes = 64;
// Two records and the terminator, then Main.bmp's bytes: where the big entry's data begins.
constexpr std::int64_t kBigDataStart = 3 * std::int64_t(kArchiveEntryBytes) + kMainBytes;

class QuietHost : public ArchiveHost {
public:
    // Throwing means control does not return to the archive code that met the error.
    void dataFileError() override { throw std::runtime_error("bad archive"); }
};

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// write may take fewer bytes than it was offered, so the rest is offered again until none is left.
// A count of zero writes nothing.
void writeAll(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        // Tested before the arithmetic: a result of -1 cast to size_t would make count grow
        // instead of shrink.
        check(n > 0, "write failed");
        data += n;
        count -= std::size_t(n);
    }
}

void writeArchive() {
    std::vector<std::uint8_t> head;
    // Offsets count from the end of the directory: Main.bmp at 0, Big.bmp at 64, right behind it.
    // kBigDataStart adds the three records to that same 64, so a change to this list must be made
    // there too.
    for (const ArchiveEntry& entry :
         {ArchiveEntry{"Main.bmp", kMainBytes, 0},
          ArchiveEntry{"Big.bmp", std::int32_t(kEntryBytes), kMainBytes}, ArchiveEntry{}}) {
        const auto record = writeArchiveEntry(entry);
        head.insert(head.end(), record.begin(), record.end());
    }
    head.resize(head.size() + kMainBytes, 0x42);
    const int fd = ::open("brikko.dat", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0, "cannot create brikko.dat");
    writeAll(fd, head.data(), head.size());
    std::vector<std::uint8_t> chunk(1 << 20);
    // x runs on from chunk to chunk, so the chunks differ. Bits 16 to 23 are taken because the low
    // bits of such a generator repeat quickly; the first byte comes out as 198.
    std::uint32_t x = 1;
    for (std::int64_t done = 0; done < kEntryBytes; done += std::int64_t(chunk.size())) {
        for (auto& b : chunk) b = std::uint8_t((x = x * 1103515245u + 12345u) >> 16);
        writeAll(fd, chunk.data(), chunk.size());
    }
    check(::close(fd) == 0, "cannot close brikko.dat");
}

void BM_ExpandFile(benchmark::State& state) {
    QuietHost host;
    Archive archive(host);
    for (auto _ : state) benchmark::DoNotOptimize(archive.ExpandFile("Big.bmp"));
    state.SetBytesProcessed(state.iterations() * kEntryBytes);
}

void BM_PlainCopy(benchmark::State& state) {
    auto buffer = std::make_unique<std::uint8_t[]>(kCopyBlockBytes);
    for (auto _ : state) {
        const int in = ::open("brikko.dat", O_RDONLY);
        // lseek returns the offset it reached, so one comparison covers both a failed and a
        // misplaced seek.
        check(in >= 0 && ::lseek(in, kBigDataStart, SEEK_SET) == kBigDataStart, "cannot read");
        const int out = ::open("PlainCopy.bmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        check(out >= 0, "cannot create the copy");
        // With 57344-byte blocks this makes 292 full reads and a last one of 32768 bytes. A short
        // read only lowers left by what arrived.
        for (std::int64_t left = kEntryBytes; left > 0;) {
            const std::size_t want =
                left < std::int64_t(kCopyBlockBytes) ? std::size_t(left) : kCopyBlockBytes;
            const ssize_t n = ::read(in, buffer.get(), want);
            check(n > 0, "short read");
            writeAll(out, buffer.get(), std::size_t(n));
            left -= n;
        }
        ::close(in);
        check(::close(out) == 0, "cannot close the copy");
    }
    state.SetBytesProcessed(state.iterations() * kEntryBytes);
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "brikko-bench-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    const std::filesystem::path folder = pattern;
    const auto previous = std::filesystem::current_path();
    // The archive and the copies are opened by bare names, so this must come before writeArchive.
    std::filesystem::current_path(folder);

    int status = 0;
    try {
        writeArchive();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "archive_bench: %s\n", e.what());
        status = 1;
    }

    std::error_code ec;
    // Step out of the folder before deleting it. The error_code overloads keep a failed cleanup
    // from throwing or changing the status.
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(folder, ec);
    return status;
}
