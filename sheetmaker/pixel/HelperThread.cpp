#include "HelperThread.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <utility>

namespace {
std::atomic<bool> GRefused{false};
std::atomic<int> GRefusedStarts{0};
}  // namespace

void RefuseHelperThreadsForTests(bool On) {
    if (On) GRefusedStarts = 0;
    GRefused = On;
}

int HelperThreadsRefusedForTests() { return GRefusedStarts; }

HelperThread::~HelperThread() {
    if (thread_.joinable()) thread_.join();
}

bool HelperThread::Start(std::function<void()> Work) {
    if (thread_.joinable()) Join();
    if (GRefused) {
        ++GRefusedStarts;
        return false;
    }
    try {
        auto shared = std::make_shared<Shared>();
        thread_ = std::thread([shared, work = std::move(Work)] {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> guard(shared->Lock);
            shared->Failure = failure;
            shared->Finished = true;
            shared->Done.notify_all();
        });
        shared_ = std::move(shared);
    } catch (const std::exception&) {  // std::system_error, or no memory for the thread's state
        return false;
    }
    return true;
}

bool HelperThread::WaitFor(int Milliseconds) {
    if (!thread_.joinable()) return true;
    std::unique_lock<std::mutex> lock(shared_->Lock);
    return shared_->Done.wait_for(lock, std::chrono::milliseconds(Milliseconds),
                                  [this] { return shared_->Finished; });
}

void HelperThread::Join() {
    if (!thread_.joinable()) return;
    thread_.join();
    std::exception_ptr failure;
    std::swap(failure, shared_->Failure);
    shared_.reset();
    if (failure) std::rethrow_exception(failure);
}
