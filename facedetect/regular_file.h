// The files the library reads (the image, the cascade or chin file, the landmark model) are opened without
// blocking and used only when they are regular files: a FIFO or a device in a file's place fails at once
// instead of holding the library's lock for good.
#ifndef LUMORA_FACEDETECT_REGULAR_FILE_H
#define LUMORA_FACEDETECT_REGULAR_FILE_H

#include <cstdint>
#include <string>

namespace facedetect_lib {

// Cascade and chin files are read whole by OpenCV; its largest cascade takes under 3 MB.
constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t(64) << 20;

class RegularFile {
  public:
    // Not open when the path names no regular file or cannot be opened.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const { return size_; }
    // Appends up to count bytes read from the current position; false on a read error. Fewer bytes are
    // appended only at the end of the file.
    bool Read(std::uint64_t count, std::string& bytes);
    // A name of this very file for readers that take only a name (OpenCV, dlib): opening it opens the
    // file checked here, whatever has become of the original name meanwhile.
    std::string Path() const;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace facedetect_lib

#endif
