// The folder lock's cost at start-up: taking the game's lock (an flock on a file made with
// O_EXCL, its record written without waiting for the disk), against Qt's QLockFile (which
// writes its file and syncs it to the disk), each taken, recorded and let go in a fresh folder.
// The two take turns; the figures are medians.
//   lock_probe [--runs N] [--folder PARENT]
// PARENT (the temporary folder unless given) should lie on the disk the game's folder would.

#include <QLockFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder_lock.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    int runs = 51;
    fs::path parent = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--folder" && i + 1 < argc) {
            parent = argv[++i];
        } else {
            std::fprintf(stderr, "usage: lock_probe [--runs N] [--folder PARENT]\n");
            return 2;
        }
    }
    std::string pattern = (parent / "brikko-lock-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "lock_probe: no folder in %s\n", parent.c_str());
        return 1;
    }
    const fs::path folder = pattern;
    std::vector<double> ours, qt;
    for (int i = 0; i < runs; ++i) {
        {
            const auto start = Clock::now();
            brikko::FolderLock lock(folder.string());
            if (lock.tryTake() != brikko::FolderLock::Outcome::Taken) {
                std::fprintf(stderr, "lock_probe: the game's lock not taken: %s\n",
                             lock.reason().c_str());
                return 1;
            }
            lock.publish("brikko-probe-0123456789abcdef");
            ours.push_back(msSince(start));
            lock.release();
        }
        {
            const auto start = Clock::now();
            QLockFile lock(QString::fromStdString((folder / "qt.lock").string()));
            if (!lock.tryLock(0)) {
                std::fprintf(stderr, "lock_probe: QLockFile not taken\n");
                return 1;
            }
            qt.push_back(msSince(start));
            lock.unlock();
        }
    }
    fs::remove_all(folder);
    std::printf("taking the folder's lock in %s, median of %d interleaved runs:\n", parent.c_str(),
                runs);
    std::printf("  the game's lock (flock, no sync)  %6.3f ms\n", median(ours));
    std::printf("  QLockFile (written and synced)    %6.3f ms\n", median(qt));
    return 0;
}
