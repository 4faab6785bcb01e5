// Work handed to a helper thread runs on it, or, when no thread can be had, on the thread that joins, when
// it joins; what the work raised is raised again where it is joined.

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "HelperThread.h"

namespace {

TEST(HelperThread, AFailureOfTheWorkIsRaisedWhereItIsJoined) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "run at the join" : "on its own thread");
        RefuseHelperThreadsForTests(refused);
        HelperThread t;
        EXPECT_EQ(t.Start([] { throw std::bad_alloc(); }), !refused);
        RefuseHelperThreadsForTests(false);
        EXPECT_THROW(t.Join(), std::bad_alloc);
        // Joined once: the failure is not raised again.
        EXPECT_NO_THROW(t.Join());
    }
}

TEST(HelperThread, WorkThatNoThreadTookRunsOnceOnTheJoiningThread) {
    std::thread::id ranOn;
    int runs = 0;
    RefuseHelperThreadsForTests(true);
    HelperThread t;
    EXPECT_FALSE(t.Start([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    }));
    RefuseHelperThreadsForTests(false);
    EXPECT_EQ(runs, 0);
    t.Join();
    t.Join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Never joined: it never runs.
    RefuseHelperThreadsForTests(true);
    {
        HelperThread dropped;
        dropped.Start([&] { ++runs; });
    }
    RefuseHelperThreadsForTests(false);
    EXPECT_EQ(runs, 1);
}

TEST(HelperThread, AStartFinishesTheWorkStartedBefore) {
    std::atomic<int> order{0};
    int first = 0, second = 0;
    RefuseHelperThreadsForTests(true, 1);
    HelperThread t;
    EXPECT_TRUE(t.Start([&] { first = ++order; }));
    EXPECT_FALSE(t.Start([&] { second = ++order; }));
    EXPECT_EQ(first, 1);
    t.Join();
    RefuseHelperThreadsForTests(false);
    EXPECT_EQ(second, 2);
}

}  // namespace
