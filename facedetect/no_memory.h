// A search that runs out of memory says so (FACEDETECT_OUT_OF_MEMORY) instead of calling its input bad,
// whichever library found it out: std::bad_alloc, libjpeg's JERR_OUT_OF_MEMORY, OpenCV's StsNoMem.
#ifndef LUMORA_FACEDETECT_NO_MEMORY_H
#define LUMORA_FACEDETECT_NO_MEMORY_H

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>

#include <opencv2/core.hpp>

namespace facedetect_lib {

inline bool IsNoMemory(const cv::Exception& error) { return error.code == cv::Error::StsNoMem; }

// After a data file failed to load for want of memory: whether that was the file's own doing. A damaged
// file may claim absurd sizes; loading a sound one takes about twice its size. When that much can still
// be had, the file is to blame.
inline bool FileClaimedTooMuch(std::uint64_t fileBytes) {
    void* room = std::malloc(std::size_t(2 * fileBytes + (std::uint64_t(16) << 20)));
    std::free(room);
    return room != nullptr;
}

// Runs load() (true when the file held what it should) for a data file of fileBytes. Whatever it raises
// means a file it cannot use (false), except a want of memory that the file does not explain: that goes on
// to the caller.
template <typename Load>
bool LoadUnlessNoMemory(std::uint64_t fileBytes, Load load) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        if (!FileClaimedTooMuch(fileBytes)) throw;
    } catch (const cv::Exception& error) {
        if (IsNoMemory(error) && !FileClaimedTooMuch(fileBytes)) throw;
    } catch (const std::exception&) {  // malformed XML, not a model
    }
    return false;
}

}  // namespace facedetect_lib

#endif
