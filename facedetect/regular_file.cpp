/*
 * Opens a path read-only and without blocking, and keeps the descriptor only when fstat shows a
 * regular file, recording its size at that moment. Read then draws from that same descriptor in
 * chunks, and Path names it through /proc/self/fd, so each later use reaches the file that was
 * checked.
 */
#include "regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace facedetect_lib {

RegularFile::RegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return;
    }
    fd_ = fd;
    size_ = std::uint64_t(st.st_size);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) close(fd_);
}

bool RegularFile::Read(std::uint64_t count, std::string& bytes) {
    if (fd_ < 0) return false;
    char buffer[65536];
    while (count > 0) {
        const size_t chunk = count < sizeof buffer ? size_t(count) : sizeof buffer;
        const ssize_t n = read(fd_, buffer, chunk);
        // A read broken by a signal is retried rather than reported as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
        count -= std::uint64_t(n);
    }
    return true;
}

std::string RegularFile::Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

}  // namespace facedetect_lib
