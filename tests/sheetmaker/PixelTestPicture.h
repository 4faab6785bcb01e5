/*
 * Holds small owned 24-bit pictures with padded rows that lend views onto their bytes, seeded
 * random pictures built from them, and two process-wide planes made on first use.
 */
#pragma once

// Small owned pictures and shared planes for the pixel kernel tests.

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "ImageView.h"
#include "PixelPlane.h"

struct TestPicture {
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;
    std::vector<uint8_t> bytes;

    // Each row is rounded up to a multiple of four bytes: width 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16; the padding stays zero.
    TestPicture(int w, int h, uint32_t fill = 0xFFFFFF)
        : width(w), height(h), stride((3 * w + 3) & ~3), bytes(static_cast<std::size_t>(stride) * h, 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, fill);
    }
    ImageView View() { return {width, height, stride, bytes.data()}; }
    ConstImageView View() const { return {width, height, stride, bytes.data()}; }
    // R << 16 | G << 8 | B
    uint32_t Get(int x, int y) const { return PackBgr(&bytes[y * stride + 3 * x]); }
    void Set(int x, int y, uint32_t packed) { StoreBgr(&bytes[y * stride + 3 * x], packed); }
    // Compares pixel values through Get only, so padding bytes never affect equality.
    bool operator==(const TestPicture& o) const {
        if (width != o.width || height != o.height) return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Get(x, y) != o.Get(x, y)) return false;
        return true;
    }
};

// Failure messages name the size, not the bytes.
inline void PrintTo(const TestPicture& p, std::ostream* os) {
    *os << p.width << "x" << p.height << " picture";
}

// std::mt19937 is fully specified, so one seed gives the same picture everywhere; only the low 24
// bits of each draw are kept.
inline TestPicture RandomPicture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    TestPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, rng() & 0xFFFFFF);
    return p;
}

// The planes are large; tests share one pair.
inline PixelPlane& FirstPlane() {
    // Made on first call and kept until exit, so each test sees whatever the previous test left in
    // it.
    static PixelPlane plane;
    return plane;
}
inline PixelPlane& SecondPlane() {
    static PixelPlane plane;
    return plane;
}
