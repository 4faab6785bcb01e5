#pragma once
// Guards for tests that could hang or must run under process limits: a hang fails the test instead of
// blocking the suite.
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Builds under a sanitizer reserve far more address space than any limit of a test allows.
#include "Sanitizers.h"

namespace testsupport {

// A field of /proc/self/status in kB ("VmSize:", "VmPeak:"); 0 when it is missing.
inline long long ProcessStatusKilobytes(const std::string& Key) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long long value = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (Key.compare(0, std::string::npos, line, Key.size()) == 0) value = std::atoll(line + Key.size());
    std::fclose(status);
    return value;
}

// Limits this process's address space (RLIMIT_AS) to Bytes: what it maps beyond fails as on a machine
// out of memory, thread stacks included. For child processes only. Only the soft limit, as `ulimit -Sv`
// sets it, so that the test can lift it again to report what it saw.
inline bool LimitAddressSpace(long long Bytes) {
    struct rlimit rl;
    if (getrlimit(RLIMIT_AS, &rl) != 0) return false;
    rl.rlim_cur = static_cast<rlim_t>(Bytes);
    return setrlimit(RLIMIT_AS, &rl) == 0;
}

inline void LiftAddressSpaceLimit() {
    struct rlimit rl;
    if (getrlimit(RLIMIT_AS, &rl) != 0) return;
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_AS, &rl);
}

// Aborts the whole test program when the scope is not left within the time given; the message names
// what hung. Use it around a call on the window thread (a window test cannot run in a child process).
// Under a sanitizer the limit grows by the slowdown it brings.
class Watchdog {
  public:
    Watchdog(std::chrono::milliseconds Limit, std::string What) : what_(std::move(What)) {
        thread_ = std::thread([this, Limit = Limit * kSanitizerSlowdown] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_cv_.wait_for(lock, Limit, [this] { return done_; })) {
                std::fprintf(stderr, "watchdog: %s did not finish in time\n", what_.c_str());
                std::fflush(stderr);
                std::_Exit(86);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

// How a child process ended.
struct ChildResult {
    bool TimedOut = false;
    int ExitCode = -1;  // when it exited
    int Signal = 0;     // when a signal ended it
};

// Runs Body in a forked child (its return value is the exit code) and waits at most Limit (grown by a
// sanitizer's slowdown); a child that is still running then is killed and reported as timed out.
// FileSizeLimit, when not negative, is set as the child's RLIMIT_FSIZE before Body runs.
inline ChildResult RunInChild(const std::function<int()>& Body, std::chrono::milliseconds Limit,
                              long long FileSizeLimit = -1) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (FileSizeLimit >= 0) {
            struct rlimit rl;
            rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(FileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &rl);
        }
        int code = 0;
        try {
            code = Body();
        } catch (...) {
            code = 99;
        }
        std::fflush(nullptr);
        std::_Exit(code);
    }
    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + Limit * kSanitizerSlowdown;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.TimedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
    return result;
}

// Runs this program again in a fresh process: with Arguments after its name, the environment plus Added
// ("NAME=value"), its output into the file Log, killed as timed out after Limit. A fresh process, unlike
// a forked one, starts with no thread and nothing the test has done. AddressSpace, when not 0, limits its
// address space (RLIMIT_AS) from its start, as the shell's ulimit -Sv does.
inline ChildResult RunThisProgram(std::vector<std::string> Arguments, std::vector<std::string> Added,
                                  const std::string& Log, std::chrono::milliseconds Limit,
                                  long long AddressSpace = 0) {
    Arguments.insert(Arguments.begin(), "/proc/self/exe");
    std::vector<char*> argv, envp;
    for (std::string& a : Arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    for (std::string& e : Added) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Only what may be done between fork and exec.
    return RunInChild(
        [&] {
            const int fd = open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            if (AddressSpace > 0) LimitAddressSpace(AddressSpace);
            execve(argv[0], argv.data(), envp.data());
            return 127;
        },
        Limit);
}

}  // namespace testsupport
