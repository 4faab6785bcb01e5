#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A 24-bit picture in memory the kernels do not own: rows of blue, green, red bytes, row 0 at the top,
// `stride` bytes from one row to the next (the platform's bitmaps pad rows to 4 bytes).
struct ImageView {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    uint8_t* bits = nullptr;

    uint8_t* Row(int y) const { return bits + y * stride; }
};

struct ConstImageView {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    const uint8_t* bits = nullptr;

    ConstImageView() = default;
    ConstImageView(int w, int h, std::ptrdiff_t s, const uint8_t* b)
        : width(w), height(h), stride(s), bits(b) {}
    ConstImageView(const ImageView& v) : ConstImageView(v.width, v.height, v.stride, v.bits) {}

    const uint8_t* Row(int y) const { return bits + y * stride; }
};

// The value a pixel has in the pixel buffers.
inline uint32_t PackBgr(const uint8_t* p) {
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// The same from a 4-byte load: the byte after the pixel must be readable, and is masked off.
inline uint32_t PackBgrWide(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 0xFFFFFFu;
}

inline void StoreBgr(uint8_t* p, uint32_t packed) {
    p[0] = static_cast<uint8_t>(packed);
    p[1] = static_cast<uint8_t>(packed >> 8);
    p[2] = static_cast<uint8_t>(packed >> 16);
}

// The same with a 4-byte store: the byte after the pixel is overwritten with 0.
inline void StoreBgrWide(uint8_t* p, uint32_t packed) { std::memcpy(p, &packed, 4); }

// (28 R + 77 G + 151 B) div 255: red weighs 28 and blue 151, and white gives 256.
inline int Luma(int r, int g, int b) { return (28 * r + 77 * g + 151 * b) / 255; }
