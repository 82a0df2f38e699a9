#pragma once
// A sound server of the test's own (PulseAudio, or PipeWire with its PulseAudio service and
// session manager) in a private runtime folder with one null sink as the default output, and a
// recorder of that sink's monitor: what a player on a desktop would hear.
//
// The server's folder becomes this process's HOME and XDG_RUNTIME_DIR, so that SDL and the
// PulseAudio client library find it the way they find a desktop's server; nothing of the
// machine's own session is used.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace brikko::testing {

using SteadyTime = std::chrono::steady_clock::time_point;

class SoundServer {
public:
    enum class Kind { PulseAudio, PipeWire };
    static constexpr const char* kSink = "brikko";

    explicit SoundServer(Kind kind) : kind_(kind) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brikko-server-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "home/.config/pulse");
        std::filesystem::create_directories(root_ / "home/.config/wireplumber/bluetooth.lua.d");
        std::filesystem::create_directories(root_ / "run/pulse");
        std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
        // A client that finds no server must not start one of its own behind the test's back.
        std::ofstream(root_ / "home/.config/pulse/client.conf") << "autospawn = no\n";
        // Without a logind (a container, a build chroot) the session manager's Bluetooth
        // monitor stops it at once; the tests need no Bluetooth.
        std::ofstream(root_ / "home/.config/wireplumber/bluetooth.lua.d/60-no-bluetooth.lua")
            << "bluez_monitor.enabled = false\n";
        std::ofstream(root_ / "server.pa")
            << "load-module module-null-sink norewinds=1 sink_name=" << kSink << "\n"
            << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket()
            << "\nset-default-sink " << kSink << "\n";
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "home/.config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        ::setenv("PULSE_RUNTIME_PATH", (root_ / "run/pulse").c_str(), 1);
        ::unsetenv("PULSE_SERVER");
        ::unsetenv("PIPEWIRE_REMOTE");
        ::unsetenv("DISPLAY");
        // SDL's own choice of driver, as on a desktop.
        ::unsetenv("SDL_AUDIODRIVER");
        if (kind_ == Kind::PipeWire)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "bus").string()).c_str(),
                     1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~SoundServer() {
        kill();
        for (pid_t pid : helpers_) stop(pid, SIGTERM);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    static const char* name(Kind kind) {
        return kind == Kind::PulseAudio ? "PulseAudio" : "PipeWire";
    }

    // Starts the server and waits until its null sink is the default output; false, with the
    // reason in why(), when it cannot start here.
    bool start() {
        if (kind_ == Kind::PulseAudio) {
            if (!spawn(server_, {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                 "--use-pid-file=no", "--disallow-exit", "--log-target=stderr",
                                 "-F", (root_ / "server.pa").string()}))
                return false;
        } else {
            if (helpers_.empty() &&
                !spawn(helpers_, {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                  "--address=unix:path=" + (root_ / "bus").string()}))
                return false;
            if (!spawn(server_, {"pipewire"}) ||
                !waitUntil([&] { return exists("run/pipewire-0"); }) ||
                !spawn(server_, {"wireplumber"}) || !spawn(server_, {"pipewire-pulse"}))
                return false;
        }
        if (!waitUntil([&] { return pactl({"info"}).has_value(); })) {
            why_ = std::string(name(kind_)) + " did not answer within 10 s (log in " +
                   log().string() + ")";
            return false;
        }
        if (kind_ == Kind::PipeWire) {
            if (!pactl({"load-module", "module-null-sink", std::string("sink_name=") + kSink}))
                return fail("the null sink would not load");
        }
        const bool isDefault = waitUntil([&] {
            if (kind_ == Kind::PipeWire) pactl({"set-default-sink", kSink});
            const auto info = pactl({"info"});
            return info &&
                   info->find(std::string("Default Sink: ") + kSink + "\n") != std::string::npos;
        });
        if (!isDefault) return fail("the null sink did not become the default output");
        return true;
    }

    // Kills every process of the server at once, as a crash would.
    void kill() {
        for (pid_t pid : server_) stop(pid, SIGKILL);
        server_.clear();
        std::error_code ec;
        std::filesystem::remove(socket(), ec);
    }

    const std::string& why() const { return why_; }
    std::string socket() const { return (root_ / "run/pulse/native").string(); }
    // PipeWire's own socket, where its clients (SDL's PipeWire driver among them) connect.
    std::string pipeWireSocket() const { return (root_ / "run/pipewire-0").string(); }
    std::filesystem::path root() const { return root_; }
    std::string serverAddress() const { return "unix:" + socket(); }
    std::filesystem::path log() const { return root_ / "server.log"; }

    // pactl's output, or nothing when it failed.
    std::optional<std::string> pactl(const std::vector<std::string>& args) const {
        std::string command = "pactl";
        for (const std::string& arg : args) command += " '" + arg + "'";
        command += " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return std::nullopt;
        std::string out;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        if (::pclose(pipe) != 0) return std::nullopt;
        return out;
    }

    // The streams that play into the server now; -1 when it does not answer.
    int sinkInputs() const {
        const auto out = pactl({"list", "short", "sink-inputs"});
        if (!out) return -1;
        return int(std::count(out->begin(), out->end(), '\n'));
    }

private:
    bool exists(const char* relative) const { return std::filesystem::exists(root_ / relative); }

    bool fail(std::string why) {
        why_ = std::string(name(kind_)) + ": " + why + " (log in " + log().string() + ")";
        return false;
    }

    bool spawn(std::vector<pid_t>& into, const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, log().c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (error != 0) {
            why_ = args[0] + " cannot be started: " + std::strerror(error);
            return false;
        }
        into.push_back(pid);
        return true;
    }

    static void stop(pid_t pid, int signal) {
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    template <typename Condition> static bool waitUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    Kind kind_;
    std::filesystem::path root_;
    std::vector<pid_t> server_;  // the server's own processes
    std::vector<pid_t> helpers_; // the private session bus PipeWire's session manager wants
    std::string why_;
};

// A socket listening at the unix socket `path`; -1, with errno saying why, when it cannot be made.
inline int listenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

// A sound server that takes every connection and never answers: a server that hangs. It listens
// on a unix socket at `path` (the PulseAudio socket, or PipeWire's own) and keeps each client's
// connection open, reading what the client sends, until stop().
class SilentServer {
public:
    explicit SilentServer(std::string path) : path_(std::move(path)) {}
    ~SilentServer() { stop(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // False, with the reason in why(), when the socket cannot be made.
    bool start() {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::filesystem::remove(path_);
        listener_ = listenAt(path_);
        if (listener_ < 0) return fail("cannot listen at");
        if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return fail("pipe for");
        running_ = true;
        thread_ = std::thread([this] { serve(); });
        return true;
    }
    // Closes the socket and every connection: the clients see the server go.
    void stop() {
        if (running_) {
            running_ = false;
            const char byte = 0;
            while (::write(stopPipe_[1], &byte, 1) < 0 && errno == EINTR) {
            }
            thread_.join();
        }
        for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
            if (fd >= 0) ::close(fd);
        listener_ = stopPipe_[0] = stopPipe_[1] = -1;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

    // Clients that have connected so far, and those of them still connected (waiting for an
    // answer that never comes).
    int connected() const { return connected_; }
    int waiting() const { return waiting_; }
    const std::string& why() const { return why_; }

private:
    bool fail(const char* what) {
        why_ = std::string(what) + " " + path_ + ": " + std::strerror(errno);
        return false;
    }

    void serve() {
        std::vector<int> clients;
        while (running_) {
            std::vector<pollfd> fds{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (int client : clients) fds.push_back({client, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents != 0) break;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    clients.push_back(client);
                    ++connected_;
                }
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                char buffer[4096];
                if (::read(fds[i].fd, buffer, sizeof buffer) > 0) continue;
                ::close(fds[i].fd); // the client gave up
                clients.erase(std::find(clients.begin(), clients.end(), fds[i].fd));
            }
            waiting_ = int(clients.size());
        }
        for (int client : clients) ::close(client);
        waiting_ = 0;
    }

    std::string path_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> connected_{0};
    std::atomic<int> waiting_{0};
    std::string why_;
};

// A server that answers late: it takes each connection at once, and only after `delay` passes
// it on to the real server at `target` (a unix socket), as a server busy at its start does.
// Only the bytes pass, no file descriptors: its PulseAudio clients must do without shared
// memory (clientConfig()).
class SlowServer {
public:
    SlowServer(std::string path, std::string target, std::chrono::milliseconds delay)
        : path_(std::move(path)), target_(std::move(target)), delay_(delay) {}
    ~SlowServer() { stop(); }
    SlowServer(const SlowServer&) = delete;
    SlowServer& operator=(const SlowServer&) = delete;

    // False, with the reason in why(), when the socket cannot be made.
    bool start() {
        std::filesystem::remove(path_);
        listener_ = listenAt(path_);
        if (listener_ < 0) {
            why_ = "cannot listen at " + path_ + ": " + std::strerror(errno);
            return false;
        }
        running_ = true;
        thread_ = std::thread([this] { serve(); });
        return true;
    }
    void stop() {
        if (running_) {
            running_ = false;
            thread_.join();
        }
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::string& why() const { return why_; }
    std::string address() const { return "unix:" + path_; }
    // A PulseAudio client configuration for clients of this server (PULSE_CLIENTCONFIG).
    std::string clientConfig() const {
        const std::string file = path_ + ".conf";
        std::ofstream(file) << "autospawn = no\nenable-shm = no\nenable-memfd = no\n";
        return file;
    }

private:
    struct Client {
        int fd = -1;
        int upstream = -1; // to the real server, once the delay is over
        std::chrono::steady_clock::time_point due;
    };

    int connectTo(const std::string& path) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(),
                    std::min(path.size() + 1, sizeof address.sun_path));
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }
    // Passes what `from` has on to `to`; false once either side has gone.
    static bool pass(int from, int to) {
        char buffer[16384];
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t wrote = ::send(to, buffer + done, std::size_t(n - done), MSG_NOSIGNAL);
            if (wrote <= 0) return false;
            done += wrote;
        }
        return true;
    }

    void serve() {
        std::vector<Client> clients;
        while (running_) {
            const auto now = std::chrono::steady_clock::now();
            for (Client& client : clients)
                if (client.upstream < 0 && now >= client.due) client.upstream = connectTo(target_);
            // A client waits unread until its server is there.
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (const Client& client : clients) {
                if (client.upstream < 0) continue;
                fds.push_back({client.fd, POLLIN, 0});
                fds.push_back({client.upstream, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) clients.push_back({fd, -1, now + delay_});
            }
            for (std::size_t i = 1; i + 1 < fds.size(); i += 2) {
                const bool gone = (fds[i].revents != 0 && !pass(fds[i].fd, fds[i + 1].fd)) ||
                                  (fds[i + 1].revents != 0 && !pass(fds[i + 1].fd, fds[i].fd));
                if (!gone) continue;
                ::close(fds[i].fd);
                ::close(fds[i + 1].fd);
                clients.erase(std::find_if(clients.begin(), clients.end(),
                                           [&](const Client& c) { return c.fd == fds[i].fd; }));
            }
        }
        for (const Client& client : clients) {
            ::close(client.fd);
            if (client.upstream >= 0) ::close(client.upstream);
        }
    }

    std::string path_;
    std::string target_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::string why_;
};

// Records the null sink's monitor, mono at 44.1 kHz, on a thread, and keeps for each sample
// when it arrived here.
class MonitorRecorder {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChunk = 128; // frames per read: about 3 ms

    // Starts recording; false when the server does not take the recording stream.
    bool start(const std::string& server) {
        pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = kChunk * 2;
        int error = 0;
        stream_ = pa_simple_new(server.c_str(), "brikko-test", PA_STREAM_RECORD,
                                (std::string(SoundServer::kSink) + ".monitor").c_str(), "monitor",
                                &format, nullptr, &attr, &error);
        if (stream_ == nullptr) {
            error_ = pa_strerror(error);
            return false;
        }
        running_ = true;
        thread_ = std::thread([this] { record(); });
        return true;
    }
    ~MonitorRecorder() { stop(); }

    // Stops and keeps what was recorded.
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (stream_ != nullptr) pa_simple_free(stream_);
        stream_ = nullptr;
    }
    const std::string& error() const { return error_; }
    // Forgets what was recorded so far and starts the timeline anew.
    void forget() {
        std::lock_guard lock(mutex_);
        samples_.clear();
        arrivals_.clear();
        first_.reset();
    }

    // The first sample at or after `from` louder than `threshold`, as the time it reached the
    // monitor; nothing when none is there yet.
    std::optional<SteadyTime> onset(SteadyTime from, int threshold = 1000) const {
        std::lock_guard lock(mutex_);
        for (std::size_t i = indexAt(from); i < samples_.size(); ++i)
            if (std::abs(int(samples_[i])) > threshold) return timeOf(i);
        return std::nullopt;
    }
    // How strongly a tone of `hertz` sounds in the `ms` milliseconds from `at` (Goertzel's
    // filter): unlike counting zero crossings, a gap or noise in the window does not change
    // which of a few tones is the strongest.
    double powerAt(SteadyTime at, int ms, double hertz) const {
        std::lock_guard lock(mutex_);
        const std::size_t first = indexAt(at);
        const std::size_t last = std::min(samples_.size(), first + std::size_t(kRate * ms / 1000));
        const double k = 2 * std::cos(2 * 3.14159265358979 * hertz / kRate);
        double s1 = 0, s2 = 0;
        for (std::size_t i = first; i < last; ++i) {
            const double s0 = samples_[i] + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - k * s1 * s2;
    }
    // The loudest sample from `from` on.
    int peakSince(SteadyTime from) const {
        std::lock_guard lock(mutex_);
        int peak = 0;
        for (std::size_t i = indexAt(from); i < samples_.size(); ++i)
            peak = std::max(peak, std::abs(int(samples_[i])));
        return peak;
    }
    // Samples recorded so far.
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }
    // When the first sample from `index` on louder than `threshold` arrived here; unlike
    // onset() this leans on no estimate of the stream's clock.
    std::optional<SteadyTime> arrivalOfLoud(std::size_t index, int threshold = 1000) const {
        std::lock_guard lock(mutex_);
        for (std::size_t i = index; i < samples_.size(); ++i)
            if (std::abs(int(samples_[i])) > threshold) return arrivals_[i / kChunk];
        return std::nullopt;
    }
    // True once the recording reaches `at`.
    bool reached(SteadyTime at) const {
        std::lock_guard lock(mutex_);
        return !samples_.empty() && timeOf(samples_.size() - 1) >= at;
    }

private:
    void record() {
        std::vector<std::int16_t> chunk(kChunk);
        while (running_) {
            int error = 0;
            if (pa_simple_read(stream_, chunk.data(), chunk.size() * 2, &error) < 0) {
                error_ = pa_strerror(error);
                return;
            }
            const auto arrived = std::chrono::steady_clock::now();
            std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), chunk.begin(), chunk.end());
            arrivals_.push_back(arrived);
            // Chunks come late and in bursts, never early: the earliest arrival, less the
            // samples before it, is the best guess of when the first sample was there.
            const SteadyTime start =
                arrived -
                std::chrono::nanoseconds(std::int64_t(samples_.size()) * 1000000000 / kRate);
            if (!first_ || start < *first_) first_ = start;
        }
    }
    SteadyTime timeOf(std::size_t index) const {
        return *first_ + std::chrono::nanoseconds(std::int64_t(index) * 1000000000 / kRate);
    }
    std::size_t indexAt(SteadyTime at) const {
        if (!first_ || at <= *first_) return 0;
        return std::size_t(
            std::chrono::duration_cast<std::chrono::nanoseconds>(at - *first_).count() * kRate /
            1000000000);
    }

    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::string error_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<SteadyTime> arrivals_; // of each chunk
    std::optional<SteadyTime> first_;
};

} // namespace brikko::testing
