// Windows BMP files of the depths a background picture comes in; damaged ones are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"

namespace {

// Builds a BMP in memory: 40-byte header, optional palette and bit-field masks, rows as given.
struct BmpBuilder {
    int Width = 0, Height = 0, Bits = 24;
    uint32_t Compression = 0;
    std::vector<uint32_t> Palette;           // 0x00RRGGBB
    std::vector<uint32_t> Masks;             // written after the header when not empty
    std::vector<std::vector<uint8_t>> Rows;  // file order (bottom-up unless Height < 0), unpadded

    std::string Build() const {
        std::string out(54, '\0');
        const auto put = [&](size_t at, uint32_t v, int n) {
            for (int k = 0; k < n; ++k) out[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
        };
        out[0] = 'B', out[1] = 'M';
        put(14, 40, 4);
        put(18, static_cast<uint32_t>(Width), 4);
        put(22, static_cast<uint32_t>(Height), 4);
        put(26, 1, 2);
        put(28, static_cast<uint32_t>(Bits), 2);
        put(30, Compression, 4);
        put(46, static_cast<uint32_t>(Palette.size()), 4);
        for (uint32_t m : Masks) out.append(reinterpret_cast<const char*>(&m), 4);
        for (uint32_t c : Palette) {
            const char e[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                               static_cast<char>(c >> 16 & 0xFF), 0};
            out.append(e, 4);
        }
        put(10, static_cast<uint32_t>(out.size()), 4);
        for (const auto& r : Rows) {
            std::string row(r.begin(), r.end());
            row.resize((row.size() + 3) / 4 * 4, '\0');
            out += row;
        }
        put(2, static_cast<uint32_t>(out.size()), 4);
        return out;
    }
};

TBitmap* Load(TBitmap& B, const std::string& Bytes) {
    B.LoadFromBytes(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size());
    return &B;
}

TColor Px(TBitmap& B, int X, int Y) { return B.Canvas()->Pixels(X, Y); }

TEST(CoreBmp, ReadsEveryCommonDepth) {
    // Each case is 2 x 2 with red top-left, green top-right, blue bottom-left, white bottom-right.
    struct Case {
        const char* Name;
        BmpBuilder File;
    };
    BmpBuilder pal1;
    pal1.Width = 2, pal1.Height = 2, pal1.Bits = 1, pal1.Palette = {0x000000, 0xFFFFFF};
    pal1.Rows = {{0x40}, {0x80}};  // bottom row: black white -> checks bit order separately below
    BmpBuilder pal4;
    pal4.Width = 2, pal4.Height = 2, pal4.Bits = 4, pal4.Palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    pal4.Rows = {{0x23}, {0x01}};
    BmpBuilder pal8 = pal4;
    pal8.Bits = 8;
    pal8.Rows = {{2, 3}, {0, 1}};
    BmpBuilder rgb16;  // 5-5-5
    rgb16.Width = 2, rgb16.Height = 2, rgb16.Bits = 16;
    rgb16.Rows = {{0x1F, 0x00, 0xFF, 0x7F}, {0x00, 0x7C, 0xE0, 0x03}};
    BmpBuilder rgb565 = rgb16;  // bit fields 5-6-5
    rgb565.Compression = 3;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    rgb565.Rows = {{0x1F, 0x00, 0xFF, 0xFF}, {0x00, 0xF8, 0xE0, 0x07}};
    BmpBuilder rgb24;
    rgb24.Width = 2, rgb24.Height = 2;
    rgb24.Rows = {{255, 0, 0, 255, 255, 255}, {0, 0, 255, 0, 255, 0}};
    BmpBuilder topDown = rgb24;
    topDown.Height = -2;
    topDown.Rows = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
    BmpBuilder rgb32;
    rgb32.Width = 2, rgb32.Height = 2, rgb32.Bits = 32;
    rgb32.Rows = {{255, 0, 0, 0, 255, 255, 255, 0}, {0, 0, 255, 0, 0, 255, 0, 0}};

    const Case cases[] = {{"4-bit", pal4},        {"8-bit", pal8},   {"16-bit", rgb16},
                          {"16-bit 565", rgb565}, {"24-bit", rgb24}, {"24-bit top-down", topDown},
                          {"32-bit", rgb32}};
    for (const Case& c : cases) {
        TBitmap b;
        Load(b, c.File.Build());
        ASSERT_EQ(b.Width(), 2) << c.Name;
        ASSERT_EQ(b.Height(), 2) << c.Name;
        EXPECT_EQ(Px(b, 0, 0), clRed) << c.Name;
        EXPECT_EQ(Px(b, 1, 0), clLime) << c.Name;
        EXPECT_EQ(Px(b, 0, 1), clBlue) << c.Name;
        EXPECT_EQ(Px(b, 1, 1), clWhite) << c.Name;
        EXPECT_EQ(b.PixelFormat(), pf24bit) << c.Name;
    }

    // 1 bit: the highest bit is the leftmost pixel.
    TBitmap mono;
    Load(mono, pal1.Build());
    EXPECT_EQ(Px(mono, 0, 0), clWhite);
    EXPECT_EQ(Px(mono, 1, 0), clBlack);
    EXPECT_EQ(Px(mono, 0, 1), clBlack);
    EXPECT_EQ(Px(mono, 1, 1), clWhite);
}

TEST(CoreBmp, RefusesDamagedAndUnsupportedFilesAndKeepsThePicture) {
    BmpBuilder good;
    good.Width = 3, good.Height = 2;
    good.Rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const std::string bytes = good.Build();

    BmpBuilder rle = good;
    rle.Bits = 8, rle.Compression = 1, rle.Palette = {0};
    BmpBuilder twoBit = good;
    twoBit.Bits = 2;
    BmpBuilder huge = good;
    huge.Width = 60000, huge.Height = 60000;
    BmpBuilder zero = good;
    zero.Width = 0;
    std::string badHeader = bytes;
    badHeader[14] = 77;  // header size no reader knows
    std::string farOffset = bytes;
    farOffset[10] = '\x7F', farOffset[11] = '\x7F';

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a bitmap", "GIF89a........................................................"},
        {"truncated pixels", bytes.substr(0, bytes.size() - 5)},
        {"header only", bytes.substr(0, 30)},
        {"run-length", rle.Build()},
        {"2-bit", twoBit.Build()},
        {"enormous size", huge.Build()},
        {"zero width", zero.Build()},
        {"unknown header", badHeader},
        {"pixels past the end", farOffset},
    };
    for (const auto& c : cases) {
        TBitmap b;
        b.SetSize(7, 5);
        EXPECT_THROW(Load(b, c.second), EInvalidGraphic) << c.first;
        EXPECT_EQ(b.Width(), 7) << c.first;
        EXPECT_EQ(b.Height(), 5) << c.first;
    }
    TBitmap b;
    EXPECT_THROW(b.LoadFromFile("/nonexistent/picture.bmp"), EInvalidGraphic);
}

TEST(CoreBmp, SaveThenLoadGivesTheSamePixels) {
    TBitmap b;
    b.SetSize(5, 3);
    b.Canvas()->SetPixel(0, 0, RGB(1, 2, 3));
    b.Canvas()->SetPixel(4, 2, RGB(250, 128, 7));
    const std::string path = testing::TempDir() + "core_bmp_roundtrip.bmp";
    b.SaveToFile(path);
    EXPECT_EQ(FileSizeOf(path), 54 + 16 * 3);
    TBitmap c;
    c.LoadFromFile(path);
    ASSERT_EQ(c.Width(), 5);
    ASSERT_EQ(c.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(c, x, y), Px(b, x, y));
    std::remove(path.c_str());
}

}  // namespace
