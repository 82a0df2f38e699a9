// Start-up probe: starts the game in a fresh folder holding the built brikko.dat, measures the
// time from exec until its window has painted for the first time and its peak resident memory a
// few seconds later, and does the same for an empty Qt window of the same size as the floor. The
// programs take turns run by run, so a busy machine slows them alike, and the figures are
// medians. It measures on the offscreen platform and on a virtual X server (Xvfb) with a window
// manager (openbox), each when it can.
//   startup_probe [--runs N] [--platform offscreen|x|both] [--settle SECONDS]
//                 [--also LABEL=PROGRAM]... [--milestones]
// --also adds another build of the game to the same run, to compare a change with the program
// before it. --milestones also prints, for each build of the game, the median time after exec
// at which it logged each of its start-up steps. The floor is measured twice: the empty window,
// and the same window drawing one number in the panels' face (what any window showing text
// pays for fontconfig and its fonts).

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPaintTimeoutMs = 20000;
constexpr double kTimeGoal = 1.2;  // times the empty window's first paint
constexpr double kMemoryGoal = 20; // MiB over the empty window's peak

struct Program {
    std::string label;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<double> paintMs;
    std::vector<double> peakMiB;
    std::vector<std::string> stepOrder;               // as first seen
    std::map<std::string, std::vector<double>> steps; // ms after exec, one per run
};

struct Sample {
    double paintMs = -1;
    double peakMiB = -1;
    std::vector<std::pair<std::string, double>> steps;
};

double peakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

void quiet() {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
}

// Runs `program` in `folder` until it reports its first paint, lets it settle, reads its peak
// memory and ends it.
Sample measure(const Program& program, const fs::path& folder, const std::string& platform,
               int settleMs, bool milestones) {
    int out[2];
    if (pipe(out) != 0) return {};
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        quiet();
        // The milestone comes through the program's logging category, on standard error; older
        // builds printed it on standard output.
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("QT_LOGGING_RULES",
               milestones ? "brikko.startup.debug=true;brikko.startup.info=true"
                          : "brikko.startup.info=true",
               1);
        setenv("BRIKKO_REPORT_FIRST_PAINT", "1", 1);
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::vector<char*> argv{const_cast<char*>(program.path.c_str())};
        for (const std::string& a : program.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.path.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    Sample sample;
    std::string seen;
    pollfd reader{out[0], POLLIN, 0};
    while (sample.paintMs < 0) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (waited > kPaintTimeoutMs || poll(&reader, 1, int(kPaintTimeoutMs - waited)) <= 0) break;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        const double now =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        seen.append(buffer, std::size_t(got));
        // Whole lines only: "brikko.startup: step NAME" or "... first paint".
        for (std::size_t end; (end = seen.find('\n')) != std::string::npos;
             seen.erase(0, end + 1)) {
            const std::string line = seen.substr(0, end);
            const std::size_t step = line.find("brikko.startup: step ");
            if (step != std::string::npos) sample.steps.emplace_back(line.substr(step + 21), now);
            if (line.find("first paint") != std::string::npos) sample.paintMs = now;
        }
    }
    if (sample.paintMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample.peakMiB = peakResidentMiB(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    return sample;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A virtual X server with a window manager, for as long as the object lives.
class XServer {
public:
    static std::optional<XServer> start() {
        XServer x;
        int ready[2];
        if (pipe(ready) != 0) return std::nullopt;
        x.server_ = fork();
        if (x.server_ == 0) {
            close(ready[0]);
            quiet();
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd reader{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&reader, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) return std::nullopt;
        x.display_ = ":" + number;
        setenv("DISPLAY", x.display_.c_str(), 1);
        x.manager_ = fork();
        if (x.manager_ == 0) {
            quiet();
            execlp("openbox", "openbox", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The window manager needs a moment to take over the screen.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        int status = 0;
        if (waitpid(x.manager_, &status, WNOHANG) != 0) {
            x.manager_ = 0;
            return std::nullopt;
        }
        return x;
    }

    XServer(XServer&& other) noexcept
        : server_(std::exchange(other.server_, 0)), manager_(std::exchange(other.manager_, 0)),
          display_(std::move(other.display_)) {}
    XServer& operator=(XServer&&) = delete;
    ~XServer() {
        for (pid_t pid : {manager_, server_}) {
            if (pid <= 0) continue;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    const std::string& display() const { return display_; }

private:
    XServer() = default;
    pid_t server_ = 0;
    pid_t manager_ = 0;
    std::string display_;
};

// Runs every program `runs` times, taking turns, after one unmeasured run each that warms the
// file cache. Returns false when the floor or the game never painted.
bool measurePlatform(const std::string& platform, const std::string& title,
                     std::vector<Program> programs, const fs::path& folder, int runs, int settleMs,
                     bool milestones) {
    for (Program& p : programs) measure(p, folder, platform, 0, milestones);
    for (int i = 0; i < runs; ++i) {
        for (Program& p : programs) {
            const Sample s = measure(p, folder, platform, settleMs, milestones);
            if (s.paintMs < 0) {
                std::printf("  %-14s run %d: no first paint reported\n", p.label.c_str(), i + 1);
                continue;
            }
            p.paintMs.push_back(s.paintMs);
            p.peakMiB.push_back(s.peakMiB);
            for (const auto& [name, ms] : s.steps) {
                if (!p.steps.count(name)) p.stepOrder.push_back(name);
                p.steps[name].push_back(ms);
            }
        }
    }
    std::printf("%s, median of %d interleaved runs:\n", title.c_str(), runs);
    const double floorMs = median(programs[0].paintMs);
    const double floorMiB = median(programs[0].peakMiB);
    for (const Program& p : programs) {
        const double ms = median(p.paintMs);
        const double mib = median(p.peakMiB);
        std::printf("  %-14s first paint %7.1f ms", p.label.c_str(), ms);
        if (&p != &programs[0] && floorMs > 0 && ms > 0)
            std::printf(" = %4.2f x", ms / floorMs);
        else
            std::printf("         ");
        std::printf("   peak RSS %6.1f MiB", mib);
        if (&p != &programs[0] && floorMiB > 0 && mib > 0)
            std::printf(" = %+5.1f MiB", mib - floorMiB);
        std::printf("\n");
    }
    const double textMs = median(programs[1].paintMs);
    for (std::size_t i = 2; i < programs.size() && textMs > 0; ++i) {
        const double ms = median(programs[i].paintMs);
        if (ms > 0)
            std::printf("  %-14s %4.2f x the text window's\n", programs[i].label.c_str(),
                        ms / textMs);
    }
    if (milestones) {
        for (std::size_t i = 2; i < programs.size(); ++i) {
            const Program& p = programs[i];
            if (p.stepOrder.empty()) continue;
            std::printf("  %s, steps (median ms after exec):\n", p.label.c_str());
            for (const std::string& name : p.stepOrder)
                std::printf("    %7.1f  %s (%zu runs)\n", median(p.steps.at(name)), name.c_str(),
                            p.steps.at(name).size());
        }
    }
    const double gameMs = median(programs[2].paintMs);
    const double gameMiB = median(programs[2].peakMiB);
    if (floorMs <= 0 || gameMs <= 0) return false;
    const double ratio = gameMs / floorMs;
    std::printf("  start-up %.2f x the empty window's (goal %.1f x): %s\n", ratio, kTimeGoal,
                ratio <= kTimeGoal ? "met" : "missed");
    std::printf("  memory %+.1f MiB over the empty window's (goal +%.0f MiB): %s\n",
                gameMiB - floorMiB, kMemoryGoal,
                gameMiB - floorMiB <= kMemoryGoal ? "met" : "missed");
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: startup_probe [--runs N] [--platform offscreen|x|both] "
                         "[--settle SECONDS] [--also LABEL=PROGRAM]... [--milestones]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 11;
    double settleSeconds = 2;
    std::string platforms = "both";
    bool milestones = false;
    std::vector<Program> programs{{"empty window", EMPTY_WINDOW_PATH, {}, {}, {}, {}, {}},
                                  {"text window", EMPTY_WINDOW_PATH, {"--text"}, {}, {}, {}, {}},
                                  {"brikko", BRIKKO_PROGRAM_PATH, {}, {}, {}, {}, {}}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--platform" && hasValue) {
            platforms = argv[++i];
        } else if (arg == "--settle" && hasValue) {
            settleSeconds = std::max(0.0, std::atof(argv[++i]));
        } else if (arg == "--also" && hasValue) {
            const std::string also = argv[++i];
            const std::size_t eq = also.find('=');
            if (eq == std::string::npos) return usage();
            programs.push_back(
                {also.substr(0, eq), fs::absolute(also.substr(eq + 1)), {}, {}, {}, {}, {}});
        } else if (arg == "--milestones") {
            milestones = true;
        } else {
            return usage();
        }
    }
    if (platforms != "offscreen" && platforms != "x" && platforms != "both") return usage();

    std::string pattern = (fs::temp_directory_path() / "brikko-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    fs::copy_file(BRIKKO_DAT_PATH, folder / "brikko.dat");
    const int settleMs = int(settleSeconds * 1000);
    std::printf("exec to first paint; peak memory %.1f s after it; audio driver %s\n",
                settleSeconds,
                std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy");

    bool ok = true;
    if (platforms != "x")
        ok = measurePlatform("offscreen", "offscreen platform", programs, folder, runs, settleMs,
                             milestones) &&
             ok;
    if (platforms != "offscreen") {
        if (std::optional<XServer> x = XServer::start()) {
            ok = measurePlatform("xcb", "X server (Xvfb " + x->display() + " + openbox)", programs,
                                 folder, runs, settleMs, milestones) &&
                 ok;
        } else {
            std::printf("X server: not measured (needs Xvfb and openbox)\n");
            ok = platforms == "both" && ok;
        }
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
