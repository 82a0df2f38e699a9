// Start-up probe: starts the game in a fresh folder holding the built brikko.dat, measures the
// time from exec until its window has painted for the first time and its peak resident memory a
// few seconds later, and does the same for an empty Qt window of the same size as the floor. The
// programs take turns run by run, so a busy machine slows them alike, and the figures are
// medians. It measures on the offscreen platform and on a virtual X server (Xvfb) with a window
// manager (openbox), each when it can ("both"), and with "all" on a headless Wayland compositor
// (weston) too. On X a watcher grabs the screen through every run (of
// every program alike): it tells when the game's splash picture was on the screen, and when
// anything first changed there.
//   startup_probe [--runs N] [--platform offscreen|x|wayland|both|all] [--settle SECONDS]
//                 [--also LABEL=PROGRAM]... [--also-screen LABEL=PROGRAM]... [--milestones]
// --also adds another build of the game to the same run, to compare a change with the program
// before it. --also-screen adds another program that reports nothing (another falling-block
// game): measured on X only, its first paint is the first change the watcher sees on the screen
// (the window manager's frame around it too). --milestones also prints, for each build of the
// game, the median time after exec at which it logged each of its start-up steps. The floor is
// measured twice: the empty window, and the same window drawing one number in the panels' face
// (what any window showing text pays for fontconfig and its fonts).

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
constexpr double kTimeGoal = 1.2;  // times the text window's first paint
constexpr int kIdleMs = 2000;      // how long a settled program's use of the processor is read
constexpr double kMemoryGoal = 20; // MiB over the empty window's peak

struct Program {
    std::string label;
    std::string path;
    std::vector<std::string> arguments;
    bool onScreenOnly = false; // reports no first paint: the watcher's first change counts
    std::vector<double> paintMs;
    std::vector<double> splashMs;  // the splash picture on the screen (X)
    std::vector<double> changedMs; // the first change on the screen (X)
    std::vector<double> peakMiB;
    std::vector<double> idlePercent;
    std::vector<std::string> stepOrder;               // as first seen
    std::map<std::string, std::vector<double>> steps; // ms after exec, one per run
};

struct Sample {
    double paintMs = -1;
    double splashMs = -1;
    double changedMs = -1;
    int splashInScreenshot = -1; // 1 or 0 when looked for
    double peakMiB = -1;
    double idlePercent = -1;
    std::vector<std::pair<std::string, double>> steps;
};

double peakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

// The processor time all threads of a process have used, in seconds (the scheduler's own
// count, in nanoseconds).
double processorSeconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns) total += ns / 1e9;
    }
    return total;
}

void quiet() {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
}

// A headless Wayland compositor (weston, drawing with pixman so that it can be screenshot), for
// as long as the object lives.
class Weston {
public:
    static std::optional<Weston> start() {
        Weston w;
        std::string pattern = (fs::temp_directory_path() / "brikko-weston-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return std::nullopt;
        w.runtime_ = pattern;
        w.socket_ = "brikko-probe-" + std::to_string(getpid());
        w.compositor_ = fork();
        if (w.compositor_ == 0) {
            quiet();
            setenv("XDG_RUNTIME_DIR", w.runtime_.c_str(), 1);
            const std::string socket = "--socket=" + w.socket_;
            execlp("weston", "weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                   socket.c_str(), "--width=1024", "--height=768", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !fs::exists(w.runtime_ / w.socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(w.runtime_ / w.socket_)) return std::nullopt;
        setenv("XDG_RUNTIME_DIR", w.runtime_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", w.socket_.c_str(), 1);
        return w;
    }

    Weston(Weston&& other) noexcept
        : compositor_(std::exchange(other.compositor_, 0)), runtime_(std::move(other.runtime_)),
          socket_(std::move(other.socket_)) {}
    Weston& operator=(Weston&&) = delete;
    ~Weston() {
        if (compositor_ <= 0) return;
        kill(compositor_, SIGTERM);
        waitpid(compositor_, nullptr, 0);
        unsetenv("WAYLAND_DISPLAY");
        std::error_code error;
        fs::remove_all(runtime_, error);
    }

    const std::string& socket() const { return socket_; }

private:
    Weston() = default;
    pid_t compositor_ = 0;
    fs::path runtime_;
    std::string socket_;
};

// Runs a program to its end; its exit status, or -1.
int runToEnd(const std::vector<std::string>& command, const fs::path& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        quiet();
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Whether the compositor's screen shows the splash's picture now: a screenshot (weston with
// --debug lets any client take one), looked through by the watcher.
bool splashInScreenshot(const fs::path& archive) {
    if (std::strlen(SPLASH_WATCH_PATH) == 0) return false;
    std::string pattern = (fs::temp_directory_path() / "brikko-shot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    const fs::path shots = pattern;
    bool seen = false;
    if (runToEnd({"weston-screenshooter"}, shots) == 0) {
        for (const fs::directory_entry& shot : fs::directory_iterator(shots))
            seen = seen ||
                   runToEnd({SPLASH_WATCH_PATH, archive.string(), "--in", shot.path().string()},
                            shots) == 0;
    }
    fs::remove_all(shots);
    return seen;
}

// The screen watcher of one run on X, started before the program and ended with the run. Its
// lines carry CLOCK_MONOTONIC times, the steady clock's.
class Watcher {
public:
    static std::optional<Watcher> start(const std::string& archive) {
        if (std::strlen(SPLASH_WATCH_PATH) == 0) return std::nullopt;
        int out[2];
        if (pipe(out) != 0) return std::nullopt;
        Watcher w;
        w.pid_ = fork();
        if (w.pid_ == 0) {
            quiet();
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(SPLASH_WATCH_PATH, SPLASH_WATCH_PATH, archive.c_str(), "60",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        w.fd_ = out[0];
        // Ready once it holds the screen as it was before the program.
        pollfd reader{w.fd_, POLLIN, 0};
        while (poll(&reader, 1, 5000) > 0 && w.readLines())
            if (w.ready_) return w;
        return std::nullopt;
    }

    Watcher(Watcher&& other) noexcept
        : pid_(std::exchange(other.pid_, 0)), fd_(std::exchange(other.fd_, -1)),
          seen_(std::move(other.seen_)), ready_(other.ready_), changedNs_(other.changedNs_),
          splashNs_(other.splashNs_) {}
    Watcher& operator=(Watcher&&) = delete;
    ~Watcher() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    int fd() const { return fd_; }
    // Reads what has come; false at its end.
    bool readLines() {
        char buffer[256];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) return false;
        seen_.append(buffer, std::size_t(got));
        for (std::size_t end; (end = seen_.find('\n')) != std::string::npos;
             seen_.erase(0, end + 1)) {
            const std::string line = seen_.substr(0, end);
            if (line == "ready") ready_ = true;
            if (line.rfind("changed ", 0) == 0) changedNs_ = std::atoll(line.c_str() + 8);
            if (line.rfind("splash ", 0) == 0) splashNs_ = std::atoll(line.c_str() + 7);
        }
        return true;
    }
    // Whatever is still in the pipe.
    void drain() {
        pollfd reader{fd_, POLLIN, 0};
        while (poll(&reader, 1, 0) > 0 && readLines()) {
        }
    }
    // Milliseconds after `started`; -1 when not seen.
    double changedMs(Clock::time_point started) const { return since(started, changedNs_); }
    double splashMs(Clock::time_point started) const { return since(started, splashNs_); }

private:
    Watcher() = default;
    static double since(Clock::time_point started, long long ns) {
        if (ns <= 0) return -1;
        const long long from =
            std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch())
                .count();
        return double(ns - from) / 1e6;
    }

    pid_t pid_ = 0;
    int fd_ = -1;
    std::string seen_;
    bool ready_ = false;
    long long changedNs_ = 0;
    long long splashNs_ = 0;
};

// Runs `program` in `folder` until it reports its first paint (for a program that reports
// nothing, until the watcher sees the screen change), lets it settle, reads its peak memory and
// ends it.
//
// On Wayland the steps are always logged, and the splash counts as on the screen at its step
// "splash-painted" (the game waits there for the compositor's frame). With `lookAtSplash` the game
// is stopped at that step while a screenshot is taken, which is looked through for the splash.
Sample measure(const Program& program, const fs::path& folder, const std::string& platform,
               int settleMs, bool milestones, bool lookAtSplash = false) {
    std::optional<Watcher> watcher =
        platform == "xcb" ? Watcher::start((folder / "brikko.dat").string()) : std::nullopt;
    if (!watcher && program.onScreenOnly) return {};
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
               milestones || platform == "wayland"
                   ? "brikko.startup.debug=true;brikko.startup.info=true"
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
    bool programOpen = true;
    auto reachedPaint = [&] {
        if (program.onScreenOnly && watcher) sample.paintMs = watcher->changedMs(started);
        return sample.paintMs >= 0;
    };
    while (!reachedPaint()) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (waited > kPaintTimeoutMs) break;
        pollfd readers[2] = {{programOpen ? out[0] : -1, POLLIN, 0},
                             {watcher ? watcher->fd() : -1, POLLIN, 0}};
        if (poll(readers, 2, int(kPaintTimeoutMs - waited)) <= 0) break;
        if (readers[1].revents != 0 && !watcher->readLines()) watcher.reset();
        if (readers[0].revents == 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            programOpen = false;
            if (!program.onScreenOnly) break;
            continue;
        }
        const double now =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        seen.append(buffer, std::size_t(got));
        // Whole lines only: "brikko.startup: step NAME" or "... first paint".
        for (std::size_t end; (end = seen.find('\n')) != std::string::npos;
             seen.erase(0, end + 1)) {
            const std::string line = seen.substr(0, end);
            const std::size_t step = line.find("brikko.startup: step ");
            if (step != std::string::npos) sample.steps.emplace_back(line.substr(step + 21), now);
            if (platform == "wayland" && line.find("step splash-painted") != std::string::npos) {
                sample.splashMs = now;
                if (lookAtSplash) {
                    kill(pid, SIGSTOP);
                    sample.splashInScreenshot = splashInScreenshot(folder / "brikko.dat") ? 1 : 0;
                    kill(pid, SIGCONT);
                }
            }
            if (line.find("first paint") != std::string::npos && !program.onScreenOnly)
                sample.paintMs = now;
        }
    }
    if (sample.paintMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample.peakMiB = peakResidentMiB(pid);
        const double before = processorSeconds(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
        sample.idlePercent = (processorSeconds(pid) - before) * 100000.0 / kIdleMs;
    }
    if (watcher) {
        watcher->drain();
        sample.splashMs = watcher->splashMs(started);
        sample.changedMs = watcher->changedMs(started);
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
            if (p.onScreenOnly && platform != "xcb") continue;
            const Sample s = measure(p, folder, platform, settleMs, milestones);
            if (s.paintMs < 0) {
                std::printf("  %-14s run %d: no first paint reported\n", p.label.c_str(), i + 1);
                continue;
            }
            p.paintMs.push_back(s.paintMs);
            p.peakMiB.push_back(s.peakMiB);
            p.idlePercent.push_back(s.idlePercent);
            if (s.splashMs >= 0) p.splashMs.push_back(s.splashMs);
            if (s.changedMs >= 0) p.changedMs.push_back(s.changedMs);
            for (const auto& [name, ms] : s.steps) {
                if (!p.steps.count(name)) p.stepOrder.push_back(name);
                p.steps[name].push_back(ms);
            }
        }
    }
    std::vector<std::string> screenshots;
    if (platform == "wayland") {
        for (std::size_t i = 2; i < programs.size(); ++i) {
            if (programs[i].onScreenOnly) continue;
            const Sample s = measure(programs[i], folder, platform, 0, milestones, true);
            screenshots.push_back(programs[i].label + (s.splashInScreenshot == 1   ? ": shown"
                                                       : s.splashInScreenshot == 0 ? ": not shown"
                                                                                   : ": no step"));
        }
    }
    std::printf("%s, median of %d interleaved runs:\n", title.c_str(), runs);
    const double floorMs = median(programs[0].paintMs);
    const double floorMiB = median(programs[0].peakMiB);
    const double textMs = median(programs[1].paintMs);
    for (const Program& p : programs) {
        if (p.paintMs.empty()) continue;
        const double ms = median(p.paintMs);
        const double mib = median(p.peakMiB);
        std::printf("  %-14s %s %7.1f ms", p.label.c_str(),
                    p.onScreenOnly ? "on screen  " : "first paint", ms);
        if (&p != &programs[0] && floorMs > 0 && ms > 0)
            std::printf(" = %4.2f x", ms / floorMs);
        else
            std::printf("         ");
        if (&p != &programs[0] && &p != &programs[1] && textMs > 0 && ms > 0)
            std::printf(" = %4.2f x text", ms / textMs);
        else
            std::printf("            ");
        std::printf("   peak RSS %6.1f MiB", mib);
        if (&p != &programs[0] && floorMiB > 0 && mib > 0)
            std::printf(" = %+5.1f MiB", mib - floorMiB);
        else
            std::printf("            ");
        std::printf("   idle %4.2f %%\n", median(p.idlePercent));
        if (!p.changedMs.empty() && !p.onScreenOnly)
            std::printf("  %-14s first change on the screen %7.1f ms (%zu runs)\n", "",
                        median(p.changedMs), p.changedMs.size());
        if (!p.splashMs.empty())
            std::printf("  %-14s splash on the screen %7.1f ms (%zu of %zu runs), then %5.1f ms "
                        "to the first paint\n",
                        "", median(p.splashMs), p.splashMs.size(), p.paintMs.size(),
                        median(p.paintMs) - median(p.splashMs));
    }
    if (!screenshots.empty()) {
        std::printf("  the splash in a screenshot taken at its step, the game stopped:");
        for (const std::string& seen : screenshots) std::printf(" %s;", seen.c_str());
        std::printf("\n");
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
    if (floorMs <= 0 || textMs <= 0 || gameMs <= 0) return false;
    const double ratio = gameMs / textMs;
    std::printf("  start-up %.2f x the text window's (goal %.1f x): %s\n", ratio, kTimeGoal,
                ratio <= kTimeGoal ? "met" : "missed");
    for (const Program& p : programs) {
        if (!p.onScreenOnly || p.paintMs.empty()) continue;
        const double other = median(p.paintMs);
        std::printf("  start-up %.1f ms against %s's %.1f ms on the screen: %s\n", gameMs,
                    p.label.c_str(), other, gameMs <= other ? "met" : "missed");
    }
    std::printf("  memory %+.1f MiB over the empty window's (goal +%.0f MiB): %s\n",
                gameMiB - floorMiB, kMemoryGoal,
                gameMiB - floorMiB <= kMemoryGoal ? "met" : "missed");
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: startup_probe [--runs N] [--platform offscreen|x|wayland|both|all] "
                 "[--settle SECONDS] [--also LABEL=PROGRAM]... "
                 "[--also-screen LABEL=PROGRAM]... [--milestones]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 11;
    double settleSeconds = 2;
    std::string platforms = "both";
    bool milestones = false;
    std::vector<Program> programs(3);
    programs[0].label = "empty window";
    programs[0].path = EMPTY_WINDOW_PATH;
    programs[1].label = "text window";
    programs[1].path = EMPTY_WINDOW_PATH;
    programs[1].arguments = {"--text"};
    programs[2].label = "brikko";
    programs[2].path = BRIKKO_PROGRAM_PATH;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--platform" && hasValue) {
            platforms = argv[++i];
        } else if (arg == "--settle" && hasValue) {
            settleSeconds = std::max(0.0, std::atof(argv[++i]));
        } else if ((arg == "--also" || arg == "--also-screen") && hasValue) {
            const std::string also = argv[++i];
            const std::size_t eq = also.find('=');
            if (eq == std::string::npos) return usage();
            Program other;
            other.label = also.substr(0, eq);
            other.path = fs::absolute(also.substr(eq + 1));
            other.onScreenOnly = arg == "--also-screen";
            programs.push_back(other);
        } else if (arg == "--milestones") {
            milestones = true;
        } else {
            return usage();
        }
    }
    if (platforms != "offscreen" && platforms != "x" && platforms != "wayland" &&
        platforms != "both" && platforms != "all")
        return usage();

    std::string pattern = (fs::temp_directory_path() / "brikko-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    fs::copy_file(BRIKKO_DAT_PATH, folder / "brikko.dat");
    const int settleMs = int(settleSeconds * 1000);
    std::printf("exec to first paint; peak memory %.1f s after it, then the processor's use for "
                "%.1f s (idle); audio driver %s\n",
                settleSeconds, kIdleMs / 1000.0,
                std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy");

    bool ok = true;
    if (platforms == "offscreen" || platforms == "both" || platforms == "all")
        ok = measurePlatform("offscreen", "offscreen platform", programs, folder, runs, settleMs,
                             milestones) &&
             ok;
    if (platforms == "wayland" || platforms == "all") {
        if (std::optional<Weston> weston = Weston::start()) {
            ok = measurePlatform("wayland", "Wayland (weston, headless, " + weston->socket() + ")",
                                 programs, folder, runs, settleMs, milestones) &&
                 ok;
        } else {
            std::printf("Wayland: not measured (needs weston)\n");
            ok = platforms == "all" && ok;
        }
    }
    if (platforms == "x" || platforms == "both" || platforms == "all") {
        if (std::optional<XServer> x = XServer::start()) {
            ok = measurePlatform("xcb", "X server (Xvfb " + x->display() + " + openbox)", programs,
                                 folder, runs, settleMs, milestones) &&
                 ok;
        } else {
            std::printf("X server: not measured (needs Xvfb and openbox)\n");
            ok = platforms != "x" && ok;
        }
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
