#pragma once
// Special files where a reader expects a regular file: a FIFO (an open for reading blocks until a writer
// comes), a link to /dev/zero (endless), a symbolic-link loop and a folder. Every reader must refuse each
// at once.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

enum class SpecialKind { Fifo, DevZeroLink, LinkLoop, Folder };

struct SpecialFile {
    SpecialKind Kind;
    const char* What;
};

inline constexpr SpecialFile kSpecialFiles[] = {
    {SpecialKind::Fifo, "FIFO"},
    {SpecialKind::DevZeroLink, "link to /dev/zero"},
    {SpecialKind::LinkLoop, "symbolic-link loop"},
    {SpecialKind::Folder, "folder"},
};

// Puts that kind of special file at Path, replacing what was there; false when it could not.
inline bool MakeSpecialFile(SpecialKind Kind, const std::string& Path) {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
    switch (Kind) {
        case SpecialKind::Fifo:
            return mkfifo(Path.c_str(), 0600) == 0;
        case SpecialKind::DevZeroLink:
            return symlink("/dev/zero", Path.c_str()) == 0;
        case SpecialKind::LinkLoop:
            return symlink(Path.c_str(), Path.c_str()) == 0;
        case SpecialKind::Folder:
            return std::filesystem::create_directories(Path, ignored);
    }
    return false;
}

}  // namespace testsupport
