#pragma once
// A FIFO that nobody writes to: opening it for reading waits for a writer, reading it waits for
// data. `run` makes a call that is given the FIFO's name; should the call still be busy after
// the grace period, the FIFO is opened for writing and closed again, so that the call can
// return, and blocked() tells the test that it waited.

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace brikko::testing {

class SilentFifo {
public:
    explicit SilentFifo(std::string path) : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    }
    ~SilentFifo() { ::unlink(path_.c_str()); }
    SilentFifo(const SilentFifo&) = delete;
    SilentFifo& operator=(const SilentFifo&) = delete;

    bool made() const { return made_; }
    bool blocked() const { return blocked_; }
    const std::string& path() const { return path_; }

    template <typename Call>
    void run(Call&& call, std::chrono::seconds grace = std::chrono::seconds(5)) {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (finished.wait_for(lock, grace, [&] { return done; })) return;
            blocked_ = true;
            // Let the reader in and give it the end of the file, until the call returns.
            while (!done) {
                lock.unlock();
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                lock.lock();
                finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
            }
        });
        call();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        watchdog.join();
    }

private:
    std::string path_;
    bool made_ = false;
    bool blocked_ = false;
};

} // namespace brikko::testing
