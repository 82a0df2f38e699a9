// Which bus addresses the start-up check leaves alone and which it sends elsewhere, on real
// sockets: one that answers, one that takes connections and never answers, one whose queue of
// connections is full.

#include "shell/message_buses.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brikko {
namespace {

using namespace std::chrono_literals;

enum class Daemon { Answers, Silent, Full };

// A bus socket at a path, or at an abstract name when the path starts with '@'.
class FakeBus {
public:
    FakeBus(std::string name, Daemon daemon) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socklen_t length = sizeof address;
        // The "@" only marks the name and gives its place to the leading zero byte. "@ab"
        // therefore has length 2 + 3 = 5: the family, the zero and two characters.
        if (name[0] == '@') {
            name.copy(address.sun_path + 1, name.size() - 1, 1);
            length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
        } else {
            // Copies at most one byte less than the field holds, so the closing zero stays.
            name.copy(address.sun_path, sizeof address.sun_path - 1);
        }
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        // A backlog of 0 still lets Linux queue a connection, so the loop below has to use that
        // place up.
        EXPECT_EQ(::listen(listener_, daemon == Daemon::Full ? 0 : 8), 0);
        EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
        if (daemon == Daemon::Full) {
            // Fill the queue the daemon never takes from.
            for (int i = 0; i < 4; ++i) {
                // Non-blocking, so that connect fails at once when the queue is full instead of
                // waiting for a place. That first failure ends the loop.
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
                    ::close(fd);
                    break;
                }
                queued_.push_back(fd);
            }
            // No thread is started: nobody may ever take from this queue.
            return;
        }
        // Started last, since serve() uses the listener and the stop pipe from its first line on.
        thread_ = std::thread([this, daemon] { serve(daemon == Daemon::Answers); });
    }
    ~FakeBus() {
        if (thread_.joinable()) {
            // Without the stop byte the thread would never end.
            if (::write(stop_[1], "x", 1) != 1) std::abort();
            // The thread has to end before the descriptors are closed, or it could poll numbers
            // that are closed or already belong to something else.
            thread_.join();
        }
        for (int fd : queued_) ::close(fd);
        for (int fd : {listener_, stop_[0], stop_[1]}) ::close(fd);
    }

private:
    void serve(bool answer) {
        // Place 0 is the stop pipe, place 1 the listener, and clients follow from 2. The vector
        // may move as it grows, so entries are reached by index.
        std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        while (::poll(fds.data(), fds.size(), -1) >= 0 && fds[0].revents == 0) {
            if (fds[1].revents != 0) {
                // The new entry has no events yet, so the loop below passes it over until the next
                // poll.
                fds.push_back({::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC), POLLIN, 0});
                fds[1].revents = 0;
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                char buffer[64];
                // A silent bus reads the greeting too and merely sends nothing. A client that hung
                // up gives 0 and gets no reply.
                if (::read(fds[i].fd, buffer, sizeof buffer) > 0 && answer) {
                    // The size less one leaves out the string's closing zero, which is not part of
                    // the reply.
                    static constexpr char kReply[] = "REJECTED EXTERNAL\r\n";
                    EXPECT_EQ(::write(fds[i].fd, kReply, sizeof kReply - 1),
                              ssize_t(sizeof kReply - 1));
                }
                fds[i].events = 0; // one read is all this test needs
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) ::close(fds[i].fd);
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    // Stays empty unless the bus is a full one.
    std::vector<int> queued_;
    std::thread thread_;
};

// Remembers whether the variable was set at all, so that an unset one is removed again and not
// left empty. It keeps the pointer to the name, which must outlive it; the tests pass literals.
class Environment {
public:
    explicit Environment(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~Environment() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(MessageBuses, OnlyABusThatTakesTheConnectionAndNeverAnswersIsBypassed) {
    testing::TempDir dir;
    const std::string here = dir.path().string();
    // An abstract name does not lie in the temporary folder, so the process number makes it
    // unique.
    const std::string abstractName = "@brikko-test-silent-" + std::to_string(::getpid());
    FakeBus answers(here + "/answers", Daemon::Answers);
    FakeBus silent(here + "/silent", Daemon::Silent);
    FakeBus full(here + "/full", Daemon::Full);
    FakeBus silentAbstract(abstractName, Daemon::Silent);
    const std::string missing = "unix:path=" + here + "/missing";
    // The lists show that the first address that can be connected to decides: a missing one is
    // passed over, while one that answers settles the matter before the silent one behind it.
    // "%73" is the escaped "s", so that path is the silent bus again. With another transport in
    // front the address stays as it is.
    const struct {
        const char* what;
        std::string address;
        bool bypassed;
    } cases[] = {
        {"answers", "unix:path=" + here + "/answers,guid=0123", false},
        {"silent", "unix:path=" + here + "/silent,guid=0123", true},
        {"silent, escaped", "unix:path=" + here + "/%73ilent", true},
        {"silent after a missing one", missing + ";unix:path=" + here + "/silent", true},
        {"answers before a silent one",
         "unix:path=" + here + "/answers;unix:path=" + here + "/silent", false},
        {"queue full", "unix:path=" + here + "/full", true},
        {"silent, abstract", "unix:abstract=" + abstractName.substr(1), true},
        {"missing", missing, false},
        {"another transport first", "tcp:host=127.0.0.1,port=9;unix:path=" + here + "/silent",
         false},
    };
    // Saves all three before any is set. The system bus then points at a missing socket and the
    // accessibility bus is unset, so only the session variable can appear in the result.
    Environment session("DBUS_SESSION_BUS_ADDRESS"), system("DBUS_SYSTEM_BUS_ADDRESS"),
        accessibility("AT_SPI_BUS_ADDRESS");
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", missing.c_str(), 1);
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    for (const auto& c : cases) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", c.address.c_str(), 1);
        const std::vector<std::string> changed = bypassSilentBuses(300ms);
        EXPECT_EQ(changed, c.bypassed ? std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS"}
                                      : std::vector<std::string>{})
            << c.what;
        // Compares the whole text: an address left alone must keep its guid and its alternatives
        // unchanged.
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                     c.bypassed ? kSilentBusAddress : c.address.c_str())
            << c.what;
    }
}

TEST(MessageBuses, EveryBusIsAskedAndEachSilentOneBypassed) {
    testing::TempDir dir;
    const std::string here = dir.path().string();
    FakeBus answers(here + "/answers", Daemon::Answers);
    FakeBus silent(here + "/silent", Daemon::Silent);
    Environment session("DBUS_SESSION_BUS_ADDRESS"), system("DBUS_SYSTEM_BUS_ADDRESS"),
        accessibility("AT_SPI_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + here + "/answers").c_str(), 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + here + "/silent").c_str(), 1);
    ::setenv("AT_SPI_BUS_ADDRESS", ("unix:path=" + here + "/silent").c_str(), 1);

    // Two variables share one silent socket and both have to be reported, in this order, without
    // the session bus that answers.
    EXPECT_EQ(bypassSilentBuses(300ms),
              (std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"}));
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                 ("unix:path=" + here + "/answers").c_str());
    EXPECT_STREQ(std::getenv("AT_SPI_BUS_ADDRESS"), kSilentBusAddress);
}

} // namespace
} // namespace brikko
