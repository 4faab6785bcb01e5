// An automatic batch in a process whose threads the system refuses after the first few: started as the
// program starts, with nothing warmed up, it must end with the same files as when every thread starts.
// The helper threads of the program do their work where it was asked for; the toolkit's painter and the
// face library must not wait for threads that never came. Each batch is a fresh process of this program
// with a preloaded library that makes pthread_create fail after the first N threads, and a time limit
// that turns a hang into a failure.

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramBatchFixture.h"

namespace {

using program_batch::RunBatchProcess;

class BatchThreadRefusal : public program_batch::ProgramBatch {};

TEST_F(BatchThreadRefusal, DISABLED_Batch) { RunBatch(); }

// Even with no thread at all: the toolkit paints on the window thread alone, and the window system the
// tests run on (offscreen) reads its events without a thread of its own.
TEST_F(BatchThreadRefusal, SameFilesWhateverThreadsTheSystemRefuses) {
    const std::string batch = "BatchThreadRefusal.DISABLED_Batch";
    const program_batch::BatchRun plain = RunBatchProcess(batch, {}, Folder(), "all");
    ASSERT_FALSE(plain.Child.TimedOut) << plain.Log;
    ASSERT_EQ(plain.Child.ExitCode, 0) << plain.Log;
    ASSERT_EQ(plain.Report.rfind("photos 4\nbusy 0\n", 0), 0u) << plain.Report;
    for (const int allowed : {0, 2, 5, 20}) {
        SCOPED_TRACE(std::to_string(allowed) + " threads allowed");
        std::vector<std::string> added{"LD_PRELOAD=" LUMORA_THREAD_LIMIT_SHIM,
                                       "LUMORA_THREADS_ALLOWED=" + std::to_string(allowed)};
        // AddressSanitizer wants its runtime first among the libraries; the preloaded one needs none.
        const char* asan = std::getenv("ASAN_OPTIONS");
        added.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
        const program_batch::BatchRun run = RunBatchProcess(batch, added, Folder(), std::to_string(allowed));
        EXPECT_FALSE(run.Child.TimedOut) << "hung\n" << run.Log;
        EXPECT_EQ(run.Child.Signal, 0) << run.Log;
        EXPECT_EQ(run.Child.ExitCode, 0) << run.Log;
        EXPECT_EQ(run.Report, plain.Report) << run.Log;
    }
}

}  // namespace
