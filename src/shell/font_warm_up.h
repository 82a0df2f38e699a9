#pragma once
// Fontconfig's configuration and Qt's font database are made on a thread of their own while
// the program starts: together they take longer than anything else before the game window can
// be drawn, and nothing asks for a font before the game window makes its controls. Qt's font
// database may be used from any thread.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace brikko {

class FontWarmUp {
public:
    // Starts reading fontconfig's configuration, which needs no application yet.
    FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    // Waits for the thread; one still waiting for the application gives up.
    ~FontWarmUp();

    // The application exists: the thread goes on to resolve the faces the program draws with,
    // which fills Qt's font database.
    void applicationReady();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};

} // namespace brikko
