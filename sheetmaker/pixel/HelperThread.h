#pragma once
// A helper thread of the sheet maker. Starting one may fail (no memory for its stack, a thread limit);
// that is no failure of the work: Start says so and the caller does the work itself. A failure inside
// the work is carried to the thread that joins, and raised there as the error it is.

#include <exception>
#include <functional>
#include <thread>

class HelperThread {
  public:
    HelperThread() = default;
    ~HelperThread();  // joins; a failure of the work that nobody joined for is dropped
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Starts Work on a thread of its own. False when no thread can be had (nothing runs then). Work given
    // as std::ref of a callable that outlives the thread costs no allocation before Start is reached.
    bool Start(std::function<void()> Work);
    bool Started() const { return thread_.joinable(); }
    // Waits for the work and raises here what it raised.
    void Join();

  private:
    std::thread thread_;
    std::exception_ptr failure_;  // written by the thread, read only after it was joined
};

// Test seam: while on, no helper thread starts, as when the system refuses one; but the first Allowed
// starts after it was turned on.
void RefuseHelperThreadsForTests(bool On, int Allowed = 0);
// The starts it refused since it was last turned on.
int HelperThreadsRefusedForTests();
