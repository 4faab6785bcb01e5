#pragma once

#include <cstddef>
#include <cstdint>

// One of the main window's two 9800 x 9800 pixel buffers. The pixel at column x, row y is element
// x * Side + y (column after column); its value is R << 16 | G << 8 | B.
//
// The storage is reserved once, zero-filled by the system page by page on first touch, so an unused
// buffer costs no memory. Writers report the top-left extent they wrote with MarkWritten(); Clear() then
// zeroes only that extent, because every element outside it is still 0.
class PixelPlane {
  public:
    static constexpr int Side = 9800;
    static constexpr std::size_t Elements = static_cast<std::size_t>(Side) * Side;
    // Elements past the end that kernels may read (and ignore) when they load fixed-size runs.
    static constexpr std::size_t ReadSlack = 256;

    PixelPlane();
    ~PixelPlane();
    PixelPlane(const PixelPlane&) = delete;
    PixelPlane& operator=(const PixelPlane&) = delete;

    uint32_t* Data() { return data_; }
    const uint32_t* Data() const { return data_; }
    uint32_t* Column(int x) { return data_ + static_cast<std::size_t>(x) * Side; }
    const uint32_t* Column(int x) const { return data_ + static_cast<std::size_t>(x) * Side; }
    uint32_t At(int x, int y) const { return Column(x)[y]; }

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
    uint32_t* data_;
    int writtenWidth_ = 0;
    int writtenHeight_ = 0;
};
