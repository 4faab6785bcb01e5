// 24-bit bitmaps and the Windows BMP file format.
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "Graphics.h"
#include "SysUtils.h"

namespace {
// Same ceiling as for JPEG pictures: a header may not make us reserve more.
constexpr long long BmpMaxPixels = 100000000LL;

int RowBytesFor(int Width) { return (Width * 3 + 3) & ~3; }

constexpr size_t kHugePage = size_t(2) << 20;
// From this size a picture's storage is worth its own huge pages.
constexpr size_t kHugeBlockFrom = 2 * kHugePage;

// Pictures of the sizes the window makes anew for every photo (view, overlay, preview, slot) are let go
// and made again at once. Their blocks are kept for the next picture of the same size: a fresh one is
// mapped anew by the allocator and costs a page fault per 4 KiB, which on a virtual machine is slower than
// writing the picture. Only a few megabytes are kept, and all of it goes back before an allocation fails.
// Not under AddressSanitizer, whose check of freed memory this would defeat.
class KeptBlocks {
  public:
    void* Take(size_t Bytes) {
        if (!Keeps(Bytes)) return nullptr;
        std::lock_guard<std::mutex> lock(Mutex);
        for (size_t i = Count; i-- > 0;)
            if (Blocks[i].Bytes == Bytes) return RemoveAt(i);
        return nullptr;
    }
    // False when Block is not kept: the caller frees it.
    bool Keep(void* Block, size_t Bytes) {
        if (!Keeps(Bytes)) return false;
        std::lock_guard<std::mutex> lock(Mutex);
        // The oldest go first.
        while (Count > 0 && (Count == kMaxBlocks || Total + Bytes > kMaxTotal)) std::free(RemoveAt(0));
        Blocks[Count++] = {Block, Bytes};
        Total += Bytes;
        return true;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(Mutex);
        for (size_t i = 0; i < Count; ++i) std::free(Blocks[i].Block);
        Count = 0;
        Total = 0;
    }

  private:
    // Entry I taken out of the list, under the lock; its block is the caller's.
    void* RemoveAt(size_t I) {
        void* block = Blocks[I].Block;
        Total -= Blocks[I].Bytes;
        std::copy(Blocks + I + 1, Blocks + Count, Blocks + I);
        --Count;
        return block;
    }
    static bool Keeps(size_t Bytes) {
#if defined(__SANITIZE_ADDRESS__)
        (void)Bytes;
        return false;
#else
        return Bytes >= kKeepFrom && Bytes < kHugeBlockFrom;
#endif
    }
    static constexpr size_t kKeepFrom = size_t(256) << 10;
    static constexpr size_t kMaxTotal = size_t(12) << 20;
    static constexpr size_t kMaxBlocks = 8;
    struct Kept {
        void* Block;
        size_t Bytes;
    };
    std::mutex Mutex;
    Kept Blocks[kMaxBlocks] = {};
    size_t Count = 0;
    size_t Total = 0;
};

KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;  // never destroyed: pictures may be let go at exit
    return *kept;
}

// A fresh picture of several megabytes costs one page fault per 4 KiB, each trapping into the kernel to
// clear its page: on a virtual machine that is slower than writing the picture. Aligned on a huge page
// and marked for them, it faults in 2 MiB at a time (where the system offers huge pages at all).
void* AllocateFresh(size_t Bytes) {
    void* p = nullptr;
    if (Bytes < kHugeBlockFrom) return std::malloc(Bytes);
    if (posix_memalign(&p, kHugePage, Bytes) != 0) return nullptr;
    // Only advice: where it is refused the pages are the ordinary ones.
    madvise(p, (Bytes + 4095) & ~size_t(4095), MADV_HUGEPAGE);
    return p;
}
}  // namespace

void* TBitmap::AllocatePixelBlock(size_t Bytes) {
    if (Bytes == 0) return nullptr;
    if (void* kept = Kept().Take(Bytes)) return kept;
    void* p = AllocateFresh(Bytes);
    if (!p) {
        Kept().Release();
        p = AllocateFresh(Bytes);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

void TBitmap::FreePixelBlock(void* Block, size_t Bytes) {
    if (Block && !Kept().Keep(Block, Bytes)) std::free(Block);
}

TBitmap::TBitmap() : FCanvas(this) {}

TBitmap::~TBitmap() = default;

void TBitmap::Changed() {
    Touch();
    if (OnChange) OnChange(this);
}

void TBitmap::Touch() { ++FStamp; }

void TBitmap::Unshare() {
    if (FPixels.use_count() > 1) FPixels = std::make_shared<PixelStore>(*FPixels);
}

bool BitmapSizeFits(int Width, int Height) {
    return Width <= MaxBitmapSide && Height <= MaxBitmapSide &&
           static_cast<long long>(Width) * Height <= MaxBitmapPixels;
}

namespace {
void CheckSize(int AWidth, int AHeight) {
    if (!BitmapSizeFits(AWidth, AHeight)) throw EOutOfResources("Out of system resources");
}
}  // namespace

void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == FWidth && AHeight == FHeight) return;
    CheckSize(AWidth, AHeight);
    const int rowBytes = RowBytesFor(AWidth);
    const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(AHeight);
    if (FPixels.use_count() == 1 && bytes <= FPixels->capacity()) {
        // The storage is large enough: the kept rows move within it and no fresh pages are faulted in.
        ResizeInPlace(AWidth, AHeight, rowBytes);
    } else {
        PixelStore pixels;
        try {
            pixels.assign(bytes, 0xFF);
        } catch (const std::bad_alloc&) {
            throw EOutOfResources("Out of system resources");
        }
        // The old picture stays at the top left; what is new is white.
        const int keepRows = std::min(FHeight, AHeight);
        const size_t keepBytes = static_cast<size_t>(std::min(FWidth, AWidth)) * 3;
        for (int y = 0; y < keepRows; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rowBytes)],
                        &(*FPixels)[static_cast<size_t>(y) * static_cast<size_t>(FRowBytes)], keepBytes);
        FPixels = std::make_shared<PixelStore>(std::move(pixels));
    }
    FWidth = AWidth;
    FHeight = AHeight;
    FRowBytes = rowBytes;
    Changed();
}

void TBitmap::ResizeInPlace(int AWidth, int AHeight, int RowBytes) {
    PixelStore& pixels = *FPixels;
    const size_t oldRow = static_cast<size_t>(FRowBytes), newRow = static_cast<size_t>(RowBytes);
    const size_t bytes = newRow * static_cast<size_t>(AHeight);
    const int keepRows = std::min(FHeight, AHeight);
    const size_t keepBytes = static_cast<size_t>(std::min(FWidth, AWidth)) * 3;
    // Within the capacity: no reallocation, and the bytes added are overwritten below.
    if (pixels.size() < bytes) pixels.resize(bytes);
    unsigned char* d = pixels.data();
    const auto moveRow = [&](size_t y) {
        std::memmove(d + y * newRow, d + y * oldRow, keepBytes);
        std::memset(d + y * newRow + keepBytes, 0xFF, newRow - keepBytes);
    };
    // Wider rows move from the bottom up and narrower ones from the top down, so that no row is
    // overwritten before it has moved.
    if (newRow > oldRow) {
        for (size_t y = static_cast<size_t>(keepRows); y-- > 0;) moveRow(y);
    } else {
        for (size_t y = 0; y < static_cast<size_t>(keepRows); ++y) moveRow(y);
    }
    const size_t kept = newRow * static_cast<size_t>(keepRows);
    std::memset(d + kept, 0xFF, bytes - kept);
    pixels.resize(bytes);
}

void TBitmap::SetSizeForOverwrite(int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    CheckSize(AWidth, AHeight);
    const int rowBytes = RowBytesFor(AWidth);
    try {
        // Shared pixels are left to the other bitmap; nothing of them is needed here.
        if (FPixels.use_count() > 1) FPixels = std::make_shared<PixelStore>();
        FPixels->resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(AHeight));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Out of system resources");
    }
    // Row padding is white, as SetSize leaves it, so that files holding whole rows stay the same.
    const size_t pixelBytes = static_cast<size_t>(AWidth) * 3;
    if (static_cast<size_t>(rowBytes) > pixelBytes)
        for (int y = 0; y < AHeight; ++y)
            std::memset(&(*FPixels)[static_cast<size_t>(y) * static_cast<size_t>(rowBytes) + pixelBytes],
                        0xFF, static_cast<size_t>(rowBytes) - pixelBytes);
    Touch();
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    FWidth = AWidth;
    FHeight = AHeight;
    FRowBytes = rowBytes;
    if (resized) Changed();
}

void TBitmap::SwapPixels(TBitmap& Other) {
    if (&Other == this) return;
    FPixels.swap(Other.FPixels);
    std::swap(FWidth, Other.FWidth);
    std::swap(FHeight, Other.FHeight);
    std::swap(FRowBytes, Other.FRowBytes);
    std::swap(FPixelFormat, Other.FPixelFormat);
    Changed();
    Other.Changed();
}

unsigned char* TBitmap::ScanLine(int Y) {
    Touch();
    Unshare();
    return const_cast<unsigned char*>(static_cast<const TBitmap*>(this)->ScanLine(Y));
}

const unsigned char* TBitmap::ScanLine(int Y) const {
    if (Y < 0 || Y >= FHeight) throw EInvalidGraphicOperation("Scan line index out of range");
    return FPixels->data() + static_cast<size_t>(Y) * static_cast<size_t>(FRowBytes);
}

void TBitmap::Assign(const TBitmap* Source) {
    if (Source == this) return;
    if (!Source) {
        FPixels = std::make_shared<PixelStore>();
        FWidth = FHeight = FRowBytes = 0;
    } else {
        FPixels = Source->FPixels;
        FWidth = Source->FWidth;
        FHeight = Source->FHeight;
        FRowBytes = Source->FRowBytes;
        FPixelFormat = Source->FPixelFormat;
        FTransparent = Source->FTransparent;
        FTransparentMode = Source->FTransparentMode;
        FTransparentColor = Source->FTransparentColor;
    }
    Changed();
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (Empty()) return clNone;
    const unsigned char* p = ScanLine(FHeight - 1);
    return RGB(p[2], p[1], p[0]);
}

void TBitmap::SetTransparentColor(TColor Value) {
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
}

// ---- BMP files

namespace {

struct Reader {
    const unsigned char* Data;
    size_t Size;
    uint32_t U32(size_t At) const {
        if (At + 4 > Size) throw EInvalidGraphic("Bitmap image is not valid");
        return static_cast<uint32_t>(Data[At]) | static_cast<uint32_t>(Data[At + 1]) << 8 |
               static_cast<uint32_t>(Data[At + 2]) << 16 | static_cast<uint32_t>(Data[At + 3]) << 24;
    }
    uint16_t U16(size_t At) const {
        if (At + 2 > Size) throw EInvalidGraphic("Bitmap image is not valid");
        return static_cast<uint16_t>(Data[At] | Data[At + 1] << 8);
    }
};

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    explicit Channel(uint32_t M) : Mask(M) {
        if (!M) return;
        while (!((M >> Shift) & 1)) ++Shift;
        Max = M >> Shift;
    }
    unsigned char Get(uint32_t Pixel) const {
        if (!Max) return 0;
        return static_cast<unsigned char>(((Pixel & Mask) >> Shift) * 255ULL / Max);
    }
};

}  // namespace

void TBitmap::LoadFromFile(const std::string& FileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(FileName);
    } catch (const Exception& e) {
        throw EInvalidGraphic(e.Message());
    }
    LoadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void TBitmap::LoadFromBytes(const unsigned char* Data, size_t Size) {
    const Reader in{Data, Size};
    if (Size < 18 || Data[0] != 'B' || Data[1] != 'M') throw EInvalidGraphic("Bitmap image is not valid");
    const uint32_t dataOffset = in.U32(10);
    const uint32_t headerSize = in.U32(14);
    long long width, height;
    int bitCount;
    uint32_t compression = 0, colorsUsed = 0;
    size_t paletteEntry = 4;
    uint32_t masks[3] = {0, 0, 0};
    if (headerSize == 12) {
        // The old OS/2 header: 16-bit sizes, palette of 3-byte entries.
        width = in.U16(18);
        height = static_cast<int16_t>(in.U16(20));
        bitCount = in.U16(24);
        paletteEntry = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
               headerSize == 108 || headerSize == 124) {
        width = static_cast<int32_t>(in.U32(18));
        height = static_cast<int32_t>(in.U32(22));
        bitCount = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
        if (compression == 3) {
            // Bit fields: inside a larger header, or right after the 40-byte one.
            for (int k = 0; k < 3; ++k) masks[k] = in.U32(14 + 40 + 4 * static_cast<size_t>(k));
        }
    } else {
        throw EInvalidGraphic("Bitmap image is not valid");
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || width * height > BmpMaxPixels)
        throw EInvalidGraphic("Bitmap image is not valid");
    const bool paletted = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!(paletted || bitCount == 16 || bitCount == 24 || bitCount == 32))
        throw EInvalidGraphic("Unsupported bitmap depth");
    if (!(compression == 0 || (compression == 3 && (bitCount == 16 || bitCount == 32))))
        throw EInvalidGraphic("Unsupported bitmap compression");
    if (compression == 0 && bitCount == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (compression == 0 && bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;

    // Palette as B, G, R triples; indices beyond it read black.
    std::vector<unsigned char> palette;
    if (paletted) {
        const uint32_t maxColors = 1u << bitCount;
        const uint32_t count = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
        const size_t start = 14 + headerSize + (compression == 3 ? 12 : 0);
        palette.assign(static_cast<size_t>(maxColors) * 3, 0);
        for (uint32_t k = 0; k < count; ++k) {
            const size_t at = start + k * paletteEntry;
            if (at + 3 > Size || at + 3 > dataOffset) break;
            std::memcpy(&palette[k * 3], Data + at, 3);
        }
    }

    const size_t stride = ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
    if (dataOffset > Size || (Size - dataOffset) / stride < static_cast<size_t>(height))
        throw EInvalidGraphic("Bitmap image is truncated");

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int rowBytes = RowBytesFor(w);
    PixelStore pixels;
    try {
        pixels.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(h), 0);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Out of system resources");
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int row = 0; row < h; ++row) {
        const unsigned char* src = Data + dataOffset + static_cast<size_t>(row) * stride;
        const int y = topDown ? row : h - 1 - row;
        unsigned char* dst = &pixels[static_cast<size_t>(y) * static_cast<size_t>(rowBytes)];
        for (int x = 0; x < w; ++x, dst += 3) {
            switch (bitCount) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / bitCount;
                    const unsigned byte = src[x / perByte];
                    const int shift = 8 - bitCount * (x % perByte + 1);
                    const unsigned index = (byte >> shift) & ((1u << bitCount) - 1);
                    std::memcpy(dst, &palette[index * 3], 3);
                    break;
                }
                case 24:
                    std::memcpy(dst, src + 3 * x, 3);
                    break;
                case 16:
                case 32: {
                    const uint32_t px = bitCount == 16
                                            ? static_cast<uint32_t>(src[2 * x] | src[2 * x + 1] << 8)
                                            : static_cast<uint32_t>(src[4 * x]) |
                                                  static_cast<uint32_t>(src[4 * x + 1]) << 8 |
                                                  static_cast<uint32_t>(src[4 * x + 2]) << 16 |
                                                  static_cast<uint32_t>(src[4 * x + 3]) << 24;
                    dst[0] = blue.Get(px), dst[1] = green.Get(px), dst[2] = red.Get(px);
                    break;
                }
            }
        }
    }
    FPixels = std::make_shared<PixelStore>(std::move(pixels));
    FWidth = w;
    FHeight = h;
    FRowBytes = rowBytes;
    FPixelFormat = pf24bit;
    Changed();
}

void TBitmap::SaveToFile(const std::string& FileName) const {
    const uint32_t imageSize = static_cast<uint32_t>(FRowBytes) * static_cast<uint32_t>(FHeight);
    std::vector<unsigned char> out(54 + static_cast<size_t>(imageSize), 0);
    const auto put32 = [&](size_t At, uint32_t V) {
        for (int k = 0; k < 4; ++k)
            out[At + static_cast<size_t>(k)] = static_cast<unsigned char>(V >> (8 * k));
    };
    out[0] = 'B', out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(FWidth));
    put32(22, static_cast<uint32_t>(FHeight));
    out[26] = 1;
    out[28] = 24;
    put32(34, imageSize);
    // Rows are stored bottom-up.
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(&out[54 + static_cast<size_t>(FHeight - 1 - y) * static_cast<size_t>(FRowBytes)],
                    ScanLine(y), static_cast<size_t>(FRowBytes));
    WriteFileAtomic(FileName, out.data(), out.size());
}
