#pragma once
// Work handed to a helper thread of the sheet maker, or done here when none can be had. Starting a thread
// may fail (no memory for its stack, a thread limit); that is no failure of the work: it then runs on the
// thread that joins, when it joins. Either way the work has run when Join returns, and what it raised is
// raised there as the error it is.

#include <exception>
#include <functional>
#include <thread>

class HelperThread {
  public:
    HelperThread() = default;
    ~HelperThread();  // waits for a started thread; work that no thread took and nobody joined is dropped
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Starts Work on a thread of its own, after finishing what was started before; true when a thread took
    // it, false when it waits for Join. Work given as std::ref of a callable that outlives the join costs
    // no allocation before Start is reached.
    bool Start(std::function<void()> Work);
    // Waits for the thread, or runs the work here, and raises what it raised.
    void Join();

  private:
    std::thread thread_;
    std::function<void()> work_;  // the thread's while it runs
    std::exception_ptr failure_;  // written by the thread, read only after it was joined
};

// Test seam: while on, no helper thread starts, as when the system refuses one; but the first Allowed
// starts after it was turned on.
void RefuseHelperThreadsForTests(bool On, int Allowed = 0);
// The starts it refused since it was last turned on.
int HelperThreadsRefusedForTests();
