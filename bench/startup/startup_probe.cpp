// Start-up probe: starts the game in a fresh folder holding the built brikko.dat, measures the
// time until its window has painted for the first time and its peak resident memory a few
// seconds later, and does the same for an empty Qt window of the same size as the floor.
//   startup_probe [RUNS]   (the platform is offscreen unless QT_QPA_PLATFORM says otherwise)

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSettleSeconds = 3;
constexpr int kPaintTimeoutMs = 20000;

struct Sample {
    double paintMs = -1;
    long peakKiB = -1;
};

long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs `program` in `folder` until it reports its first paint, lets it settle, reads its peak
// memory and ends it.
Sample measure(const std::string& program, const fs::path& folder) {
    int out[2];
    if (pipe(out) != 0) return {};
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The milestone comes through the program's logging category, on standard error.
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("QT_LOGGING_RULES", "brikko.startup.info=true", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Sample sample;
    std::string seen;
    pollfd reader{out[0], POLLIN, 0};
    while (seen.find("first paint") == std::string::npos) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (waited > kPaintTimeoutMs || poll(&reader, 1, int(kPaintTimeoutMs - waited)) <= 0) break;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, std::size_t(got));
        if (seen.find("first paint") != std::string::npos)
            sample.paintMs =
                std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    if (sample.paintMs >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
        sample.peakKiB = peakResidentKiB(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    return sample;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double paintMs;
    double peakMiB;
};

Figures run(const char* label, const std::string& program, const fs::path& folder, int runs) {
    std::vector<double> paints, peaks;
    for (int i = 0; i < runs; ++i) {
        const Sample s = measure(program, folder);
        if (s.paintMs < 0) {
            std::printf("%-13s run %d: no first paint reported\n", label, i + 1);
            continue;
        }
        paints.push_back(s.paintMs);
        peaks.push_back(double(s.peakKiB) / 1024.0);
    }
    const Figures f{median(paints), median(peaks)};
    std::printf("%-13s first paint %8.1f ms   peak RSS %7.1f MiB   (median of %zu)\n", label,
                f.paintMs, f.peakMiB, paints.size());
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string pattern = (fs::temp_directory_path() / "brikko-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    fs::copy_file(BRIKKO_DAT_PATH, folder / "brikko.dat");

    std::printf("platform: %s, %d runs each, memory read %d s after the first paint\n",
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", runs,
                kSettleSeconds);
    const Figures floor = run("empty window", EMPTY_WINDOW_PATH, folder, runs);
    const Figures game = run("brikko", BRIKKO_PROGRAM_PATH, folder, runs);
    fs::remove_all(folder);
    if (floor.paintMs <= 0 || game.paintMs <= 0) return 1;

    const double ratio = game.paintMs / floor.paintMs;
    const double extra = game.peakMiB - floor.peakMiB;
    std::printf("start-up %.2f x the empty window's (goal 1.5 x): %s\n", ratio,
                ratio <= 1.5 ? "met" : "missed");
    std::printf("memory +%.1f MiB over the empty window's (goal +20 MiB): %s\n", extra,
                extra <= 20 ? "met" : "missed");
    return 0;
}
