// A program that starts threads, or drives code that does, belongs to the thread stage
// (LUMORA_THREAD_TESTS in tests/CMakeLists.txt), which runs it under ThreadSanitizer. Every other test
// program of the plain build has this linked in: every thread start passes here, and a test that started
// one fails and says where the program's name goes. The toolkit's own threads and the tests' watchdogs
// do not count: neither runs code of ours. Threads of a forked child count for the test that forked it.

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <thread>
#include <typeinfo>

namespace {

// In memory that a forked child shares.
std::atomic<int>* StartedThreads() {
    static std::atomic<int>* const counter = [] {
        void* page = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        return page == MAP_FAILED ? new std::atomic<int>(0) : new (page) std::atomic<int>(0);
    }();
    return counter;
}

bool InLibrary(const void* Address, const char* Name) {
    Dl_info info;
    return dladdr(Address, &info) != 0 && info.dli_fname != nullptr && std::strstr(info.dli_fname, Name);
}

bool CountsForTheThreadStage(const void* Caller, void* (*Start)(void*), void* Argument) {
    if (InLibrary(Caller, "libQt6") || InLibrary(Caller, "libglib")) return false;
    // A std::thread: its state's type names the callable it runs.
    if (InLibrary(reinterpret_cast<const void*>(Start), "libstdc++")) {
        const auto* state = static_cast<const std::thread::_State*>(Argument);
        return std::strstr(typeid(*state).name(), "Watchdog") == nullptr;
    }
    return true;
}

class ThreadStageCheck : public ::testing::Environment {
  public:
    void TearDown() override {
        const int started = StartedThreads()->load();
        if (started > 0)
            ADD_FAILURE()
                << "This test started " << started << " thread(s) (helper threads, OpenCV's pool or "
                << "its own): add " << LUMORA_TEST_PROGRAM
                << " to LUMORA_THREAD_TESTS in tests/CMakeLists.txt, so that the thread stage runs it.";
    }
};

[[maybe_unused]] ::testing::Environment* const GCheck =
    ::testing::AddGlobalTestEnvironment(new ThreadStageCheck);

}  // namespace

extern "C" int pthread_create(pthread_t* Thread, const pthread_attr_t* Attributes, void* (*Start)(void*),
                              void* Argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (CountsForTheThreadStage(__builtin_return_address(0), Start, Argument)) ++*StartedThreads();
    return create(Thread, Attributes, Start, Argument);
}
