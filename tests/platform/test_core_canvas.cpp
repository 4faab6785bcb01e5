// The canvas draws exactly the pixels that sheet marks, frames and overlays are counted in.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <set>

#include "Graphics.h"
#include "Jpeg.h"
#include "WinApi.h"
#include "Watchdog.h"

namespace {

// A white bitmap of the given size.
struct Sheet {
    TBitmap Bitmap;
    Sheet(int W, int H) {
        Bitmap.SetPixelFormat(pf24bit);
        Bitmap.SetSize(W, H);
    }
    TCanvas* C() { return Bitmap.Canvas(); }
    TColor At(int X, int Y) { return C()->Pixels(X, Y); }
    // Pixels of the given colour, as (x, y) pairs.
    std::set<std::pair<int, int>> Where(TColor Color) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                if (At(x, y) == Color) out.insert({x, y});
        return out;
    }
};

std::set<std::pair<int, int>> RowRun(int Y, int X0, int X1) {
    std::set<std::pair<int, int>> out;
    for (int x = X0; x < X1; ++x) out.insert({x, Y});
    return out;
}

TEST(CoreCanvas, NewBitmapIsWhiteAndRowsArePaddedBgr) {
    Sheet s(5, 3);
    EXPECT_EQ(s.Bitmap.RowBytes(), 16);  // 15 bytes of pixels padded to 16
    EXPECT_EQ(s.Where(clWhite).size(), 15u);
    s.C()->SetPixel(1, 2, RGB(10, 20, 30));
    const unsigned char* row = s.Bitmap.ScanLine(2);
    EXPECT_EQ(row[3], 30);  // blue first
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_THROW(s.Bitmap.ScanLine(3), EInvalidGraphicOperation);
}

TEST(CoreCanvas, ResizeKeepsTopLeftAndAddsWhite) {
    Sheet s(4, 4);
    s.C()->SetPixel(3, 3, clRed);
    s.Bitmap.SetSize(6, 5);
    EXPECT_EQ(s.At(3, 3), clRed);
    EXPECT_EQ(s.At(5, 4), clWhite);
    s.Bitmap.SetSize(3, 3);
    EXPECT_EQ(s.Where(clRed).size(), 0u);
}

TEST(CoreCanvas, ResizeWithinTheStorageMovesTheKeptRows) {
    // Each new size fits in the 40 x 30 picture's storage: the pixels stay in it, the kept corner moves
    // to the new rows, and everything else, row padding included, is white as in a fresh bitmap.
    const struct { int w, h; } sizes[] = {{50, 20}, {20, 45}, {41, 29}, {40, 12}, {7, 3}, {0, 0}};
    const auto value = [](int x, int y) { return static_cast<unsigned char>(x * 7 + y * 13 + 1); };
    for (const auto& size : sizes) {
        TBitmap b;
        b.SetSize(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) b.ScanLine(y)[x] = value(x, y);
        const unsigned char* storage = static_cast<const TBitmap&>(b).Bits();
        b.SetSize(size.w, size.h);
        const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
        if (size.h > 0) {
            EXPECT_EQ(static_cast<const TBitmap&>(b).Bits(), storage) << what;
        }
        for (int y = 0; y < size.h; ++y) {
            for (int x = 0; x < b.RowBytes(); ++x) {
                const bool kept = x < 3 * std::min(size.w, 40) && y < 30;
                ASSERT_EQ(b.ScanLine(y)[x], kept ? value(x, y) : 0xFF)
                    << what << " at byte " << x << ", row " << y;
            }
        }
    }
}

TEST(CoreCanvas, LineColoursStartAndStopsBeforeEnd) {
    struct Case {
        int X0, Y0, X1, Y1;
        size_t Pixels;
    } cases[] = {
        {2, 5, 9, 5, 7},    // left to right
        {9, 5, 2, 5, 7},    // right to left
        {4, 1, 4, 8, 7},    // down
        {1, 1, 6, 6, 5},    // diagonal
        {3, 3, 3, 3, 0},    // a point draws nothing
        {0, 2, 13, 6, 13},  // shallow slope: one pixel a column
    };
    for (const Case& c : cases) {
        Sheet s(16, 12);
        s.C()->Pen()->SetColor(clBlack);
        s.C()->MoveTo(c.X0, c.Y0);
        s.C()->LineTo(c.X1, c.Y1);
        const auto black = s.Where(clBlack);
        EXPECT_EQ(black.size(), c.Pixels) << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
        if (c.Pixels) {
            EXPECT_TRUE(black.count({c.X0, c.Y0}));
        }
        EXPECT_FALSE(black.count({c.X1, c.Y1}));
        EXPECT_EQ(s.C()->PenPos(), TPoint(c.X1, c.Y1));
    }
}

TEST(CoreCanvas, LineOutsideTheBitmapIsClipped) {
    Sheet s(10, 10);
    s.C()->MoveTo(-5, 4);
    s.C()->LineTo(20, 4);
    EXPECT_EQ(s.Where(clBlack), RowRun(4, 0, 10));
}

// Lines as far off as an int reaches: clipped to the bitmap before they are stepped, so each takes no
// longer than a line across the bitmap, and the part on the bitmap is the pixels of the whole line.
TEST(CoreCanvas, FarOffLinesAreClippedBeforeTheyAreStepped) {
    struct Case {
        int X0, Y0, X1, Y1;
        std::set<std::pair<int, int>> Black;
    };
    std::set<std::pair<int, int>> diagonal;
    for (int k = 0; k < 10; ++k) diagonal.insert({k, k});
    const Case cases[] = {
        {INT_MIN, 4, INT_MAX, 4, RowRun(4, 0, 10)},
        {INT_MAX, 4, INT_MIN, 4, RowRun(4, 0, 10)},
        {-2000000000, 6, 5, 6, RowRun(6, 0, 5)},
        {-2000000000, 6, -1, 6, {}},
        {4,
         INT_MIN,
         4,
         INT_MAX,
         {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {4, 9}}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonal},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, diagonal},
        // Through (0, 1) exactly halfway: the row of the middle, across the whole bitmap.
        {-1000000000, 0, 1000000000, 2, RowRun(1, 0, 10)},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, {}},  // x + y = -1 all along: beside the corner
        {20, 20, INT_MAX, INT_MAX, {}},
    };
    testsupport::Watchdog watchdog(std::chrono::seconds(5), "far-off lines");
    for (const Case& c : cases) {
        Sheet s(10, 10);
        s.C()->Pen()->SetColor(clBlack);
        s.C()->MoveTo(c.X0, c.Y0);
        s.C()->LineTo(c.X1, c.Y1);
        EXPECT_EQ(s.Where(clBlack), c.Black) << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
        EXPECT_EQ(s.C()->PenPos(), TPoint(c.X1, c.Y1));
    }
}

// The old way: every step of the line from its start, in 64 bits, the pattern counted from the start.
void ReferenceLine(Sheet& S, int X0, int Y0, int X1, int Y1, const int* Pattern, int Parts, int Width) {
    long long x = X0, y = Y0;
    const long long dx = std::llabs(static_cast<long long>(X1) - X0),
                    dy = -std::llabs(static_cast<long long>(Y1) - Y0);
    const int sx = X0 < X1 ? 1 : -1, sy = Y0 < Y1 ? 1 : -1;
    long long err = dx + dy;
    int part = 0, left = Pattern ? Pattern[0] : 0;
    while (x != X1 || y != Y1) {
        if (!Pattern || part % 2 == 0)
            for (int a = 0; a < Width; ++a)
                for (int b = 0; b < Width; ++b)
                    S.C()->SetPixel(static_cast<int>(x) - Width / 2 + a, static_cast<int>(y) - Width / 2 + b,
                                    clBlack);
        if (Pattern && --left == 0) {
            part = (part + 1) % Parts;
            left = Pattern[part];
        }
        const long long e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

TEST(CoreCanvas, ClippedLinesDrawThePixelsOfTheWholeLine) {
    static const int dashDot[] = {9, 6, 3, 6};
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(2 * range + 1)) - range;
    };
    for (int i = 0; i < 3000; ++i) {
        const bool dashed = i % 2 == 1;
        const int width = i % 3 == 2 ? 3 : 1;
        // Ends far enough off that most lines start or end outside the 40 x 30 bitmap.
        const int range = i % 5 == 0 ? 3000 : 120;
        const int x0 = next(range) + 20, y0 = next(range) + 15, x1 = next(range) + 20, y1 = next(range) + 15;
        Sheet drawn(40, 30), expected(40, 30);
        drawn.C()->Pen()->SetColor(clBlack);
        drawn.C()->Pen()->SetWidth(width);
        drawn.C()->Pen()->SetStyle(dashed ? psDashDot : psSolid);
        drawn.C()->Brush()->SetStyle(bsClear);
        drawn.C()->MoveTo(x0, y0);
        drawn.C()->LineTo(x1, y1);
        ReferenceLine(expected, x0, y0, x1, y1, dashed ? dashDot : nullptr, 4, width);
        ASSERT_EQ(drawn.Where(clBlack), expected.Where(clBlack))
            << x0 << "," << y0 << " -> " << x1 << "," << y1 << (dashed ? " dash-dot" : "") << " width "
            << width;
    }
}

// Font heights as far as an int reaches are held at the largest the font engine measures truly.
TEST(CoreCanvas, ExtremeFontHeightsAreHeldAtTheLargest) {
    testsupport::Watchdog watchdog(std::chrono::seconds(20), "extreme font heights");
    Sheet s(40, 20);
    s.C()->Font()->SetName("Tahoma");
    s.C()->Font()->SetHeight(-MaxFontHeight);
    const TPoint largest = s.C()->TextExtent("Ab");
    EXPECT_GT(largest.Y, MaxFontHeight);  // an em of that many pixels, and the descent below it
    for (int height : {INT_MIN, -MaxFontHeight - 1}) {
        s.C()->Font()->SetHeight(height);
        EXPECT_EQ(s.C()->TextExtent("Ab"), largest) << height;
    }
    for (int height : {INT_MAX, MaxFontHeight}) {
        s.C()->Font()->SetHeight(height);
        const TPoint cell = s.C()->TextExtent("Ab");
        EXPECT_LE(cell.Y, MaxFontHeight) << height;
        EXPECT_GT(cell.Y, MaxFontHeight * 9 / 10) << height;
    }
    // Drawn over the small bitmap, clipped to it.
    RECT r(-3000, -3000, 10000, 10000);
    s.C()->Brush()->SetStyle(bsClear);
    DrawTextA(s.C()->Handle(), "Ab", -1, &r, DT_LEFT | DT_TOP);
}

TEST(CoreCanvas, FillRectAndFrameRectCoverHalfOpenRectangle) {
    Sheet s(12, 10);
    s.C()->Brush()->SetColor(clBlue);
    s.C()->FillRect(TRect(2, 3, 6, 5));
    auto blue = s.Where(clBlue);
    EXPECT_EQ(blue.size(), 8u);  // 4 x 2
    EXPECT_TRUE(blue.count({2, 3}) && blue.count({5, 4}));
    EXPECT_FALSE(blue.count({6, 4}) || blue.count({5, 5}));

    Sheet f(12, 10);
    f.C()->Brush()->SetColor(clRed);
    f.C()->FrameRect(TRect(1, 1, 6, 5));
    const auto red = f.Where(clRed);
    EXPECT_EQ(red.size(), 14u);  // border of 5 x 4
    EXPECT_TRUE(red.count({5, 4}) && red.count({1, 1}));
    EXPECT_FALSE(red.count({2, 2}) || red.count({6, 1}) || red.count({1, 5}));
}

TEST(CoreCanvas, ClearBrushFillsNothing) {
    Sheet s(6, 6);
    s.C()->Brush()->SetColor(clRed);
    s.C()->Brush()->SetStyle(bsClear);
    s.C()->FillRect(TRect(0, 0, 6, 6));
    s.C()->FrameRect(TRect(0, 0, 6, 6));
    EXPECT_EQ(s.Where(clWhite).size(), 36u);
}

TEST(CoreCanvas, RectangleFillsWithBrushAndOutlinesWithPen) {
    // The handle of the crop frame: black inside, a white 1-pixel border, on a grey ground.
    Sheet s(8, 8);
    s.C()->Brush()->SetColor(clGray);
    s.C()->FillRect(TRect(0, 0, 8, 8));
    s.C()->Brush()->SetColor(clBlack);
    s.C()->Pen()->SetColor(RGB(255, 255, 255));
    s.C()->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(s.Where(clWhite).size(), 18u);  // border of 6 x 5
    EXPECT_EQ(s.Where(clBlack).size(), 12u);  // 4 x 3 inside
    EXPECT_EQ(s.At(6, 0), clGray);
    EXPECT_EQ(s.At(0, 5), clGray);

    // Without a pen the fill stops one pixel short to the right and below.
    Sheet n(8, 8);
    n.C()->Brush()->SetColor(clBlue);
    n.C()->Pen()->SetStyle(psClear);
    n.C()->Rectangle(1, 1, 5, 4);
    EXPECT_EQ(n.Where(clBlue).size(), 6u);  // 3 x 2
}

TEST(CoreCanvas, DashDotPenOverSolidBlackBrushGivesContinuousLine) {
    Sheet s(60, 10);
    s.C()->Pen()->SetColor(clBlack);
    s.C()->Pen()->SetWidth(1);
    s.C()->Pen()->SetStyle(psDashDot);
    s.C()->Brush()->SetColor(clBlack);
    s.C()->Brush()->SetStyle(bsSolid);
    s.C()->MoveTo(0, 4);
    s.C()->LineTo(50, 4);
    EXPECT_EQ(s.Where(clBlack), RowRun(4, 0, 50));

    // With a clear brush the gaps stay as they were: the pattern shows.
    Sheet g(60, 10);
    g.C()->Pen()->SetStyle(psDashDot);
    g.C()->Brush()->SetStyle(bsClear);
    g.C()->MoveTo(0, 4);
    g.C()->LineTo(50, 4);
    const auto black = g.Where(clBlack);
    EXPECT_GT(black.size(), 10u);
    EXPECT_LT(black.size(), 50u);
    EXPECT_TRUE(black.count({0, 4}));
}

TEST(CoreCanvas, DrawSkipsTheTransparentColourTakenFromBottomLeft) {
    // An overlay filled blue with a red frame, drawn transparent over a white view.
    TBitmap overlay;
    overlay.SetSize(6, 6);
    overlay.Canvas()->Brush()->SetColor(clBlue);
    overlay.Canvas()->FillRect(TRect(0, 0, 6, 6));
    overlay.Canvas()->Brush()->SetColor(clRed);
    overlay.Canvas()->FrameRect(TRect(1, 1, 5, 5));
    overlay.SetTransparent(true);
    EXPECT_EQ(overlay.TransparentColor(), clBlue);

    Sheet view(10, 10);
    view.C()->Draw(2, 2, &overlay);
    EXPECT_EQ(view.Where(clRed).size(), 12u);
    EXPECT_EQ(view.Where(clBlue).size(), 0u);

    overlay.SetTransparent(false);
    view.C()->Draw(2, 2, &overlay);
    EXPECT_EQ(view.Where(clBlue).size(), 24u);
}

TEST(CoreCanvas, StretchDrawIsNearestNeighbour) {
    TBitmap src;
    src.SetSize(2, 2);
    src.Canvas()->SetPixel(0, 0, clRed);
    src.Canvas()->SetPixel(1, 0, clLime);
    src.Canvas()->SetPixel(0, 1, clBlue);
    src.Canvas()->SetPixel(1, 1, clBlack);
    Sheet s(8, 6);
    s.C()->StretchDraw(TRect(0, 0, 6, 4), &src);
    EXPECT_EQ(s.Where(clRed),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(s.At(3, 3), clBlack);
    EXPECT_EQ(s.At(6, 0), clWhite);
    // Shrinking picks pixels, never blends them.
    Sheet one(1, 1);
    one.C()->StretchDraw(TRect(0, 0, 1, 1), &src);
    EXPECT_EQ(one.At(0, 0), clRed);
}

// A copy shares the pixels until one of the two is written; the stamp tells every possible write.
TEST(CoreCanvas, CopiesSharePixelsUntilWrittenAndStampsFollowWrites) {
    TBitmap a;
    a.SetSize(5, 3);
    a.Canvas()->SetPixel(1, 1, clRed);
    TBitmap b;
    b.Assign(&a);
    const TBitmap& ca = a;
    const TBitmap& cb = b;
    EXPECT_EQ(ca.Bits(), cb.Bits());
    const unsigned long long stamp = a.ChangeStamp();
    EXPECT_EQ(ca.ScanLine(1)[3], 0);  // reading changes nothing
    EXPECT_EQ(a.ChangeStamp(), stamp);
    a.Canvas()->SetPixel(1, 1, clBlue);
    EXPECT_NE(a.ChangeStamp(), stamp);
    EXPECT_NE(ca.Bits(), cb.Bits());
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(a.Canvas()->Pixels(1, 1), clBlue);

    // A new size for a writer that fills every pixel: the padding stays white, as SetSize leaves it.
    TBitmap c;
    c.SetSizeForOverwrite(2, 2);
    EXPECT_EQ(c.RowBytes(), 8);
    EXPECT_EQ(c.ScanLine(1)[6], 0xFF);
    EXPECT_EQ(c.ScanLine(1)[7], 0xFF);
    // Resizing a shared bitmap leaves the other one as it was.
    b.SetSizeForOverwrite(5, 3);
    b.SetSize(5, 4);
    EXPECT_EQ(a.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(1, 3), clWhite);

    const unsigned long long before = b.ChangeStamp();
    b.SwapPixels(c);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(c.Width(), 5);
    EXPECT_NE(b.ChangeStamp(), before);
}

TEST(CoreCanvas, StretchOneToOneCopiesRowsAndClipsAtTheSource) {
    TBitmap src;
    src.SetSize(4, 2);
    src.Canvas()->SetPixel(0, 0, clRed);
    src.Canvas()->SetPixel(3, 1, clBlue);
    Sheet s(8, 4);
    // Placed half off the target's left edge: columns of the source beyond it are cut.
    s.C()->StretchDraw(TRect(-2, 1, 2, 3), &src);
    EXPECT_EQ(s.At(1, 2), clBlue);
    EXPECT_EQ(s.Where(clRed), (std::set<std::pair<int, int>>{}));
    // A source rectangle reaching past the source's right edge leaves those target pixels as they were.
    Sheet t(8, 4);
    t.C()->Brush()->SetColor(clLime);
    t.C()->FillRect(TRect(0, 0, 8, 4));
    t.C()->CopyRect(TRect(0, 0, 4, 2), src.Canvas(), TRect(2, 0, 6, 2));
    EXPECT_EQ(t.At(1, 1), clBlue);
    EXPECT_EQ(t.At(0, 0), clWhite);
    EXPECT_EQ(t.At(2, 0), clLime);
    EXPECT_EQ(t.At(3, 1), clLime);
}

TEST(CoreCanvas, CopyRectCopiesAPartOfAnotherCanvas) {
    Sheet a(6, 6), b(6, 6);
    a.C()->Brush()->SetColor(clRed);
    a.C()->FillRect(TRect(2, 2, 4, 4));
    b.C()->CopyRect(TRect(0, 0, 2, 2), a.C(), TRect(2, 2, 4, 4));
    EXPECT_EQ(b.Where(clRed), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(CoreCanvas, ChangeEventFollowsDrawing) {
    Sheet s(4, 4);
    int changes = 0;
    s.C()->OnChange = [&](TObject*) { ++changes; };
    s.C()->FillRect(TRect(0, 0, 2, 2));
    s.C()->MoveTo(0, 0);
    s.C()->LineTo(3, 0);
    EXPECT_EQ(changes, 2);
}

TEST(CoreCanvas, TextIsDrawnInTheFontColourWithoutBlending) {
    Sheet s(200, 60);
    s.C()->Font()->SetName("IPAGothic");
    s.C()->Font()->SetHeight(40);
    s.C()->Font()->SetColor(clBlack);
    s.C()->Brush()->SetStyle(bsClear);
    s.C()->TextOut(5, 5, "Ab写");
    const size_t black = s.Where(clBlack).size();
    EXPECT_GT(black, 50u);
    EXPECT_EQ(black + s.Where(clWhite).size(), 200u * 60u);  // no grey edge pixels
    // Nothing is drawn above or to the left of the cell.
    for (auto p : s.Where(clBlack)) {
        EXPECT_GE(p.first, 5);
        EXPECT_GE(p.second, 5);
    }
    // A positive height is the cell height.
    EXPECT_EQ(s.C()->TextHeight("Ab"), 40);
}

TEST(CoreCanvas, TextMeasuringAgreesWithDrawing) {
    Sheet s(400, 80);
    s.C()->Font()->SetName("IPAMincho");
    s.C()->Font()->SetHeight(30);
    const std::string caption = "山田 太郎";
    RECT r{0, 0, 0, 0};
    const int h = DrawTextA(s.C()->Handle(), caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(r.Width(), s.C()->TextWidth(caption));
    EXPECT_GT(r.Width(), 60);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_GT(s.C()->TextWidth("WWWW"), s.C()->TextWidth("WW"));

    // Drawing into a rectangle clips to it.
    s.C()->Brush()->SetStyle(bsClear);
    TRect box(10, 10, 40, 40);
    s.C()->DrawText(caption, box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    bool inside = false;
    for (auto p : s.Where(clBlack)) {
        EXPECT_TRUE(box.Contains(TPoint(p.first, p.second)));
        inside = true;
    }
    EXPECT_TRUE(inside);
}

TEST(CoreCanvas, OpaqueTextFillsItsCellWithTheBrush) {
    Sheet s(120, 40);
    s.C()->Font()->SetHeight(-16);
    s.C()->Brush()->SetColor(clYellow);
    s.C()->TextOut(0, 0, "abc");
    const int w = s.C()->TextWidth("abc");
    const int h = s.C()->TextHeight("abc");
    EXPECT_EQ(s.At(w - 1, h - 1) == clYellow || s.At(w - 1, h - 1) == clBlack, true);
    EXPECT_EQ(s.At(w, 0), clWhite);
    EXPECT_EQ(s.At(0, h), clWhite);
    EXPECT_GT(s.Where(clYellow).size(), 0u);
}

}  // namespace

namespace {
TEST(CoreCanvas, WindowsFontNamesReachTheJapaneseFonts) {
    TBitmap b;
    b.SetSize(10, 10);
    TCanvas* c = b.Canvas();
    c->Font()->SetHeight(-24);
    const std::string text = "山田太郎";
    c->Font()->SetName("IPAMincho");
    const int mincho = c->TextWidth(text);
    c->Font()->SetName("ＭＳ 明朝");
    EXPECT_EQ(c->TextWidth(text), mincho);
    c->Font()->SetName("ＭＳ ゴシック");
    EXPECT_GT(c->TextWidth(text), 0);
}
}  // namespace

namespace {
TEST(CoreCanvas, BrushColourDecidesClearOrSolid) {
    TBrush b;
    b.SetStyle(bsClear);
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
    b.SetColor(clNone);
    EXPECT_EQ(b.Style(), bsClear);
    b.SetColor(clNone);
    b.SetStyle(bsClear);
    EXPECT_EQ(b.Color(), clNone);
}
}  // namespace

namespace {
// Captions in the fonts a layout names, kept for a person to look at.
TEST(CoreCanvas, JapaneseCaptionsAreLegible) {
    TBitmap sheet;
    sheet.SetSize(640, 260);
    TCanvas* c = sheet.Canvas();
    c->Brush()->SetStyle(bsClear);
    int y = 10;
    for (const char* font : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "Tahoma"}) {
        c->Font()->SetName(font);
        c->Font()->SetHeight(40);
        const std::string caption = std::string(font) + "  山田 太郎 IMG_0001";
        RECT r{0, 0, 0, 0};
        DrawTextA(c->Handle(), caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        TRect cell = Bounds(10, y, r.Width(), 40);
        c->DrawText(caption, cell, DT_LEFT | DT_TOP | DT_SINGLELINE);
        c->Brush()->SetColor(clRed);
        c->FrameRect(TRect(cell.Left - 1, cell.Top - 1, cell.Right + 1, cell.Bottom + 1));
        c->Brush()->SetStyle(bsClear);
        y += 60;
    }
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(95);
    jpeg.Assign(&sheet);
    jpeg.SaveToFile(std::string(LUMORA_SCREENSHOT_DIR) + "/canvas-japanese-captions-in-measured-cells.jpg");
    EXPECT_GT(sheet.Canvas()->TextWidth("山田"), 0);
}
}  // namespace
