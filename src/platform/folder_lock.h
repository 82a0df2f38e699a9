#pragma once
// The lock file that keeps one game per data folder: a small regular file made by this program,
// holding an exclusive flock for the game's whole life, with the game's process and the name
// of its raise socket inside. The kernel drops the flock however the game ends, so a lock left
// by a crash is recognised by nobody holding it. Where the file system has no locks (NFS without
// its lock service answers ENOLCK) the file itself is the lock, made with O_EXCL, and a lock
// left by a crash is recognised by its process: gone, or another one under the same number.
//
// Nothing under the name is ever followed, waited on or read beyond a few hundred bytes: a link,
// a FIFO, a device, a folder, a large or a foreign file is refused with a reason that names it.

#include <string>
#include <sys/types.h>

#include "platform/unique_fd.h"

namespace brikko {

class FolderLock {
public:
    static constexpr char kName[] = "brikko.lock";
    // A lock of ours is a few lines; anything larger is some other file.
    static constexpr off_t kMaxSize = 1024;

    enum class Outcome {
        Taken,     // ours until release()
        Held,      // a live game, or another program, holds it; holderSocket() may name it
        Unguarded, // the folder takes no new file, so there is nothing to guard; reason() says why
        Refused,   // something else is in the way; reason() says what and names it
    };

    // For the lock file in `folder`, an absolute path.
    explicit FolderLock(std::string folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // One attempt; never blocks. A lock that no live process holds is taken over.
    Outcome tryTake();
    // Records in the taken lock the socket through which this game is asked to come forward.
    void publish(const std::string& socketName);
    // Removes the lock file and lets it go; nothing when it is not held.
    void release();

    const std::string& path() const { return path_; }
    // After Unguarded or Refused: the reason, a sentence for the player naming the file.
    const std::string& reason() const { return reason_; }
    // After Held: the holder's socket, empty while the holder has named none.
    const std::string& holderSocket() const { return holderSocket_; }
    // After Taken: the file system has no locks and the file itself is the lock.
    bool withoutKernelLocks() const { return withoutKernelLocks_; }

private:
    enum class Step { Done, Again };
    Step create(Outcome& outcome);
    Step probe(Outcome& outcome);
    Outcome refuse(std::string reason);
    bool stillAtPath(int fd) const;
    void removeIfAtPath(int fd) const;
    void write(const std::string& socketName);

    std::string folder_;
    std::string path_;
    UniqueFd fd_{-1};
    bool withoutKernelLocks_ = false;
    std::string reason_;
    std::string holderSocket_;
};

} // namespace brikko
