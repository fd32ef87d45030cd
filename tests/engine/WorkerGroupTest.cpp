#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/core/WorkerGroup.h"

namespace {

using engine::WorkerGroup;

// Every part runs once, each on a thread of its own (none on the caller's), and
// Join returns only when all are done; a group is started again after a Join.
TEST(WorkerGroupTest, EveryPartRunsOnceOnItsOwnThreadBeforeJoinReturns) {
    for (int count : {0, 1, 4}) {
        WorkerGroup group;
        std::atomic<int> done{0};
        std::atomic<unsigned> seen{0};
        std::atomic<bool> onCaller{false};
        const auto caller = std::this_thread::get_id();
        for (int round = 0; round < 2; ++round) {
            group.Start(count, [&](int k) {
                if (std::this_thread::get_id() == caller) onCaller = true;
                seen.fetch_or(1u << k);
                ++done;
            });
            group.Join();
        }
        EXPECT_EQ(done.load(), 2 * count) << count << " parts";
        EXPECT_EQ(seen.load(), (1u << count) - 1) << count << " parts";
        EXPECT_FALSE(onCaller.load());
    }
}

// Finished tells, without waiting, whether every part has ended.
TEST(WorkerGroupTest, FinishedTellsWhetherEveryPartHasEnded) {
    WorkerGroup group;
    EXPECT_TRUE(group.Finished());
    std::atomic<bool> release{false};
    group.Start(3, [&](int k) {
        if (k == 2)
            while (!release) std::this_thread::yield();
    });
    EXPECT_FALSE(group.Finished());
    release = true;
    while (!group.Finished()) std::this_thread::yield();
    group.Join();
    EXPECT_TRUE(group.Finished());
}

}  // namespace
