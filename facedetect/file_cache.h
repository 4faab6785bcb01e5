// An object loaded from a file and kept while the file stays the same (the cascade, the landmark model).
#ifndef LUMORA_FACEDETECT_FILE_CACHE_H
#define LUMORA_FACEDETECT_FILE_CACHE_H

#include <filesystem>
#include <memory>
#include <string>

namespace facedetect_lib {

struct FileStamp {
    std::string path;  // absolute, so that a change of current directory is noticed
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const FileStamp& other) const {
        return path == other.path && size == other.size && modified == other.modified;
    }
};

// False when the file does not exist or is not a regular file.
inline bool StampFile(const std::string& path, FileStamp& stamp) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    stamp.path = fs::absolute(path, error).lexically_normal().string();
    if (error) return false;
    stamp.size = fs::file_size(path, error);
    if (error) return false;
    stamp.modified = fs::last_write_time(path, error);
    return !error;
}

template <typename T>
class FileCache {
  public:
    // Makes the object of `path` current, loading it with load(absolutePath, T&) -> bool unless it is
    // cached already. On a failure the object loaded before stays (a wrong file named once costs only
    // that call).
    template <typename Load>
    bool Refresh(const std::string& path, Load load) {
        FileStamp stamp;
        if (!StampFile(path, stamp)) return false;
        if (object_ && stamp == stamp_) return true;
        auto fresh = std::make_unique<T>();
        if (!load(stamp.path, *fresh)) return false;
        stamp_ = stamp;
        object_ = std::move(fresh);
        return true;
    }

    // The object of the last successful Refresh.
    T& Object() { return *object_; }

  private:
    FileStamp stamp_;
    std::unique_ptr<T> object_;
};

}  // namespace facedetect_lib

#endif
