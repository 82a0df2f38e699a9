// The real program started beside a message bus whose socket takes connections and never
// answers: the window must come up without waiting on it. The bus library waits 25 seconds for
// each reply, so a start that waits on the bus cannot paint within kPaintDeadline.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.h"

extern char** environ;

namespace brikko {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kPaintDeadline = std::chrono::seconds(20);

// A Unix socket that takes every connection and says nothing on any of them.
class SilentBus {
public:
    explicit SilentBus(const fs::path& path) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ =
            listener_ >= 0 &&
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 16) == 0 && ::pipe2(stop_, O_CLOEXEC) == 0;
        if (listening_) thread_ = std::thread([this] { takeConnections(); });
    }
    ~SilentBus() {
        if (thread_.joinable()) {
            // Without the stop byte the thread would never end.
            if (::write(stop_[1], "x", 1) != 1) std::abort();
            thread_.join();
        }
        for (int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    bool listening() const { return listening_; }
    int connections() const { return connections_; }

private:
    void takeConnections() {
        std::vector<int> held;
        for (;;) {
            pollfd fds[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents != 0) break;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                held.push_back(fd);
                ++connections_;
            }
        }
        for (int fd : held) ::close(fd);
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

std::optional<std::string> findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const fs::path candidate = fs::path(dirs.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return std::nullopt;
}

// A child process with the test's environment and the changes given; one of its outputs is
// read by the test.
class Child {
public:
    // `outputFd` is where the child writes what the test reads; past 2, the child's own standard
    // error goes nowhere.
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& changes,
          int outputFd) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : changes)
            if (value != kUnset) env.push_back(name + "=" + value);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], outputFd);
        if (outputFd > 2) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    bool started() const { return pid_ > 0; }

    // Reads the output until it holds `text`; false when the deadline passes or the output ends.
    bool waitForOutput(std::string_view text, Clock::time_point deadline) {
        while (output_.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, std::size_t(n));
        }
        return true;
    }
    const std::string& output() const { return output_; }

    static constexpr const char* kUnset = "\x01unset";

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

// A virtual X display, for the accessibility bridge only the X11 platform starts.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const auto xvfb = findProgram("Xvfb");
        if (!xvfb) return;
        server_ =
            std::make_unique<Child>(std::vector<std::string>{*xvfb, "-displayfd", "3", "-nolisten",
                                                             "tcp", "-screen", "0", "800x600x24"},
                                    std::map<std::string, std::string>{}, 3);
        if (server_->started() &&
            server_->waitForOutput("\n", Clock::now() + std::chrono::seconds(10)))
            display_ = ":" + server_->output().substr(0, server_->output().find('\n'));
    }
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

struct SilentCase {
    const char* name;
    const char* platform;  // "offscreen", or "xcb" on a virtual display
    const char* silentVia; // the variable that leads to the silent bus
};
void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.name;
}

class SilentBusStart : public ::testing::TestWithParam<SilentCase> {
protected:
    testing::TempDir dir;
};

TEST_P(SilentBusStart, PaintsItsWindowWithoutWaitingOnTheBus) {
    const SilentCase& c = GetParam();
    fs::copy_file(BRIKKO_DAT_PATH, "brikko.dat");
    fs::create_directory("runtime");
    ::chmod("runtime", 0700);
    const std::string via = c.silentVia;
    // The bus library's own place for the session bus, or one of ours.
    const std::string silent =
        (dir.path() / (via == "XDG_RUNTIME_DIR" ? "runtime/bus" : "silent-bus")).string();
    SilentBus bus(silent);
    ASSERT_TRUE(bus.listening());

    std::map<std::string, std::string> env = {
        {"QT_QPA_PLATFORM", c.platform},
        {"SDL_AUDIODRIVER", "dummy"},
        {"QT_LOGGING_RULES", "brikko.startup.info=true"},
        {"XDG_RUNTIME_DIR", (dir.path() / "runtime").string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir.path() / "no-bus").string()},
        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (dir.path() / "no-bus").string()},
        {"AT_SPI_BUS_ADDRESS", Child::kUnset},
    };
    if (via == "XDG_RUNTIME_DIR") {
        env["DBUS_SESSION_BUS_ADDRESS"] = Child::kUnset;
    } else {
        env[via] = "unix:path=" + silent;
    }
    std::optional<VirtualDisplay> display;
    if (std::string_view(c.platform) == "xcb") {
        display.emplace();
        if (display->display().empty()) GTEST_SKIP() << "no Xvfb for an X display";
        env["DISPLAY"] = display->display();
    }

    Child program({BRIKKO_PROGRAM_PATH}, env, 2);
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(program.waitForOutput("brikko.startup: first paint", Clock::now() + kPaintDeadline))
        << "no first paint; the program said: " << program.output();
    EXPECT_GE(bus.connections(), 1) << "the program never reached the silent bus";
}

INSTANTIATE_TEST_SUITE_P(
    Buses, SilentBusStart,
    ::testing::Values(SilentCase{"SessionBus", "offscreen", "DBUS_SESSION_BUS_ADDRESS"},
                      SilentCase{"SessionBusInTheRuntimeFolder", "offscreen", "XDG_RUNTIME_DIR"},
                      SilentCase{"SessionBusOnX11", "xcb", "DBUS_SESSION_BUS_ADDRESS"},
                      SilentCase{"AccessibilityBusOnX11", "xcb", "AT_SPI_BUS_ADDRESS"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brikko
