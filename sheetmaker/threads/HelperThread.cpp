/*
 * Runs work on a thread of its own, or keeps it for Join to run on the caller's thread when a
 * thread is refused by the system or by the test seam. The seam's three atomics are shared by
 * every HelperThread. Join always ends with the work done and raises its exception.
 */
#include "HelperThread.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace {
std::atomic<bool> GRefused{false};
std::atomic<int> GRefusedStarts{0};
std::atomic<int> GAllowedStarts{0};
}  // namespace

void RefuseHelperThreadsForTests(bool On, int Allowed) {
    // The count is reset only when refusing is turned on, so it can still be read after refusing
    // is turned off.
    if (On) GRefusedStarts = 0;
    GAllowedStarts = Allowed;
    GRefused = On;
}

int HelperThreadsRefusedForTests() { return GRefusedStarts; }

HelperThread::~HelperThread() {
    if (thread_.joinable()) thread_.join();
}

bool HelperThread::Start(std::function<void()> Work) {
    // The earlier work finishes, and raises its error, before work_ is replaced.
    Join();
    work_ = std::move(Work);
    // Each start while refusing takes one from the allowance. With Allowed = 2, fetch_sub returns
    // 2, then 1, and those two start; the third sees 0 and is refused.
    if (GRefused && GAllowedStarts.fetch_sub(1) <= 0) {
        ++GRefusedStarts;
        return false;
    }
    failure_ = nullptr;
    try {
        // The thread's until it is joined.
        thread_ = std::thread([this] {
            try {
                work_();
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    } catch (const std::exception&) {  // std::system_error, or no memory for the thread's state
        // work_ is still set, so Join will run it here.
        return false;
    }
    return true;
}

void HelperThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
        work_ = nullptr;
        std::exception_ptr failure;
        // The swap empties failure_, so a second Join raises nothing.
        std::swap(failure, failure_);
        if (failure) std::rethrow_exception(failure);
        return;
    }
    // No thread took it: it runs here, once.
    std::function<void()> work;
    // work_ is emptied before running, so the work runs once even if it throws.
    std::swap(work, work_);
    if (work) work();
}
