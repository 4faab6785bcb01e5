#pragma once
// The Windows calls the programs use, on POSIX with the behaviour they rely on.
// Paths use "/"; texts are UTF-8.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Graphics.h"

using DWORD = unsigned long;  // so the programs' "%lu" formats fit without casts
using SIZE_T = unsigned long;
using UINT = unsigned int;
using BOOL = int;
using LONG = long;
using HANDLE = void*;
using HWND = void*;
using HMODULE = void*;
using HINSTANCE = void*;
using HDC = TCanvas*;
using RECT = TRect;
using LPCSTR = const char*;
using FARPROC = void (*)();

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr int MAX_PATH = 260;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// ---- folder listing

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes = 0;
    unsigned long long nFileSize = 0;
    char cFileName[MAX_PATH] = {};  // longer names are cut at a character boundary
};

// The pattern is a folder path followed by a mask of "*" and "?" matched without regard to case
// ("dir/*.*" lists everything, "." and ".." included, as Windows does). INVALID_HANDLE_VALUE when the
// folder cannot be read or nothing matches.
HANDLE FindFirstFileA(const char* FileName, WIN32_FIND_DATAA* FindFileData);
BOOL FindNextFileA(HANDLE FindFile, WIN32_FIND_DATAA* FindFileData);
BOOL FindClose(HANDLE FindFile);

BOOL SetCurrentDirectoryA(const char* PathName);
// The current folder, without a trailing "/" (except the root).
std::string GetCurrentDirectory();

// ---- shell

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWDEFAULT = 10;
// "open" on a file or folder runs xdg-open with an argument vector (never a shell); while the test seam
// records, the call is recorded instead. Returns a value above 32 on success, as Windows does.
HINSTANCE ShellExecuteA(HWND Wnd, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, int ShowCmd);

// ---- errors

// The calling thread's last error, set by the calls that say so.
DWORD GetLastError();
void SetLastError(DWORD ErrorCode);

constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

// ---- shared libraries

// A plain name "x.dll" is looked up as "libx.so" in the program folder; a path is opened as given
// (with ".dll" read as ".so"). Null on failure, and the last error says why: ERROR_MOD_NOT_FOUND (no such
// file), ERROR_NOT_ENOUGH_MEMORY (no address space left to map it or what it needs) or
// ERROR_BAD_EXE_FORMAT (anything else: not a library, a library missing, a special file).
HMODULE LoadLibraryA(const char* FileName);
FARPROC GetProcAddress(HMODULE Module, const char* ProcName);
BOOL FreeLibrary(HMODULE Module);

// ---- process and memory

constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_VM_READ = 0x0010;

struct PROCESS_MEMORY_COUNTERS {
    DWORD cb = 0;
    DWORD PageFaultCount = 0;
    SIZE_T PeakWorkingSetSize = 0;
    SIZE_T WorkingSetSize = 0;
    SIZE_T QuotaPeakPagedPoolUsage = 0;
    SIZE_T QuotaPagedPoolUsage = 0;
    SIZE_T QuotaPeakNonPagedPoolUsage = 0;
    SIZE_T QuotaNonPagedPoolUsage = 0;
    SIZE_T PagefileUsage = 0;
    SIZE_T PeakPagefileUsage = 0;
};

DWORD GetCurrentProcessId();
// Only the own process can be opened; null otherwise.
HANDLE OpenProcess(DWORD DesiredAccess, BOOL InheritHandle, DWORD ProcessId);
// Counters from /proc/self/status, /proc/self/statm and getrusage: page faults = minor + major faults,
// working set = resident size (peak: VmHWM), page file = private data (peak: VmPeak);
// the pool counters, which Linux lacks, read 0.
BOOL GetProcessMemoryInfo(HANDLE Process, PROCESS_MEMORY_COUNTERS* Counters, DWORD Size);
BOOL CloseHandle(HANDLE Object);

void Sleep(DWORD Milliseconds);
// Ends a wait of Milliseconds that began at Since, work having run in it: sleeps what is left of it. The
// sleep count takes the whole wait, at most Milliseconds, as slept: the work kept nobody waiting longer.
void SleepRest(std::chrono::steady_clock::time_point Since, DWORD Milliseconds);
DWORD GetTickCount();

// ---- folders

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr long S_OK = 0;
constexpr long E_FAIL = static_cast<long>(0x80004005L);
// CSIDL_PERSONAL: the XDG documents folder when it exists, else the home folder. Path is UTF-8.
long SHGetFolderPathW(HWND Owner, int Folder, HANDLE Token, DWORD Flags, std::string& Path);

// ---- text

// The text call of the canvas: measures with DT_CALCRECT, otherwise draws. Count -1 = up to the NUL.
int DrawTextA(HDC DC, const char* Text, int Count, RECT* Rect, UINT Format);
