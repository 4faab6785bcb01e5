#pragma once

#include <cstddef>
#include <cstdint>

// One of the main window's two 9800 x 9800 pixel buffers. The pixel at column x, row y is element
// x * Side + y (column after column); its value is R << 16 | G << 8 | B.
//
// The storage (384 MB of address space) is reserved only when a writer first asks for it, and the system
// zero-fills it page by page on first touch, so an unused buffer costs nothing. Writers report the
// top-left extent they wrote with MarkWritten(); Clear() then zeroes only that extent, because every
// element outside it is still 0.
class PixelPlane {
  public:
    static constexpr int Side = 9800;
    static constexpr std::size_t Elements = static_cast<std::size_t>(Side) * Side;
    // Elements past the end that kernels may read (and ignore) when they load fixed-size runs.
    static constexpr std::size_t ReadSlack = 256;

    PixelPlane() = default;
    ~PixelPlane();
    PixelPlane(const PixelPlane&) = delete;
    PixelPlane& operator=(const PixelPlane&) = delete;

    // The storage, reserved now if it is not yet (std::bad_alloc when there is no room for it).
    uint32_t* Data();
    uint32_t* Column(int x) { return Data() + static_cast<std::size_t>(x) * Side; }
    // 0 for every element of a buffer never written.
    uint32_t At(int x, int y) const { return data_ ? data_[static_cast<std::size_t>(x) * Side + y] : 0; }
    bool Reserved() const { return data_ != nullptr; }

    // Widens the written extent to cover columns [0, width) and rows [0, height).
    void MarkWritten(int width, int height);
    // Sets every element to 0.
    void Clear();
    // Sets every element outside columns [0, width) and rows [0, height) to 0; the caller is about to
    // overwrite that corner, so together they cost what a clear and a refill cost without the clear.
    void ClearOutside(int width, int height);

    int WrittenWidth() const { return writtenWidth_; }
    int WrittenHeight() const { return writtenHeight_; }

  private:
    uint32_t* data_ = nullptr;
    int writtenWidth_ = 0;
    int writtenHeight_ = 0;
};
