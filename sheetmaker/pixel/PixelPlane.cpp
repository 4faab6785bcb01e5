/*
 * Allocates the zeroed plane on first use and tracks the written extent, a top-left rectangle
 * outside which every element is 0. MarkWritten only widens that extent, clamped to 0..Side. Clear
 * zeroes the extent and resets it. ClearOutside zeroes written elements outside a corner and
 * shrinks the extent to that corner.
 */
#include "PixelPlane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

PixelPlane::~PixelPlane() { std::free(data_); }

uint32_t* PixelPlane::Data() {
    if (!data_) {
        data_ = static_cast<uint32_t*>(std::calloc(Elements + ReadSlack, sizeof(uint32_t)));
        if (!data_) throw std::bad_alloc();
    }
    return data_;
}

void PixelPlane::MarkWritten(int width, int height) {
    writtenWidth_ = std::max(writtenWidth_, std::min(std::max(width, 0), Side));
    writtenHeight_ = std::max(writtenHeight_, std::min(std::max(height, 0), Side));
}

void PixelPlane::Clear() {
    // A buffer never written is never reserved here.
    if (writtenWidth_ > 0 && writtenHeight_ == Side) {
        // Full-height columns are one contiguous run.
        std::memset(data_, 0, static_cast<std::size_t>(writtenWidth_) * Side * sizeof(uint32_t));
    } else {
        for (int x = 0; x < writtenWidth_; ++x)
            std::memset(Column(x), 0, static_cast<std::size_t>(writtenHeight_) * sizeof(uint32_t));
    }
    writtenWidth_ = 0;
    writtenHeight_ = 0;
}

void PixelPlane::ClearOutside(int width, int height) {
    width = std::min(std::max(width, 0), Side);
    height = std::min(std::max(height, 0), Side);
    for (int x = 0; x < writtenWidth_; ++x) {
        // Example: written 10 x 10, ClearOutside(4, 6): columns 0 to 3 are zeroed from row 6,
        // columns 4 to 9 from row 0, leaving a 4 x 6 extent.
        const int from = x < width ? std::min(height, writtenHeight_) : 0;
        std::memset(Column(x) + from, 0, static_cast<std::size_t>(writtenHeight_ - from) * sizeof(uint32_t));
    }
    // What is left lies inside the corner.
    writtenWidth_ = std::min(writtenWidth_, width);
    writtenHeight_ = std::min(writtenHeight_, height);
}
