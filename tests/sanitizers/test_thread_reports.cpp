// The thread stage's suppressions name outside libraries; they must not hide a race of our own that runs
// through one. Here one of our helper threads reads a picture through OpenCV (its copy reads with
// memcpy, which ThreadSanitizer sees) while this thread writes or frees the picture with nothing
// ordering the two: ThreadSanitizer must report it. Run in a child process, since the report ends the
// program. Only meaningful under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <opencv2/core.hpp>

#include "HelperThread.h"

#if defined(__SANITIZE_THREAD__)
#define LUMORA_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMORA_TEST_TSAN 1
#endif
#endif
#ifndef LUMORA_TEST_TSAN
#define LUMORA_TEST_TSAN 0
#endif

namespace {

constexpr int kWidth = 640, kHeight = 480;

enum class Touch { Write, Free, JoinFirst };

// The helper copies the picture through OpenCV and says so through a relaxed flag, which orders
// nothing; then this thread touches the picture. JoinFirst waits for the helper properly instead.
void ReadThroughOpenCVWhile(Touch touch) {
    constexpr std::size_t kBytes = 3 * kWidth * kHeight;
    auto* const pixels = new std::uint8_t[kBytes];
    std::memset(pixels, 0x80, kBytes);
    std::atomic<bool> copied{false};
    HelperThread helper;
    const bool started = helper.Start([&copied, pixels] {
        const cv::Mat copy = cv::Mat(kHeight, kWidth, CV_8UC3, pixels).clone();
        copied.store(copy.at<cv::Vec3b>(0, 0)[0] == 0x80, std::memory_order_relaxed);
    });
    if (!started) std::abort();
    if (touch == Touch::JoinFirst) helper.Join();
    while (!copied.load(std::memory_order_relaxed)) std::this_thread::yield();
    if (touch == Touch::Free)
        delete[] pixels;
    else
        std::memset(pixels, 0, kBytes);
    helper.Join();
    if (touch != Touch::Free) delete[] pixels;
    std::exit(0);
}

class ThreadReports : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!LUMORA_TEST_TSAN) GTEST_SKIP() << "needs ThreadSanitizer (scripts/sanitize thread)";
        // The child starts afresh instead of forking a process that has threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(ThreadReports, AHelperReadingAPictureThroughOpenCVWhileAnotherThreadWritesItIsReported) {
    EXPECT_EXIT(ReadThroughOpenCVWhile(Touch::Write), ::testing::ExitedWithCode(66),
                "ThreadSanitizer: data race.*Write of size .* by main thread");
}

TEST_F(ThreadReports, AHelperReadingAPictureThroughOpenCVWhileAnotherThreadFreesItIsReported) {
    EXPECT_EXIT(ReadThroughOpenCVWhile(Touch::Free), ::testing::ExitedWithCode(66),
                "ThreadSanitizer: data race.*by main thread.*operator delete");
}

// The same work ordered by the join: nothing of OpenCV's own reports.
TEST_F(ThreadReports, TheSameReadOrderedByTheJoinIsNotReported) {
    EXPECT_EXIT(ReadThroughOpenCVWhile(Touch::JoinFirst), ::testing::ExitedWithCode(0), "");
}

}  // namespace
