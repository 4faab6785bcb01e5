#pragma once
// Colours, pens, brushes, fonts, a pixel-exact canvas and 24-bit bitmaps.
//
// A bitmap holds rows of blue, green, red bytes, each row padded to a multiple of 4 bytes, row 0 on top.
// Lines, rectangles and stretches are rasterised here, pixel for pixel; only text goes through Qt.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "SysUtils.h"

// 0x00BBGGRR
using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// System colours resolve to the classic Windows scheme.
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The plain 0x00BBGGRR value of a colour (system colours resolved; clNone gives white).
TColor ColorToRGB(TColor Color);
inline TColor RGB(int R, int G, int B) {
    return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
inline int GetRValue(TColor C) { return C & 0xFF; }
inline int GetGValue(TColor C) { return (C >> 8) & 0xFF; }
inline int GetBValue(TColor C) { return (C >> 16) & 0xFF; }

struct TPoint {
    int X = 0;
    int Y = 0;
    TPoint() = default;
    TPoint(int AX, int AY) : X(AX), Y(AY) {}
    bool operator==(const TPoint& O) const { return X == O.X && Y == O.Y; }
    bool operator!=(const TPoint& O) const { return !(*this == O); }
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    TRect() = default;
    TRect(int L, int T, int R, int B) : Left(L), Top(T), Right(R), Bottom(B) {}
    TRect(TPoint TopLeft, TPoint BottomRight)
        : Left(TopLeft.X), Top(TopLeft.Y), Right(BottomRight.X), Bottom(BottomRight.Y) {}
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    bool operator==(const TRect& O) const {
        return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
    }
    bool operator!=(const TRect& O) const { return !(*this == O); }
};
inline TRect Rect(int L, int T, int R, int B) { return TRect(L, T, R, B); }
inline TPoint Point(int X, int Y) { return TPoint(X, Y); }
inline TRect Bounds(int L, int T, int W, int H) { return TRect(L, T, L + W, T + H); }

// A drawing tool's change notice, so a canvas owner can follow.
class TGraphicsObject : public TObject {
  public:
    TNotifyEvent OnChange;

  protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNot, pmXor, pmNotXor, pmBlack, pmWhite, pmNop };

class TPen : public TGraphicsObject {
  public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    void Assign(const TPen& Source);

  private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
  public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    void Assign(const TBrush& Source);

  private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of TFontStyle bits.
using TFontStyles = int;
using TFontCharset = int;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;

// Height in pixels: negative = character height (em), positive = cell height (ascent + descent).
// Size in points at 96 pixels per inch; setting one sets the other (Height = -Size * 96 / 72).
class TFont : public TGraphicsObject {
  public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    int Size() const;
    void SetSize(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    int PixelsPerInch() const { return 96; }
    void Assign(const TFont& Source);

  private:
    std::string FName = "Tahoma";
    int FHeight = -11;  // 8 points
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
    TFontCharset FCharset = DEFAULT_CHARSET;
};

class TBitmap;

enum TCopyMode { cmSrcCopy };

// Text drawing flags of the Windows text call (subset the programs use).
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// A canvas draws on the pixels of one bitmap. Coordinates outside the bitmap are clipped.
class TCanvas : public TObject {
  public:
    explicit TCanvas(TBitmap* Target);
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    TFont* Font() { return &FFont; }
    TCopyMode CopyMode() const { return cmSrcCopy; }
    void SetCopyMode(TCopyMode) {}
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint P) { FPenPos = P; }
    // Text of the Windows calls is drawn through the canvas itself.
    TCanvas* Handle() { return this; }
    TBitmap* Target() const { return FTarget; }

    // [Left, Right) x [Top, Bottom) with the brush (nothing when the brush is clear).
    void FillRect(const TRect& R);
    // The 1-pixel border of [Left, Right) x [Top, Bottom) in the brush colour.
    void FrameRect(const TRect& R);
    // Filled with the brush, outlined with the pen; with a clear pen one pixel smaller to the right and
    // below.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void MoveTo(int X, int Y);
    // Colours the pen position and every pixel up to, not including, (X, Y).
    void LineTo(int X, int Y);
    // -1 outside the bitmap.
    TColor Pixels(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);
    void SetPixels(int X, int Y, TColor Color) { SetPixel(X, Y, Color); }
    // Copies opaque unless the bitmap is transparent: then pixels of its transparent colour are skipped.
    void Draw(int X, int Y, const TBitmap* Graphic);
    // Nearest-neighbour stretch of the whole bitmap onto the rectangle.
    void StretchDraw(const TRect& R, const TBitmap* Graphic);
    // Nearest-neighbour stretch of a rectangle of another canvas, copied opaque.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

    void TextOut(int X, int Y, const std::string& Text);
    int TextWidth(const std::string& Text);
    int TextHeight(const std::string& Text);
    TPoint TextExtent(const std::string& Text);
    // Text at (X, Y), clipped to R.
    void TextRect(const TRect& R, int X, int Y, const std::string& Text);
    // The Windows text call: with DT_CALCRECT it only measures and widens or heightens R; returns the height.
    int DrawText(const std::string& Text, TRect& R, unsigned Format);

    // Raised after each drawing operation, so an image control can repaint.
    TNotifyEvent OnChange;
    void Changed();

  private:
    void Plot(int X, int Y, TColor Color);
    void PenPoint(int X, int Y, TColor Color);
    void FillClipped(TRect R, TColor Color);

    TBitmap* FTarget;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

// The largest bitmap SetSize makes: no side over MaxBitmapSide pixels, no more than MaxBitmapPixels in all.
constexpr int MaxBitmapSide = 65535;
constexpr long long MaxBitmapPixels = 200000000LL;
// Whether SetSize takes this size at all, memory permitting.
bool BitmapSizeFits(int Width, int Height);
// The largest font height in pixels that text takes; a larger one is held at it. The font engine's
// metrics wrap once an ascent passes 16383 pixels, which this keeps well clear of.
constexpr int MaxFontHeight = 10000;

class TBitmap : public TObject {
  public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Keeps the old pixels at the top left; new pixels are white. Throws EOutOfResources when too large.
    // The storage is reused when it is large enough and not shared.
    void SetSize(int AWidth, int AHeight);
    // The new size with pixels left as the storage holds them, for a writer that fills every pixel; the
    // storage is reused when it is large enough, so no fresh pages are faulted in.
    void SetSizeForOverwrite(int AWidth, int AHeight);
    // Exchanges size, pixels and pixel format with Other (canvases, events and transparency stay).
    void SwapPixels(TBitmap& Other);
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // Pixels are always held as 24 bits; the format is remembered for callers that ask.
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value) { FPixelFormat = Value; }
    // Row Y (0 = top): Width() triples of blue, green, red. Throws EInvalidGraphicOperation out of range.
    unsigned char* ScanLine(int Y);
    const unsigned char* ScanLine(int Y) const;
    int RowBytes() const { return FRowBytes; }
    unsigned char* Bits() {
        Touch();
        Unshare();
        return FPixels->data();
    }
    const unsigned char* Bits() const { return FPixels->data(); }
    TCanvas* Canvas() {
        Touch();
        return &FCanvas;
    }
    // Grows whenever the pixels may have changed: with every access that could write them (the canvas, a
    // writable scan line or the bits, a new size or picture). A picture computed from this bitmap can be
    // kept while its stamp stays the same.
    unsigned long long ChangeStamp() const { return FStamp; }
    // Copies size, pixels and transparency; a null source empties the bitmap. The pixels are shared until
    // one of the two is written.
    void Assign(const TBitmap* Source);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value) { FTransparentMode = Value; }
    // In automatic mode the bottom-left pixel; otherwise the colour set.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);

    // Windows BMP: 1, 4, 8 bits with palette, 16 (5-5-5 or bit fields), 24, 32; bottom-up or top-down.
    // Other kinds and damaged files throw EInvalidGraphic and leave the bitmap as it was.
    void LoadFromFile(const std::string& FileName);
    void LoadFromBytes(const unsigned char* Data, size_t Size);
    // A 24-bit BMP, written through a temporary file so a failed write keeps the old file.
    void SaveToFile(const std::string& FileName) const;

    // Raised when size or pixels change as a whole (SetSize, Assign, LoadFromFile).
    TNotifyEvent OnChange;

  private:
    void Changed();
    void Touch();
    // Gives this bitmap pixels of its own before they are written.
    void Unshare();
    // SetSize within the storage's capacity.
    void ResizeInPlace(int AWidth, int AHeight, int RowBytes);

    // Growing the storage leaves the new bytes as they come; every writer says what they hold.
    template <typename T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() = default;
        template <typename U>
        UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
        template <typename U>
        void construct(U* p) {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
        T* allocate(size_t N) { return static_cast<T*>(AllocatePixelBlock(N * sizeof(T))); }
        void deallocate(T* P, size_t N) { FreePixelBlock(P, N * sizeof(T)); }
    };
    // Storage of pictures: large ones on huge pages where the system has them, those of a few hundred
    // kilobytes to a few megabytes kept for the next picture of their size.
    static void* AllocatePixelBlock(size_t Bytes);
    static void FreePixelBlock(void* Block, size_t Bytes);

    int FWidth = 0;
    int FHeight = 0;
    int FRowBytes = 0;
    using PixelStore = std::vector<unsigned char, UninitialisedAllocator<unsigned char>>;
    std::shared_ptr<PixelStore> FPixels = std::make_shared<PixelStore>();
    unsigned long long FStamp = 0;
    TPixelFormat FPixelFormat = pfDevice;
    bool FTransparent = false;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clNone;
    TCanvas FCanvas;
};
