#include "shell/message_buses.h"

#include "platform/unique_fd.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brikko {

namespace {

using Clock = std::chrono::steady_clock;

// One entry of a bus address, "unix:path=/run/user/1000/bus,guid=…": its transport and the
// socket it names, when it names one.
struct AddressEntry {
    std::string transport;
    std::optional<std::string> path;
    std::optional<std::string> abstract;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// Values escape bytes as %xx.
std::string unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const int high = hexValue(value[i + 1]);
            const int low = hexValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

// Entries are separated by ';', a transport ends at ':', and its keys by ','.
std::vector<AddressEntry> parseAddress(std::string_view address) {
    std::vector<AddressEntry> entries;
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        const std::string_view text = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (text.empty()) continue;
        AddressEntry entry;
        const std::size_t colon = text.find(':');
        entry.transport = std::string(text.substr(0, colon));
        std::string_view keys = colon == std::string_view::npos ? "" : text.substr(colon + 1);
        while (!keys.empty()) {
            const std::size_t comma = keys.find(',');
            const std::string_view pair = keys.substr(0, comma);
            keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view key = pair.substr(0, equals);
            if (key == "path") entry.path = unescape(pair.substr(equals + 1));
            if (key == "abstract") entry.abstract = unescape(pair.substr(equals + 1));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

enum class Connect { Connected, Failed, NotTaken };

// Connects without waiting. A socket whose queue of connections to take is full does not take
// one: its daemon is not taking them.
Connect connectUnix(const AddressEntry& entry, UniqueFd& socketOut) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = entry.path ? *entry.path : *entry.abstract;
    const std::size_t offset = entry.path ? 0 : 1; // an abstract name starts with a zero byte
    if (name.size() + offset >= sizeof address.sun_path) return Connect::Failed;
    name.copy(address.sun_path + offset, name.size());
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + name.size() + (entry.path ? 1 : 0));
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return Connect::Failed;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return errno == EAGAIN ? Connect::NotTaken : Connect::Failed;
    socketOut = std::move(fd);
    return Connect::Connected;
}

// One bus to ask, and what became of it.
struct Probe {
    const char* variable;
    UniqueFd socket{-1};
    bool silent = false;
};

// Finds the socket the bus library would end up talking to: the first entry that connects.
// Entries of other transports cannot be judged here, so the bus is then left alone.
void connectProbe(Probe& probe, const std::vector<AddressEntry>& entries) {
    for (const AddressEntry& entry : entries) {
        if (entry.transport != "unix" || (!entry.path && !entry.abstract)) return;
        switch (connectUnix(entry, probe.socket)) {
        case Connect::Connected:
            return;
        case Connect::NotTaken:
            probe.silent = true;
            return;
        case Connect::Failed:
            break; // the bus library fails at once too and tries the next entry
        }
    }
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<AddressEntry> sessionBusAddress() {
    const std::string set = environment("DBUS_SESSION_BUS_ADDRESS");
    if (!set.empty()) return parseAddress(set);
    // Without the variable the bus library takes the socket "bus" in the user's runtime
    // folder, when it is one of the user's own sockets there.
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return {};
    const std::string path = runtime + "/bus";
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::getuid() || !S_ISSOCK(st.st_mode))
        return {};
    return {AddressEntry{"unix", path, std::nullopt}};
}

std::vector<AddressEntry> systemBusAddress() {
    const std::string set = environment("DBUS_SYSTEM_BUS_ADDRESS");
    if (!set.empty()) return parseAddress(set);
    return {AddressEntry{"unix", std::string("/var/run/dbus/system_bus_socket"), std::nullopt}};
}

} // namespace

std::vector<std::string> bypassSilentBuses(std::chrono::milliseconds patience) {
    Probe probes[] = {
        {"DBUS_SESSION_BUS_ADDRESS"}, {"DBUS_SYSTEM_BUS_ADDRESS"}, {"AT_SPI_BUS_ADDRESS"}};
    connectProbe(probes[0], sessionBusAddress());
    connectProbe(probes[1], systemBusAddress());
    connectProbe(probes[2], parseAddress(environment("AT_SPI_BUS_ADDRESS")));

    // A bus answers the first line of its handshake, "AUTH" without a mechanism, with the list
    // of mechanisms it knows; a daemon that is alive does so at once.
    static constexpr char kHello[] = "\0AUTH\r\n";
    std::vector<pollfd> waiting;
    for (Probe& probe : probes) {
        if (probe.socket.get() < 0) continue;
        const ssize_t sent = ::send(probe.socket.get(), kHello, sizeof kHello - 1, MSG_NOSIGNAL);
        if (sent == ssize_t(sizeof kHello - 1)) waiting.push_back({probe.socket.get(), POLLIN, 0});
    }
    const auto deadline = Clock::now() + patience;
    std::size_t answered = 0;
    while (answered < waiting.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        const int ready = ::poll(waiting.data(), waiting.size(), int(left.count()));
        if (ready < 0 && errno != EINTR) break;
        for (pollfd& p : waiting) {
            if (p.fd >= 0 && p.revents != 0) {
                p.fd = -p.fd - 1; // answered, or closed: either way the library will not wait
                ++answered;
            }
        }
    }
    for (const pollfd& p : waiting) {
        if (p.fd < 0) continue;
        for (Probe& probe : probes)
            if (probe.socket.get() == p.fd) probe.silent = true;
    }

    std::vector<std::string> changed;
    for (const Probe& probe : probes) {
        if (!probe.silent) continue;
        ::setenv(probe.variable, kSilentBusAddress, 1);
        changed.emplace_back(probe.variable);
    }
    return changed;
}

} // namespace brikko
