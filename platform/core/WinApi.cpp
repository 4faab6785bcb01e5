/*
 * Puts a subset of Windows calls over POSIX, Qt-free: folder listing, shell open, thread-local
 * last error, shared libraries, memory counters of the own process, sleeping and the documents
 * folder. Find and process handles are heap objects recorded in one registry, and every call that
 * takes a handle looks it up there before casting it. A find handle holds the whole listing, read
 * and sorted at once, so later changes to the folder do not show in it. Sleeps and shell opens go
 * through CoreSeams, which can record them instead of acting.
 */
#include "WinApi.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CoreSeams.h"
#include "StringList.h"
#include "SysUtils.h"

namespace {

// Handles given out by this file; anything else is refused instead of being dereferenced.
std::set<void*>& LiveHandles() {
    // One set for both handle kinds; it is never locked, so handles are meant to be used from one
    // thread.
    static std::set<void*> handles;
    return handles;
}

// The sorted listing taken by FindFirstFileA; Next is the index FindNextFileA returns next, and
// Next == Entries.size() means the listing is used up.
struct FindState {
    std::vector<WIN32_FIND_DATAA> Entries;
    size_t Next = 0;
};

// Exists only so OpenProcess has a distinct heap address to hand out and register.
struct ProcessHandle {
    DWORD Pid;
};

// Folds ASCII letters only; bytes of UTF-8 sequences pass through unchanged, so non-ASCII letters
// match only in the same case.
unsigned char FoldByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

// "*" any run, "?" one byte; letters without regard to case.
bool MatchMask(const char* Mask, const char* Name) {
    // Greedy matching with one remembered star: on a mismatch the name restarts one byte past
    // where the last "*" began matching. Example: mask "*.txt" and name "a.b.txt" first fail at
    // "b", then retry from "." and later positions until ".txt" lines up with the end.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*Name) {
        if (*Mask == '*') {
            starMask = ++Mask;
            starName = Name;
        } else if (*Mask == '?' || FoldByte(static_cast<unsigned char>(*Mask)) ==
                                       FoldByte(static_cast<unsigned char>(*Name))) {
            ++Mask;
            ++Name;
        } else if (starMask) {
            Mask = starMask;
            Name = ++starName;
        } else {
            return false;
        }
    }
    while (*Mask == '*') ++Mask;
    return *Mask == '\0';
}

bool WindowsMaskMatches(const std::string& Mask, const std::string& Name) {
    // "*.*" matches every name, also those without a full stop, as on Windows.
    if (Mask == "*.*" || Mask == "*") return true;
    return MatchMask(Mask.c_str(), Name.c_str());
}

void CopyName(const std::string& Name, char (&Dest)[MAX_PATH]) {
    // n starts at 259 at most, leaving room for the NUL. If the byte at the cut is a continuation
    // byte (10xxxxxx), n steps back until it reaches a lead byte, so the copy stops before the
    // split character.
    size_t n = std::min(Name.size(), static_cast<size_t>(MAX_PATH - 1));
    // Never cut a UTF-8 character in half.
    while (n > 0 && n < Name.size() && (static_cast<unsigned char>(Name[n]) & 0xC0) == 0x80) --n;
    std::memcpy(Dest, Name.data(), n);
    Dest[n] = '\0';
}

std::string ProgramFolder() { return ExtractFilePath(ProgramFilePath()); }

// Tries each PATH entry in order and returns the first executable candidate, or an empty string
// when none is found.
std::string FindInPath(const std::string& Program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry, as in "a::b", means the current folder.
        const std::string candidate = IncludeTrailingPathDelimiter(dir.empty() ? "." : dir) + Program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

// Runs Argv detached: the middle child exits at once, so no zombie is left and nothing waits.
bool SpawnDetached(const std::vector<std::string>& Argv) {
    // The pointers borrow Argv's buffers, which stay alive until the call returns; execv needs a
    // null-terminated array.
    std::vector<char*> args;
    for (const std::string& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (fork() == 0) {
            // execv does no PATH search, so Argv[0] must be a full path, as FindInPath returns.
            execv(args[0], args.data());
            _exit(127);
        }
        _exit(0);
    }
    // Only the middle child is reaped. A true result means it exited with 0; whether the
    // grandchild's execv worked is not seen here.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Value in bytes of a "Name:   123 kB" line of /proc/self/status; 0 when absent.
unsigned long StatusValue(const std::string& Status, const char* Name) {
    // The key begins with "\n" and the text is searched with a "\n" in front, so only whole names
    // at line starts match: "VmHWM" is found on the first line too, and never inside another name.
    // p indexes the prefixed text, so p + key.size() - 1 in Status is just past the colon, and
    // strtoul skips the spaces. Example: "VmRSS:   123 kB" gives 123 * 1024 = 125952.
    const std::string key = std::string("\n") + Name + ":";
    const size_t p = ("\n" + Status).find(key);
    if (p == std::string::npos) return 0;
    return std::strtoul(Status.c_str() + p + key.size() - 1, nullptr, 10) * 1024UL;
}

}  // namespace

// ---- folder listing

HANDLE FindFirstFileA(const char* FileName, WIN32_FIND_DATAA* FindFileData) {
    if (!FileName || !FindFileData) return INVALID_HANDLE_VALUE;
    const std::string pattern = FileName;
    const size_t slash = pattern.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : pattern.substr(0, slash));
    const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (mask.empty()) return INVALID_HANDLE_VALUE;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return INVALID_HANDLE_VALUE;
    auto* state = new FindState;
    // readdir returns "." and "..", and they pass the mask like any other name.
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!WindowsMaskMatches(mask, name)) continue;
        WIN32_FIND_DATAA data;
        CopyName(name, data.cFileName);
        struct stat st;
        const std::string full = IncludeTrailingPathDelimiter(folder) + name;
        // stat follows links, so a link to a folder is listed as a folder. Sizes are filled in for
        // files only; folders keep 0.
        if (stat(full.c_str(), &st) == 0) {
            data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
            if (!S_ISDIR(st.st_mode)) data.nFileSize = static_cast<unsigned long long>(st.st_size);
        } else {
            data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;  // a dangling link
        }
        state->Entries.push_back(data);
    }
    closedir(dir);
    // The directory order of Linux is arbitrary; list "." and ".." first, then by name without regard
    // to case, as the file system of the original platform returns them.
    std::sort(state->Entries.begin(), state->Entries.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
                  const auto rank = [](const char* n) {
                      return std::strcmp(n, ".") == 0 ? 0 : std::strcmp(n, "..") == 0 ? 1 : 2;
                  };
                  if (rank(a.cFileName) != rank(b.cFileName)) return rank(a.cFileName) < rank(b.cFileName);
                  const int c = AnsiCompareText(a.cFileName, b.cFileName);
                  // Names equal apart from case fall back to a byte comparison, so the order is
                  // strict and the same on every run.
                  return c != 0 ? c < 0 : std::strcmp(a.cFileName, b.cFileName) < 0;
              });
    // Nothing matched: no handle is registered, matching the Windows result for an empty search.
    if (state->Entries.empty()) {
        delete state;
        return INVALID_HANDLE_VALUE;
    }
    *FindFileData = state->Entries[0];
    state->Next = 1;
    // Registered only after filling in the first entry, so every registered handle has Entries
    // non-empty.
    LiveHandles().insert(state);
    return state;
}

BOOL FindNextFileA(HANDLE FindFile, WIN32_FIND_DATAA* FindFileData) {
    // An unknown handle, including one already closed, is refused before the cast.
    if (!LiveHandles().count(FindFile) || !FindFileData) return FALSE;
    auto* state = static_cast<FindState*>(FindFile);
    if (state->Next >= state->Entries.size()) return FALSE;
    *FindFileData = state->Entries[state->Next++];
    return TRUE;
}

BOOL FindClose(HANDLE FindFile) {
    // erase returns 0 for an unknown or already closed handle, so a second FindClose returns FALSE
    // and nothing is deleted twice.
    if (!LiveHandles().erase(FindFile)) return FALSE;
    delete static_cast<FindState*>(FindFile);
    return TRUE;
}

BOOL SetCurrentDirectoryA(const char* PathName) { return PathName && SetCurrentDir(PathName) ? TRUE : FALSE; }

std::string GetCurrentDirectory() { return GetCurrentDir(); }

// ---- shell

HINSTANCE ShellExecuteA(HWND Wnd, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, int ShowCmd) {
    // Windows shell result codes: above 32 is success, 2 is file not found, 31 is no association.
    constexpr intptr_t Done = 42, FileNotFound = 2, NoAssociation = 31;
    const std::string operation = Operation ? Operation : "open";
    const std::string file = File ? File : "";
    const auto result = [](intptr_t Code) { return reinterpret_cast<HINSTANCE>(Code); };
    if (operation != "open") return result(NoAssociation);
    // In recording mode the call is logged before the existence check, so even a missing file is
    // recorded. The result still reports whether the file exists.
    if (CoreSeams::RecordingShellOpens()) {
        CoreSeams::AddShellOpen(ShellOpenRecord{operation, file, Parameters ? Parameters : "",
                                                Directory ? Directory : "", ShowCmd});
        return result(FileExists(file) || DirectoryExists(file) ? Done : FileNotFound);
    }
    // Folders count as openable; xdg-open then shows them in the file manager.
    if (!FileExists(file) && !DirectoryExists(file)) return result(FileNotFound);
    const std::string opener = FindInPath("xdg-open");
    if (opener.empty()) return result(NoAssociation);
    // The path goes in as one argument: no shell ever sees it.
    return result(SpawnDetached({opener, file}) ? Done : NoAssociation);
}

// ---- errors

namespace {
// Each thread has its own value, starting at 0, as GetLastError is per thread on Windows.
thread_local DWORD LastError = 0;
}  // namespace

DWORD GetLastError() { return LastError; }

void SetLastError(DWORD ErrorCode) { LastError = ErrorCode; }

// ---- shared libraries

namespace {

// The loader names what it could not map or allocate, but not always why (its message for a segment it
// could not map carries no error number). It is a want of memory when the address space has no room left
// for the mapping: the library and what it loads with it take some 40 MB.
bool LoaderLackedMemory(const char* Message) {
    // A null message counts as empty. Only when a phrase matches is the address space probed, so
    // other loader errors never cost a mapping.
    const std::string message = Message ? Message : "";
    for (const char* words :
         {"Cannot allocate memory", "out of memory", "cannot allocate", "failed to map", "cannot map"})
        if (message.find(words) != std::string::npos) {
            // 64 MB of PROT_NONE, MAP_NORESERVE space uses no memory or swap, so it tests only for
            // free address range. Any failure to map counts as lack of memory; on success the
            // range is released at once.
            constexpr size_t kRoom = size_t(64) << 20;
            void* room = mmap(nullptr, kRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (room == MAP_FAILED) return true;
            munmap(room, kRoom);
            return false;
        }
    return false;
}

}  // namespace

HMODULE LoadLibraryA(const char* FileName) {
    // Set first so every early return below reports "not found"; replaced once the file is known
    // to exist.
    SetLastError(ERROR_MOD_NOT_FOUND);
    if (!FileName || !*FileName) return nullptr;
    std::string path = FileName;
    // Only the program folder is searched for a plain name, never the current folder.
    if (path.find('/') == std::string::npos) path = ProgramFolder() + path;
    const std::string ext = LowerCase(ExtractFileExt(path));
    if (ext == ".dll") {
        const std::string name = ExtractFileName(path);
        // The extension was lowercased for the test, so "plugins/Foo.DLL" becomes
        // "plugins/libFoo.so"; size() - 4 removes the four extension bytes.
        path = ExtractFilePath(path) + "lib" + name.substr(0, name.size() - 4) + ".so";
    }
    // dlopen opens with a blocking read: a FIFO or device in the library's place would hold the window.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return nullptr;
    // The file exists from here on, so any later failure is a format error unless the loader ran
    // out of memory.
    SetLastError(ERROR_BAD_EXE_FORMAT);
    if (!S_ISREG(st.st_mode)) return nullptr;
    // RTLD_NOW resolves every symbol at once, so a missing dependency fails here rather than at a
    // later call. RTLD_LOCAL keeps the library's symbols from serving libraries opened later.
    HMODULE module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr && LoaderLackedMemory(dlerror())) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return module;
}

FARPROC GetProcAddress(HMODULE Module, const char* ProcName) {
    if (!Module || !ProcName) return nullptr;
    void* symbol = dlsym(Module, ProcName);
    FARPROC proc;
    static_assert(sizeof proc == sizeof symbol, "function and data pointers differ in size");
    // Copying the bytes turns the data pointer dlsym returns into a function pointer without a
    // direct cast between the two kinds; the static_assert guarantees the sizes match.
    std::memcpy(&proc, &symbol, sizeof proc);
    return proc;
}

// A null module returns FALSE without calling dlclose.
BOOL FreeLibrary(HMODULE Module) { return Module && dlclose(Module) == 0 ? TRUE : FALSE; }

// ---- process and memory

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE OpenProcess(DWORD DesiredAccess, BOOL InheritHandle, DWORD ProcessId) {
    // Access rights and inheritance are ignored. Each call registers a new handle, which
    // CloseHandle must release.
    if (ProcessId != GetCurrentProcessId()) return nullptr;
    auto* handle = new ProcessHandle{ProcessId};
    LiveHandles().insert(handle);
    return handle;
}

BOOL GetProcessMemoryInfo(HANDLE Process, PROCESS_MEMORY_COUNTERS* Counters, DWORD Size) {
    // Size below the struct size is refused, as a caller with a smaller struct could not hold the
    // result.
    if (!LiveHandles().count(Process) || !Counters || Size < sizeof(PROCESS_MEMORY_COUNTERS)) return FALSE;
    std::string status;
    try {
        // An unreadable status file fails the whole call rather than returning a partial result.
        status = ReadFileBytes("/proc/self/status");
    } catch (const Exception&) {
        return FALSE;
    }
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) return FALSE;
    PROCESS_MEMORY_COUNTERS c;
    c.cb = sizeof c;
    // The sum is truncated to DWORD.
    c.PageFaultCount = static_cast<DWORD>(usage.ru_minflt + usage.ru_majflt);
    c.WorkingSetSize = StatusValue(status, "VmRSS");
    // Each peak is at least its current value, including when the peak line is missing and reads
    // 0.
    c.PeakWorkingSetSize = std::max(StatusValue(status, "VmHWM"), c.WorkingSetSize);
    c.PagefileUsage = StatusValue(status, "VmData");
    c.PeakPagefileUsage = std::max(StatusValue(status, "VmPeak"), c.PagefileUsage);
    if (c.WorkingSetSize == 0) {
        // Without the status lines, statm still gives the resident pages.
        std::ifstream statm("/proc/self/statm");
        unsigned long sizePages = 0, residentPages = 0;
        if (statm >> sizePages >> residentPages) {
            // The second field of statm is resident pages: 3000 pages of 4096 bytes give 12288000
            // bytes.
            c.WorkingSetSize = residentPages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
            c.PeakWorkingSetSize = std::max(c.PeakWorkingSetSize, c.WorkingSetSize);
        }
    }
    *Counters = c;
    return TRUE;
}

BOOL CloseHandle(HANDLE Object) {
    // Only handles from OpenProcess are meant here, since the object is deleted as a
    // ProcessHandle.
    if (!LiveHandles().erase(Object)) return FALSE;
    delete static_cast<ProcessHandle*>(Object);
    return TRUE;
}

// A plain wait is one with no work in it.
void Sleep(DWORD Milliseconds) { SleepRest(std::chrono::steady_clock::now(), Milliseconds); }

void SleepRest(std::chrono::steady_clock::time_point Since, DWORD Milliseconds) {
    using Ms = std::chrono::duration<double, std::milli>;
    const double wait = static_cast<double>(Milliseconds);
    // The work done since Since, capped at the whole wait: with a 100 ms wait, 30 ms of work gives
    // 30, and 150 ms of work gives 100.
    const double worked = std::min(Ms(std::chrono::steady_clock::now() - Since).count(), wait);
    // In test mode the full wait is recorded without sleeping, so the recorded total matches a
    // real run.
    if (CoreSeams::SkippingSleeps()) {
        CoreSeams::AddSleptMilliseconds(wait);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Sleeps until the end of the wait, not for a fixed span: after 30 ms of work a 100 ms wait
    // sleeps about 70 ms, and a deadline already past returns at once.
    std::this_thread::sleep_until(Since + std::chrono::milliseconds(Milliseconds));
    // Records the work plus the real sleep, so the total stays close to Milliseconds whatever
    // split the work took.
    CoreSeams::AddSleptMilliseconds(worked + Ms(std::chrono::steady_clock::now() - start).count());
}

DWORD GetTickCount() {
    using namespace std::chrono;
    // Milliseconds of the steady clock cut to 32 bits, so the count wraps about every 49.7 days,
    // as on Windows. Callers should compare by subtraction.
    return static_cast<DWORD>(
        static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()));
}

// ---- folders

namespace {
std::string HomeFolder() {
    // HOME must be non-empty to be used; then the password entry; then "/" as a last resort, so
    // the result is never empty.
    if (const char* home = std::getenv("HOME"); home && *home) return ExcludeTrailingPathDelimiter(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return ExcludeTrailingPathDelimiter(pw->pw_dir);
    return "/";
}

// XDG_DOCUMENTS_DIR of user-dirs.dirs, "$HOME" expanded; empty when not set.
std::string XdgDocumentsFolder(const std::string& Home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is an absolute path; otherwise the default config folder
    // under Home is used.
    const std::string config =
        (configHome && *configHome == '/') ? std::string(configHome) : Home + "/.config";
    std::string text;
    try {
        // A few lines; anything far larger is no settings file of the desktop.
        text = ReadFileBytes(config + "/user-dirs.dirs", 1 << 20);
    } catch (const Exception&) {
        return std::string();
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // Leading spaces and tabs before the key are allowed.
        const size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line.compare(p, key.size(), key) != 0) continue;
        std::string value = Trim(line.substr(p + key.size()));
        // Only a pair of outer quotes is removed; quotes inside the value stay.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading "$HOME" is expanded: with Home "/h", "$HOME/Docs" becomes "/h/Docs". Any
        // other variable is left as it stands, and the result is then refused by the absolute-path
        // test below.
        if (value.compare(0, 5, "$HOME") == 0) value = Home + value.substr(5);
        // The first usable line wins; a value that is still relative after expansion is skipped in
        // favour of later lines.
        if (!value.empty() && value[0] == '/') return ExcludeTrailingPathDelimiter(value);
    }
    return std::string();
}
}  // namespace

long SHGetFolderPathW(HWND Owner, int Folder, HANDLE Token, DWORD Flags, std::string& Path) {
    // Only the documents folder is supported; every other folder id returns E_FAIL and Path is
    // left unchanged.
    if (Folder != CSIDL_PERSONAL) return E_FAIL;
    const std::string home = HomeFolder();
    const std::string documents = XdgDocumentsFolder(home);
    // A documents folder that is configured but missing falls back to home, so Path always names a
    // folder.
    Path = !documents.empty() && DirectoryExists(documents) ? documents : home;
    return S_OK;
}

// ---- text

int DrawTextA(HDC DC, const char* Text, int Count, RECT* Rect, UINT Format) {
    if (!DC || !Text || !Rect) return 0;
    // A Count of 0 draws an empty text; a negative one reads Text up to its NUL.
    const std::string text = Count < 0 ? std::string(Text) : std::string(Text, static_cast<size_t>(Count));
    return DC->DrawText(text, *Rect, Format);
}
