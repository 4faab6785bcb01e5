// A helper thread either runs its work or says at once that it could not start; what the work raised is
// raised again where it is joined.

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

#include "HelperThread.h"

namespace {

TEST(HelperThread, AFailureOfTheWorkIsRaisedWhereItIsJoined) {
    HelperThread t;
    ASSERT_TRUE(t.Start([] { throw std::bad_alloc(); }));
    EXPECT_THROW(t.Join(), std::bad_alloc);
    // Joined once: the failure is not raised again.
    EXPECT_NO_THROW(t.Join());
}

TEST(HelperThread, ARefusedStartRunsNothing) {
    std::atomic<bool> ran{false};
    RefuseHelperThreadsForTests(true);
    HelperThread t;
    EXPECT_FALSE(t.Start([&] { ran = true; }));
    RefuseHelperThreadsForTests(false);
    EXPECT_FALSE(t.Started());
    EXPECT_NO_THROW(t.Join());
    EXPECT_FALSE(ran);
}

}  // namespace
