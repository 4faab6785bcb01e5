#pragma once
// A process that the kernel answers as an older kernel or a plainer file system would: chosen system
// calls fail with the error such a system gives (or, for a call that must not be made at all, end it).
// Installed with seccomp in a child process (RunInChild), for good: the test process itself is never touched.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

enum class Refusal {
    UnnamedFiles,     // open with O_TMPFILE: EOPNOTSUPP
    RenameNoReplace,  // renameat2: EINVAL, as for a file system without RENAME_NOREPLACE
    HardLinks,        // link and linkat: EPERM, as on FAT
    ModeMask,         // umask: ends the process (SIGSYS), so that a test sees the mask changed at all
};

// True when the filter is in place; every later system call of this process is filtered.
inline bool RefuseSystemCalls(const std::vector<Refusal>& Refusals) {
#if defined(__x86_64__)
    using Filter = sock_filter;
    std::vector<Filter> f;
    const auto load = [&f](unsigned Offset) { f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Offset)); };
    const auto fail = [&f](int Error) {
        f.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(Error) & SECCOMP_RET_DATA)));
    };
    const unsigned nr = offsetof(seccomp_data, nr);
    load(offsetof(seccomp_data, arch));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    for (const Refusal r : Refusals) {
        switch (r) {
            case Refusal::UnnamedFiles:
                // openat(dir, name, flags): refused when flags hold the unnamed-file bit.
                load(nr);
                f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3));
                load(offsetof(seccomp_data, args[2]));
                f.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1));
                fail(EOPNOTSUPP);
                break;
            case Refusal::RenameNoReplace:
                load(nr);
                f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1));
                fail(EINVAL);
                break;
            case Refusal::HardLinks:
                for (const unsigned call : {unsigned(__NR_link), unsigned(__NR_linkat)}) {
                    load(nr);
                    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
                    fail(EPERM);
                }
                break;
            case Refusal::ModeMask:
                load(nr);
                f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_umask, 0, 1));
                f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
                break;
        }
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(f.size()), f.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)Refusals;
    return false;
#endif
}

// True when the call refused answers as a refusing system does (and not, say, that the names are missing).
inline bool IsRefused(Refusal What, const std::string& Dir) {
    switch (What) {
        case Refusal::UnnamedFiles:
            return open(Dir.c_str(), O_TMPFILE | O_WRONLY, 0600) < 0 && errno == EOPNOTSUPP;
        case Refusal::RenameNoReplace:
            return renameat2(AT_FDCWD, (Dir + "none").c_str(), AT_FDCWD, (Dir + "none2").c_str(),
                             RENAME_NOREPLACE) != 0 &&
                   errno == EINVAL;
        case Refusal::HardLinks:
            return link((Dir + "none").c_str(), (Dir + "none2").c_str()) != 0 && errno == EPERM;
        case Refusal::ModeMask:
            return true;  // asking would end the process
    }
    return false;
}

}  // namespace testsupport
