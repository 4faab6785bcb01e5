#include "parallel_helpers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <opencv2/core/parallel/parallel_backend.hpp>

namespace facedetect_lib {
namespace {

// The same as the back end it replaces would use, at most eight: the searches gain nothing beyond.
int DefaultThreads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

class ParallelHelpers final : public cv::parallel::ParallelForAPI {
  public:
    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override {
        Loop loop;
        loop.tasks = tasks;
        loop.body = body;
        loop.data = data;
        std::unique_lock<std::mutex> lock(mutex_);
        // Another thread's loop runs, or this is a helper: the loop runs here alone.
        if (loop_ != nullptr || tasks < 2 || wanted_ < 2) {
            lock.unlock();
            Take(loop);
        } else {
            StartHelpers();
            loop_ = &loop;
            ++round_;
            work_.notify_all();
            lock.unlock();
            Take(loop);
            // Every piece is taken: only the helpers that took one are waited for, and those run.
            lock.lock();
            loop_ = nullptr;
            idle_.wait(lock, [&] { return loop.taking == 0; });
        }
        if (loop.failure) std::rethrow_exception(loop.failure);
    }

    // The caller is 0, helper n is n. Not kept in thread-local storage, which the library's threads would
    // get only on first use and whose want of memory ends the process.
    int getThreadNum() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto at = std::find(helpers_.begin(), helpers_.end(), std::this_thread::get_id());
        return at == helpers_.end() ? 0 : int(at - helpers_.begin()) + 1;
    }
    int getNumThreads() const override { return wanted_; }
    int setNumThreads(int threads) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const int before = wanted_;
        wanted_ = threads > 0 ? threads : DefaultThreads();
        return before;
    }
    const char* getName() const override { return "facedetect-helpers"; }

  private:
    struct Loop {
        int tasks = 0;
        FN_parallel_for_body_cb_t body = nullptr;
        void* data = nullptr;
        std::atomic<int> next{0};
        int taking = 0;  // helpers at work on it, under the lock
        std::mutex failureLock;
        std::exception_ptr failure;
    };

    static void Take(Loop& loop) {
        for (int piece; (piece = loop.next.fetch_add(1)) < loop.tasks;) {
            try {
                loop.body(piece, piece + 1, loop.data);
            } catch (...) {  // OpenCV's own loops keep theirs; nothing may leave a helper
                std::lock_guard<std::mutex> lock(loop.failureLock);
                if (!loop.failure) loop.failure = std::current_exception();
            }
        }
    }

    // Under the lock. Helpers are started when they are first wanted and kept for good; one the system
    // refuses is asked for again with the next loop.
    void StartHelpers() {
        while (int(helpers_.size()) + 1 < wanted_) {
            try {
                helpers_.reserve(size_t(wanted_));
                std::thread helper(&ParallelHelpers::Help, this);
                helpers_.push_back(helper.get_id());
                helper.detach();
            } catch (const std::exception&) {  // no thread, or no memory for one
                return;
            }
        }
    }

    void Help() {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return loop_ != nullptr && round_ != seen; });
            seen = round_;
            Loop& loop = *loop_;
            ++loop.taking;
            lock.unlock();
            Take(loop);
            lock.lock();
            if (--loop.taking == 0) idle_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable work_, idle_;
    std::vector<std::thread::id> helpers_;
    Loop* loop_ = nullptr;
    unsigned long round_ = 0;
    std::atomic<int> wanted_{DefaultThreads()};
};

}  // namespace

void UseParallelHelpers() {
    // Never destroyed: its helpers wait on it until the process ends.
    static auto* helpers = new std::shared_ptr<ParallelHelpers>(std::make_shared<ParallelHelpers>());
    cv::parallel::setParallelForBackend(*helpers);
}

}  // namespace facedetect_lib
