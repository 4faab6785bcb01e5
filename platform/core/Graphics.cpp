// Colours, drawing tools and the canvas primitives, rasterised here pixel for pixel.
#include "Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SysUtils.h"

TColor ColorToRGB(TColor Color) {
    if (Color == clNone || Color == clDefault) return clWhite;
    if (static_cast<unsigned>(Color) >> 24 == 0xFF) {
        // The system colours of a standard Windows 10 desktop.
        switch (Color & 0xFF) {
            case 0x05:
                return 0xFFFFFF;  // window
            case 0x08:
                return 0x000000;  // window text
            case 0x0D:
                return 0xD77800;  // highlight
            case 0x0F:
                return 0xF0F0F0;  // button face
            case 0x18:
                return 0xE1FFFF;  // tooltip background
            default:
                return 0x000000;
        }
    }
    return Color & 0xFFFFFF;
}

// ---- drawing tools

void TPen::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}
void TPen::SetWidth(int Value) {
    Value = std::max(Value, 1);
    if (FWidth == Value) return;
    FWidth = Value;
    Changed();
}
void TPen::SetStyle(TPenStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}
void TPen::SetMode(TPenMode Value) {
    if (FMode == Value) return;
    FMode = Value;
    Changed();
}
void TPen::Assign(const TPen& Source) {
    FColor = Source.FColor;
    FWidth = Source.FWidth;
    FStyle = Source.FStyle;
    FMode = Source.FMode;
    Changed();
}

void TBrush::SetColor(TColor Value) {
    // As the class library does: clNone makes the brush clear, any other colour makes a clear one solid.
    const TBrushStyle style = Value == clNone ? bsClear : (FStyle == bsClear ? bsSolid : FStyle);
    if (FColor == Value && FStyle == style) return;
    FColor = Value;
    FStyle = style;
    Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}
void TBrush::Assign(const TBrush& Source) {
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    Changed();
}

namespace {
// Windows' MulDiv: rounded half away from zero.
int MulDiv(int A, int B, int C) {
    const long long p = static_cast<long long>(A) * B;
    const long long q = (std::llabs(p) * 2 + C) / (2LL * C);
    return static_cast<int>(p < 0 ? -q : q);
}
}  // namespace

void TFont::SetName(const std::string& Value) {
    if (FName == Value) return;
    FName = Value;
    Changed();
}
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch()); }
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch(), 72)); }
void TFont::SetHeight(int Value) {
    if (FHeight == Value) return;
    FHeight = Value;
    Changed();
}
void TFont::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}
void TFont::SetStyle(TFontStyles Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}
void TFont::SetCharset(TFontCharset Value) {
    if (FCharset == Value) return;
    FCharset = Value;
    Changed();
}
void TFont::Assign(const TFont& Source) {
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    FCharset = Source.FCharset;
    Changed();
}

// ---- canvas

namespace {

// A Bresenham line from (X0, Y0) to (X1, Y1) as the canvas steps it: each step moves along the longer
// axis and, when the error term says so, along the shorter one; the end point is not drawn. Positions
// after any number of steps follow from a closed form, so a far-off line need not be walked to the
// bitmap. Sums and products are 64-bit (128-bit where two full-range lengths meet): nothing overflows
// for any ends an int can hold.
class LineWalk {
  public:
    LineWalk(int X0, int Y0, int X1, int Y1)
        : x0_(X0),
          y0_(Y0),
          dx_(std::llabs(static_cast<long long>(X1) - X0)),
          dy_(std::llabs(static_cast<long long>(Y1) - Y0)),
          sx_(X0 < X1 ? 1 : -1),
          sy_(Y0 < Y1 ? 1 : -1) {}

    // Steps of the whole line (the end point is where they lead).
    long long Steps() const { return std::max(dx_, dy_); }

    // Columns and rows moved after k steps.
    long long ColumnsAfter(long long k) const { return dx_ >= dy_ ? k : MinorAfter(k, dy_, dx_); }
    long long RowsAfter(long long k) const { return dx_ >= dy_ ? MinorAfter(k, dx_, dy_) : k; }

    // Position and error term after k steps.
    void StateAt(long long k, long long& X, long long& Y, long long& Err) const {
        const long long nx = ColumnsAfter(k), ny = RowsAfter(k);
        X = x0_ + sx_ * nx;
        Y = y0_ + sy_ * ny;
        // The error term starts at dx - dy and gains -dy per column and dx per row; it stays within a few
        // line lengths, so it fits 64 bits once formed.
        const Wide err = static_cast<Wide>(dx_) * (1 + ny) - static_cast<Wide>(dy_) * (1 + nx);
        Err = static_cast<long long>(err);
    }

    void Step(long long& X, long long& Y, long long& Err) const {
        const long long e2 = 2 * Err;
        if (e2 >= -dy_) Err -= dy_, X += sx_;
        if (e2 <= dx_) Err += dx_, Y += sy_;
    }

    // The steps [First, Last) whose point lies in [XLo, XHi] x [YLo, YHi]; empty when First >= Last.
    void VisibleSteps(long long XLo, long long XHi, long long YLo, long long YHi, long long& First,
                      long long& Last) const {
        const long long x1 = x0_ + sx_ * dx_, y1 = y0_ + sy_ * dy_;
        // The path runs between its ends: with both ends inside, all of it is; with both beyond one edge,
        // none of it.
        if (std::min(x0_, x1) >= XLo && std::max(x0_, x1) <= XHi && std::min(y0_, y1) >= YLo &&
            std::max(y0_, y1) <= YHi) {
            First = 0;
            Last = Steps();
            return;
        }
        if (std::max(x0_, x1) < XLo || std::min(x0_, x1) > XHi || std::max(y0_, y1) < YLo ||
            std::min(y0_, y1) > YHi) {
            First = Last = 0;
            return;
        }
        long long xa, xb, ya, yb;
        Range(true, x0_, sx_, XLo, XHi, xa, xb);
        Range(false, y0_, sy_, YLo, YHi, ya, yb);
        First = std::max(xa, ya);
        Last = std::min(xb, yb);
    }

  private:
    using Wide = __int128;

    // Steps along the shorter axis (length m) after k steps along the longer one (length M): the count of
    // n >= 0 with 2Mn + M <= 2mk, which is what the error term's test adds up to.
    static long long MinorAfter(long long k, long long M, long long m) {
        const Wide t = static_cast<Wide>(2 * m) * k - M;
        if (t < 0) return 0;
        return static_cast<long long>(t / (2 * static_cast<Wide>(M))) + 1;
    }

    long long MovedAfter(bool Columns, long long k) const { return Columns ? ColumnsAfter(k) : RowsAfter(k); }

    // The steps [A, B) of the whole line at which Start + Sign * (columns or rows moved) lies in [Lo, Hi];
    // what has moved grows with the steps, so they form one run, found by bisection.
    void Range(bool Columns, long long Start, int Sign, long long Lo, long long Hi, long long& A,
               long long& B) const {
        const long long lo = Sign > 0 ? Lo - Start : Start - Hi;
        const long long hi = Sign > 0 ? Hi - Start : Start - Lo;
        A = FirstStepWith(Columns, lo);
        B = FirstStepWith(Columns, hi + 1);
    }

    // The first step k in [0, Steps()] that has moved V or more, or Steps() when there is none.
    long long FirstStepWith(bool Columns, long long V) const {
        long long a = 0, b = Steps();
        while (a < b) {
            const long long m = a + (b - a) / 2;
            if (MovedAfter(Columns, m) >= V)
                b = m;
            else
                a = m + 1;
        }
        return a;
    }

    long long x0_, y0_, dx_, dy_;
    int sx_, sy_;
};

}  // namespace

TCanvas::TCanvas(TBitmap* Target) : FTarget(Target) {}

TCanvas::~TCanvas() = default;

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

void TCanvas::Plot(int X, int Y, TColor Color) {
    if (X < 0 || Y < 0 || X >= FTarget->Width() || Y >= FTarget->Height()) return;
    unsigned char* p = FTarget->ScanLine(Y) + 3 * X;
    const TColor c = ColorToRGB(Color);
    unsigned char b = static_cast<unsigned char>(GetBValue(c));
    unsigned char g = static_cast<unsigned char>(GetGValue(c));
    unsigned char r = static_cast<unsigned char>(GetRValue(c));
    switch (FPen.Mode()) {
        case pmCopy:
            break;
        case pmNot:
            b = static_cast<unsigned char>(~p[0]), g = static_cast<unsigned char>(~p[1]),
            r = static_cast<unsigned char>(~p[2]);
            break;
        case pmXor:
            b ^= p[0], g ^= p[1], r ^= p[2];
            break;
        case pmNotXor:
            b = static_cast<unsigned char>(~(b ^ p[0])), g = static_cast<unsigned char>(~(g ^ p[1])),
            r = static_cast<unsigned char>(~(r ^ p[2]));
            break;
        case pmBlack:
            b = g = r = 0;
            break;
        case pmWhite:
            b = g = r = 255;
            break;
        case pmNop:
            return;
    }
    p[0] = b, p[1] = g, p[2] = r;
}

void TCanvas::PenPoint(int X, int Y, TColor Color) {
    const int w = FPen.Width();
    if (w <= 1) {
        Plot(X, Y, Color);
        return;
    }
    // A wide pen stamps a square centred on the line.
    const int off = w / 2;
    for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < w; ++dx) Plot(X - off + dx, Y - off + dy, Color);
}

void TCanvas::FillClipped(TRect R, TColor Color) {
    R.Left = std::max(R.Left, 0);
    R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, FTarget->Width());
    R.Bottom = std::min(R.Bottom, FTarget->Height());
    if (R.IsEmpty()) return;
    const TColor c = ColorToRGB(Color);
    const unsigned char bgr[3] = {static_cast<unsigned char>(GetBValue(c)),
                                  static_cast<unsigned char>(GetGValue(c)),
                                  static_cast<unsigned char>(GetRValue(c))};
    // The first row pixel by pixel, the others copied from it.
    const size_t bytes = 3 * static_cast<size_t>(R.Right - R.Left);
    unsigned char* first = FTarget->ScanLine(R.Top) + 3 * R.Left;
    for (int x = R.Left; x < R.Right; ++x) std::memcpy(first + 3 * (x - R.Left), bgr, 3);
    for (int y = R.Top + 1; y < R.Bottom; ++y) std::memcpy(FTarget->ScanLine(y) + 3 * R.Left, first, bytes);
}

void TCanvas::FillRect(const TRect& R) {
    if (FBrush.Style() == bsClear) return;
    FillClipped(R, FBrush.Color());
    Changed();
}

void TCanvas::FrameRect(const TRect& R) {
    if (FBrush.Style() == bsClear || R.IsEmpty()) return;
    const TColor c = FBrush.Color();
    FillClipped(TRect(R.Left, R.Top, R.Right, R.Top + 1), c);
    FillClipped(TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), c);
    FillClipped(TRect(R.Left, R.Top, R.Left + 1, R.Bottom), c);
    FillClipped(TRect(R.Right - 1, R.Top, R.Right, R.Bottom), c);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    if (FPen.Style() == psClear) {
        // Without an outline the filled area is one pixel smaller to the right and below.
        if (FBrush.Style() != bsClear) FillClipped(TRect(X1, Y1, X2 - 1, Y2 - 1), FBrush.Color());
        Changed();
        return;
    }
    if (FBrush.Style() != bsClear) FillClipped(TRect(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1), FBrush.Color());
    if (X2 - X1 >= 1 && Y2 - Y1 >= 1) {
        const TPoint saved = FPenPos;
        FPenPos = TPoint(X1, Y1);
        // The outline runs round the outermost pixels and closes on its start.
        LineTo(X2 - 1, Y1);
        LineTo(X2 - 1, Y2 - 1);
        LineTo(X1, Y2 - 1);
        LineTo(X1, Y1);
        FPenPos = saved;
    }
    Changed();
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = TPoint(X, Y); }

void TCanvas::LineTo(int X, int Y) {
    const TPoint from = FPenPos;
    FPenPos = TPoint(X, Y);
    if (FPen.Style() == psClear) return;

    // Pattern of a 1-pixel styled pen, in pixels on / off, as the system draws it.
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* pattern = nullptr;
    int parts = 0;
    switch (FPen.Style()) {
        case psDash:
            pattern = dash, parts = 2;
            break;
        case psDot:
            pattern = dot, parts = 2;
            break;
        case psDashDot:
            pattern = dashDot, parts = 4;
            break;
        case psDashDotDot:
            pattern = dashDotDot, parts = 6;
            break;
        default:
            break;
    }
    // Gaps take the background: the brush colour when the brush is solid, nothing when it is clear.
    const bool opaqueGaps = FBrush.Style() != bsClear;

    // Bresenham from the start, stopping before the end point, walked only over the steps whose pen
    // reaches the bitmap. The walk starts with the position and error term that stepping there from the
    // start gives, and the pattern at that step's phase, so the pixels are those of the whole line.
    LineWalk walk(from.X, from.Y, X, Y);
    const int w = std::max(FPen.Width(), 1);
    const long long off = w / 2;
    long long first, last;
    walk.VisibleSteps(off - w + 1, FTarget->Width() - 1 + off, off - w + 1, FTarget->Height() - 1 + off,
                      first, last);
    if (first < last) {
        long long x, y, err;
        walk.StateAt(first, x, y, err);
        int part = 0, left = 0;
        if (pattern) {
            int period = 0;
            for (int i = 0; i < parts; ++i) period += pattern[i];
            int phase = static_cast<int>(first % period);
            while (phase >= pattern[part]) phase -= pattern[part++];
            left = pattern[part] - phase;
        }
        for (long long k = first; k < last; ++k) {
            // Every step in this range lies within the pen's reach of the bitmap, so it fits an int.
            if (!pattern || part % 2 == 0)
                PenPoint(static_cast<int>(x), static_cast<int>(y), FPen.Color());
            else if (opaqueGaps)
                PenPoint(static_cast<int>(x), static_cast<int>(y), FBrush.Color());
            if (pattern && --left == 0) {
                part = (part + 1) % parts;
                left = pattern[part];
            }
            walk.Step(x, y, err);
        }
    }
    Changed();
}

TColor TCanvas::Pixels(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FTarget->Width() || Y >= FTarget->Height()) return -1;
    const unsigned char* p = FTarget->ScanLine(Y) + 3 * X;
    return RGB(p[2], p[1], p[0]);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    if (X < 0 || Y < 0 || X >= FTarget->Width() || Y >= FTarget->Height()) return;
    unsigned char* p = FTarget->ScanLine(Y) + 3 * X;
    const TColor c = ColorToRGB(Color);
    p[0] = static_cast<unsigned char>(GetBValue(c));
    p[1] = static_cast<unsigned char>(GetGValue(c));
    p[2] = static_cast<unsigned char>(GetRValue(c));
    Changed();
}

namespace {
// Nearest-neighbour copy of Src's rectangle S onto Dst's rectangle D (both may be any size);
// with a transparent colour, source pixels of that colour are skipped.
void StretchPixels(TBitmap* Dst, const TRect& D, const TBitmap* Src, const TRect& S, bool Transparent,
                   TColor Key) {
    if (D.IsEmpty() || S.IsEmpty()) return;
    const int x0 = std::max(D.Left, 0), x1 = std::min(D.Right, Dst->Width());
    const int y0 = std::max(D.Top, 0), y1 = std::min(D.Bottom, Dst->Height());
    if (x0 >= x1 || y0 >= y1) return;
    const long long dw = D.Width(), dh = D.Height(), sw = S.Width(), sh = S.Height();
    std::vector<int> srcX(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        srcX[static_cast<size_t>(x - x0)] = S.Left + static_cast<int>((x - D.Left) * sw / dw);
    const TColor k = ColorToRGB(Key);
    const unsigned char kb = static_cast<unsigned char>(GetBValue(k)),
                        kg = static_cast<unsigned char>(GetGValue(k)),
                        kr = static_cast<unsigned char>(GetRValue(k));
    // One to one across, opaque: each row's run of source pixels is copied whole.
    int runFrom = x1, runTo = x1;
    if (dw == sw && !Transparent) {
        runFrom = std::max(x0, D.Left - S.Left);
        runTo = std::min(x1, D.Left - S.Left + Src->Width());
    }
    for (int y = y0; y < y1; ++y) {
        const int sy = S.Top + static_cast<int>((y - D.Top) * sh / dh);
        if (sy < 0 || sy >= Src->Height()) continue;
        const unsigned char* srow = Src->ScanLine(sy);
        unsigned char* drow = Dst->ScanLine(y);
        if (runFrom < runTo) {
            std::memmove(drow + 3 * runFrom, srow + 3 * srcX[static_cast<size_t>(runFrom - x0)],
                        3 * static_cast<size_t>(runTo - runFrom));
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const int sx = srcX[static_cast<size_t>(x - x0)];
            if (sx < 0 || sx >= Src->Width()) continue;
            const unsigned char* s = srow + 3 * sx;
            if (Transparent && s[0] == kb && s[1] == kg && s[2] == kr) continue;
            std::memcpy(drow + 3 * x, s, 3);
        }
    }
}
}  // namespace

void TCanvas::Draw(int X, int Y, const TBitmap* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, const TBitmap* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    if (Graphic == FTarget) {
        TBitmap copy;
        copy.Assign(Graphic);
        StretchDraw(R, &copy);
        return;
    }
    StretchPixels(FTarget, R, Graphic, TRect(0, 0, Graphic->Width(), Graphic->Height()),
                  Graphic->Transparent(), Graphic->TransparentColor());
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    const TBitmap* src = Canvas->FTarget;
    TBitmap copy;
    if (src == FTarget) {
        copy.Assign(src);
        src = &copy;
    }
    StretchPixels(FTarget, Dest, src, Source, false, clNone);
    Changed();
}
