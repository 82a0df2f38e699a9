#pragma once
// The claim of a second start, made on a thread of its own while the test's thread answers it.

#include <QByteArray>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "shell/folder_instance.h"

namespace brikko::testing {

inline FolderInstance::Claim claimFromAnotherThread(const QByteArray& token = {}) {
    std::atomic<bool> done = false;
    FolderInstance::Claim claim = FolderInstance::Claim::Refused;
    std::thread second([&] {
        FolderInstance instance;
        claim = instance.claim(token);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
    second.join();
    return claim;
}

} // namespace brikko::testing
