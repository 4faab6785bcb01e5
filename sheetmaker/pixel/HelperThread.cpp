/*
 * Runs work on a std::thread and hands any exception it raises to whoever joins. Start joins an
 * earlier thread, then refuses (test switch), fails to create the thread, or launches a lambda
 * that keeps the exception in failure_. Join swaps failure_ out before rethrowing, so each failure
 * is raised once.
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
    if (On) GRefusedStarts = 0;
    GAllowedStarts = Allowed;
    GRefused = On;
}

int HelperThreadsRefusedForTests() { return GRefusedStarts; }

HelperThread::~HelperThread() {
    if (thread_.joinable()) thread_.join();
}

bool HelperThread::Start(std::function<void()> Work) {
    if (thread_.joinable()) Join();
    // Each start while refusing takes one from the allowance; once the allowance was already 0 or
    // less, the start is refused and counted.
    if (GRefused && GAllowedStarts.fetch_sub(1) <= 0) {
        ++GRefusedStarts;
        return false;
    }
    failure_ = nullptr;
    try {
        thread_ = std::thread([this, work = std::move(Work)] {
            try {
                work();
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    } catch (const std::exception&) {  // std::system_error, or no memory for the thread's state
        return false;
    }
    return true;
}

void HelperThread::Join() {
    if (!thread_.joinable()) return;
    thread_.join();
    std::exception_ptr failure;
    std::swap(failure, failure_);
    if (failure) std::rethrow_exception(failure);
}
