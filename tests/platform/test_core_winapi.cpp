// The Windows calls on Linux: folder listing, shell opens, libraries, memory counters, documents folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CoreSeams.h"
#include "SpecialFiles.h"
#include "SysUtils.h"
#include "Watchdog.h"
#include "WinApi.h"

namespace {

// Builds a path under gtest's temporary folder and removes anything an earlier run left there
// before recreating it empty, so each test starts from a known folder.
std::string FreshDir(const std::string& Name) {
    const std::string dir = testing::TempDir() + Name;
    std::filesystem::remove_all(dir);
    ForceDirectories(dir);
    return dir;
}

// Collects every entry that FindFirstFileA and FindNextFileA give for a pattern as name and
// is-folder pairs, in the order the calls give them. The expected lists below are sorted without
// regard to case, with "." and ".." first (A.INI, b.ini, Lumora.ini), so that order is part of
// what is checked.
std::vector<std::pair<std::string, bool>> List(const std::string& Pattern) {
    std::vector<std::pair<std::string, bool>> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(Pattern.c_str(), &fd);
    // An invalid handle means nothing matched; returning here keeps FindClose away from a handle
    // that was never opened.
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        // Only the FILE_ATTRIBUTE_DIRECTORY bit decides the flag, so folders read true and plain
        // files false.
        out.emplace_back(fd.cFileName, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(h, &fd));
    // The first close must succeed so that the second, on the line below, tests a released handle.
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));  // a closed handle is refused, not used
    return out;
}

// Five files with mixed-case names and one folder named like a file (sub.ini) show how patterns
// and the folder flag combine.
TEST(CoreWinApi, FolderListingReturnsDotsAndMarksFolders) {
    const std::string dir = FreshDir("core_listing");
    for (const char* f : {"b.ini", "A.INI", "Lumora.ini", "photo.JPG", "notes.txt"})
        WriteFileAtomic(dir + "/" + f, "x");
    ForceDirectories(dir + "/sub.ini");

    using Entries = std::vector<std::pair<std::string, bool>>;
    // "*.*" matches every entry, including the two dot entries, which are reported as folders.
    EXPECT_EQ(List(dir + "/*.*"), (Entries{{".", true},
                                           {"..", true},
                                           {"A.INI", false},
                                           {"b.ini", false},
                                           {"Lumora.ini", false},
                                           {"notes.txt", false},
                                           {"photo.JPG", false},
                                           {"sub.ini", true}}));
    // Extensions match without regard to case (A.INI matches *.ini), and folders match as files
    // do, so sub.ini appears with true while notes.txt and photo.JPG are left out.
    EXPECT_EQ(List(dir + "/*.ini"),
              (Entries{{"A.INI", false}, {"b.ini", false}, {"Lumora.ini", false}, {"sub.ini", true}}));
    // "?" stands for exactly one character: A.INI and b.ini have one-letter stems, while
    // Lumora.ini and sub.ini do not.
    EXPECT_EQ(List(dir + "/?.ini"), (Entries{{"A.INI", false}, {"b.ini", false}}));
    EXPECT_TRUE(List(dir + "/*.bmp").empty());
    // A pattern inside a folder that does not exist yields an invalid handle, so List returns an
    // empty vector.
    EXPECT_TRUE(List(dir + "/missing/*.*").empty());
    // FindNextFileA must return false on the invalid handle even when it is given a null data
    // pointer.
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, nullptr));
}

TEST(CoreWinApi, CurrentDirectoryFollowsSetCurrentDirectory) {
    // The current folder is process-wide, so it is saved here and restored at the end; otherwise
    // later tests would run inside the temporary folder.
    const std::string saved = GetCurrentDirectory();
    const std::string dir = FreshDir("core_cwd");
    EXPECT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    // The reported folder carries no trailing delimiter, so the expected value is stripped of one.
    EXPECT_EQ(GetCurrentDirectory(), ExcludeTrailingPathDelimiter(dir));
    EXPECT_FALSE(SetCurrentDirectoryA((dir + "/missing").c_str()));
    // This restores the folder saved at the start.
    EXPECT_TRUE(SetCurrentDirectoryA(saved.c_str()));
}

TEST(CoreWinApi, ShellOpenIsRecordedUnderTheSeam) {
    // The folder name holds a shell separator and a command; the recorded File must equal the
    // whole name, separator included.
    const std::string dir = FreshDir("core_shell; rm -rf x");
    // Clearing first means the size check counts only this test's call.
    CoreSeams::ClearShellOpens();
    CoreSeams::RecordShellOpens(true);
    // As in the Windows API, a result above 32 means success and 32 or below means failure, so the
    // returned handle is cast to an integer for the comparison.
    const auto code = reinterpret_cast<intptr_t>(
        ShellExecuteA(nullptr, "open", dir.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    EXPECT_GT(code, 32);
    ASSERT_EQ(CoreSeams::ShellOpens().size(), 1u);
    EXPECT_EQ(CoreSeams::ShellOpens()[0].Operation, "open");
    EXPECT_EQ(CoreSeams::ShellOpens()[0].File, dir);
    // Even while recording is on, a missing file gives a failure code.
    EXPECT_LE(reinterpret_cast<intptr_t>(
                  ShellExecuteA(nullptr, "open", "/nonexistent/readme.txt", nullptr, nullptr, 1)),
              32);
    // Recording is switched off and the list emptied so that no entry leaks into other tests.
    CoreSeams::RecordShellOpens(false);
    CoreSeams::ClearShellOpens();
    // Outside the seam a missing file is refused before anything is started.
    EXPECT_LE(reinterpret_cast<intptr_t>(
                  ShellExecuteA(nullptr, "open", "/nonexistent/readme.txt", nullptr, nullptr, 1)),
              32);
}

// Copies the system's libm into a program folder under a new name, then loads it by a
// Windows-style name: "mathx.dll" is expected to find libmathx.so next to the program path.
TEST(CoreWinApi, LibrariesAreLoadedFromTheProgramFolderUnderTheirLinuxName) {
    std::string libm;
    // These are the usual places of libm on common Linux layouts; if several exist, the last one
    // found is used.
    for (const char* p : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                          "/lib/aarch64-linux-gnu/libm.so.6", "/lib64/libm.so.6"})
        if (FileExists(p)) libm = p;
    if (libm.empty()) GTEST_SKIP() << "no libm to load";
    const std::string dir = FreshDir("core_program");
    WriteFileAtomic(dir + "/libmathx.so", ReadFileBytes(libm));
    // The program file itself is never created; the lookup is expected to use only its folder.
    SetProgramFilePathForTests(dir + "/Lumora");
    HMODULE h = LoadLibraryA("mathx.dll");
    ASSERT_NE(h, nullptr);
    // cos is an export of libm, so this real symbol lookup must succeed where the made-up name on
    // the next line fails.
    FARPROC cosine = GetProcAddress(h, "cos");
    EXPECT_NE(cosine, nullptr);
    EXPECT_EQ(GetProcAddress(h, "no_such_export"), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(LoadLibraryA("missing.dll"), nullptr);
    // An empty path brings back the real program path, which must differ from the test one and
    // exist on disk.
    SetProgramFilePathForTests("");
    EXPECT_NE(ProgramFilePath(), dir + "/Lumora");
    EXPECT_TRUE(FileExists(ProgramFilePath()));
}

// The face-detection library is loaded at every recognition: a special file in its place is no library.
TEST(CoreWinApi, SpecialFilesAreNoLibraries) {
    // For each kind in the special-file table, a special file takes the library's place; the
    // watchdog fails the test after five seconds, so a load that blocks on the file is caught
    // instead of hanging the run.
    const std::string dir = FreshDir("core_program_special");
    SetProgramFilePathForTests(dir + "/Lumora");
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        // The same path is reused each round, so each call must succeed over the file the previous
        // round left.
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, dir + "/libfacedetect.so")) << kind.What;
        testsupport::Watchdog watchdog(std::chrono::seconds(5), std::string("loading a ") + kind.What);
        EXPECT_EQ(LoadLibraryA("facedetect.dll"), nullptr) << kind.What;
    }
    // An empty path brings back the real program path for the tests that follow.
    SetProgramFilePathForTests("");
}

// A library that does not load says why, as the recognition needs to tell a want of memory from a
// missing or broken library: under an address space too small for the face library, the loader's
// failure is a want of memory.
TEST(CoreWinApi, FailedLoadsSayWhy) {
    // Full paths are passed here, not Windows-style names: a missing file must report
    // ERROR_MOD_NOT_FOUND and a text file ERROR_BAD_EXE_FORMAT.
    const std::string dir = FreshDir("core_program_failures");
    WriteFileAtomic(dir + "/libtext.so", "not a library\n");
    EXPECT_EQ(LoadLibraryA((dir + "/libmissing.so").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryA((dir + "/libtext.so").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    // The memory case runs in a child process so that the address-space limit never reaches the
    // test runner; the child has 30 seconds to finish.
    const testsupport::ChildResult child = testsupport::RunInChild(
        [] {
            // VmSize is read in kilobytes and shifted by 10 to get bytes, so 200000 kB becomes
            // 204800000 bytes.
            const long long inUse = testsupport::ProcessStatusKilobytes("VmSize:") << 10;
            // The limit is the current use plus 4 << 20 = 4194304 bytes. Exit codes 100 (setup
            // failed) and 101 (the library loaded anyway) tell the parent which step went wrong.
            if (inUse == 0 || !testsupport::LimitAddressSpace(inUse + (4 << 20))) return 100;
            if (LoadLibraryA(LUMORA_PROGRAM_DIR "/libfacedetect.so") != nullptr) return 101;
            // The last error becomes the exit code, which the parent compares with
            // ERROR_NOT_ENOUGH_MEMORY.
            return int(GetLastError());
        },
        std::chrono::seconds(30));
    // A signal of 0 means the child ended by exiting, not by crashing on the failed load.
    EXPECT_EQ(child.Signal, 0);
    EXPECT_EQ(child.ExitCode, int(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(CoreWinApi, MemoryCountersComeFromTheProcess) {
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
    ASSERT_NE(p, nullptr);
    PROCESS_MEMORY_COUNTERS c;
    ASSERT_TRUE(GetProcessMemoryInfo(p, &c, sizeof c));
    // The call fills cb with the size of the structure.
    EXPECT_EQ(c.cb, sizeof c);
    EXPECT_GT(c.PageFaultCount, 0ul);
    EXPECT_GT(c.WorkingSetSize, 0ul);
    // Peak values are never below the current ones.
    EXPECT_GE(c.PeakWorkingSetSize, c.WorkingSetSize);
    EXPECT_GT(c.PagefileUsage, 0ul);
    EXPECT_GE(c.PeakPagefileUsage, c.PagefileUsage);
    // Summing the four pool-quota fields checks with one comparison that each of them is zero.
    EXPECT_EQ(c.QuotaPagedPoolUsage + c.QuotaPeakPagedPoolUsage + c.QuotaNonPagedPoolUsage +
                  c.QuotaPeakNonPagedPoolUsage,
              0ul);
    // A size of 8 is smaller than the structure, so the call is refused.
    EXPECT_FALSE(GetProcessMemoryInfo(p, &c, 8));
    EXPECT_TRUE(CloseHandle(p));
    // After the first close the handle is dead: a second close fails, and so does a query through
    // it.
    EXPECT_FALSE(CloseHandle(p));
    EXPECT_FALSE(GetProcessMemoryInfo(p, &c, sizeof c));
    // An id one above the current process's gives null.
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId() + 1), nullptr);
}

TEST(CoreWinApi, DocumentsFolderIsTheXdgOneElseHome) {
    // HOME and XDG_CONFIG_HOME belong to the whole process, so both are saved here and restored at
    // the end.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfigValue = savedConfig ? savedConfig : "";
    const std::string home = FreshDir("core_home");
    setenv("HOME", home.c_str(), 1);
    // With XDG_CONFIG_HOME unset, the settings file is looked for under HOME/.config.
    unsetenv("XDG_CONFIG_HOME");
    ForceDirectories(home + "/.config");
    // The entry uses $HOME, which must be replaced by the test home, and a non-ASCII folder name,
    // which must come through unchanged.
    WriteFileAtomic(home + "/.config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/文書\"\n");

    std::string path;
    // The result comes back in a std::string passed as the last argument.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(path, home);  // the folder named does not exist yet
    ForceDirectories(home + "/文書");
    // Once the named folder exists, it wins over HOME.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(path, home + "/文書");
    // A folder id other than CSIDL_PERSONAL gets a result other than S_OK.
    EXPECT_NE(SHGetFolderPathW(nullptr, 0x1A, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);

    // A special file in place of the desktop's settings leaves the home folder, at once.
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        // Each special file replaces the settings file; reading it must neither block nor yield a
        // folder, so the answer falls back to HOME within the watchdog's five seconds.
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, home + "/.config/user-dirs.dirs")) << kind.What;
        testsupport::Watchdog watchdog(std::chrono::seconds(5), std::string("settings as a ") + kind.What);
        EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(path, home) << kind.What;
    }

    // XDG_CONFIG_HOME is set again only if it was set before; otherwise it stays unset, as this
    // test left it.
    setenv("HOME", savedHome.c_str(), 1);
    if (savedConfig) setenv("XDG_CONFIG_HOME", savedConfigValue.c_str(), 1);
}

TEST(CoreWinApi, SleepAndTicks) {
    const DWORD t0 = GetTickCount();
    Sleep(20);
    // A threshold of 19 instead of 20 allows for millisecond rounding between the two reads of the
    // tick count.
    EXPECT_GE(GetTickCount() - t0, 19ul);
}

// A wait with work in it: it ends no earlier than its length after it began, and the sleep count takes the
// whole of it, at most its length (work that ran over it is not a wait). Skipping, it returns at once and
// counts its length.
TEST(CoreWinApi, SleepRestCountsTheWholeWait) {
    using namespace std::chrono;
    struct Case {
        int WorkMs;
        bool Skip;
    } cases[] = {{0, false}, {30, false}, {150, false}, {0, true}, {150, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "work " << c.WorkMs << " ms, skipping " << c.Skip);
        // Skipping is switched on before the clock starts and off again before any check, so a
        // failing check can never leave it on for the next case.
        CoreSeams::SkipSleeps(c.Skip);
        const auto since = steady_clock::now();
        // This sleep stands for the work done since the start; SleepRest should then wait only for
        // what is left of the 60 ms.
        std::this_thread::sleep_for(milliseconds(c.WorkMs));
        // The count is taken as a difference of the seam's running total, so sleeps from earlier
        // in the process do not enter it.
        const double before = CoreSeams::SleptMilliseconds();
        const auto called = steady_clock::now();
        // With 30 ms of work it sleeps about 30 ms more and counts about 60; with 150 ms of work
        // it sleeps no more and still counts 60, not 150.
        SleepRest(since, 60);
        const double counted = CoreSeams::SleptMilliseconds() - before;
        const double inCall = duration<double, std::milli>(steady_clock::now() - called).count();
        const double elapsed = duration<double, std::milli>(steady_clock::now() - since).count();
        CoreSeams::SkipSleeps(false);
        if (c.Skip) {
            // When skipping, the count is exactly the length and the call returns in well under 40
            // ms, whatever the work was.
            EXPECT_NEAR(counted, 60.0, 0.01);
            EXPECT_LT(inCall, 40.0);
            continue;
        }
        EXPECT_GE(elapsed, 60.0);
        // The count is the wait: 60 ms and the sleep's own lateness, never the work beyond it.
        EXPECT_GE(counted, 59.9);
        // The 80 ms of slack covers a late wake-up on a busy machine yet stays below 150, so
        // counting the 150 ms of work would fail.
        EXPECT_LT(counted, 60.0 + 80.0);
    }
}

}  // namespace
