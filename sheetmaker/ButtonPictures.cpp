#include "ButtonPictures.h"

#include <algorithm>
#include <cmath>

#include "Graphics.h"

namespace {

constexpr double kPi = 3.14159265358979;

constexpr TColor kInk = 0x404040;  // dark grey outlines
constexpr TColor kPaper = 0xFFFFFF;
constexpr TColor kAccent = 0xC07830;  // blue-ish
constexpr TColor kGreen = 0x30A040;
constexpr TColor kRed = 0x3030D0;
constexpr TColor kYellow = 0x30C8F0;
constexpr TColor kSkin = 0x90C0F0;

// A little pen over one bitmap: everything is plotted pixel by pixel, clipped to the picture.
class Painter {
  public:
    explicit Painter(TBitmap* b) : FCanvas(b->Canvas()) {}

    void Dot(int x, int y, TColor c) {
        if (x >= 0 && y >= 0 && x < kButtonPictureSide && y < kButtonPictureSide) FCanvas->SetPixel(x, y, c);
    }
    void Box(int l, int t, int r, int b, TColor c) {  // inclusive corners
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) Dot(x, y, c);
    }
    void Frame(int l, int t, int r, int b, TColor c) {
        for (int x = l; x <= r; ++x) Dot(x, t, c), Dot(x, b, c);
        for (int y = t; y <= b; ++y) Dot(l, y, c), Dot(r, y, c);
    }
    // A line of the given thickness (a square brush dragged along it).
    void Line(double x0, double y0, double x1, double y1, TColor c, int thick = 2) {
        const int steps =
            static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Brush(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c, thick);
        }
    }
    void Disc(double cx, double cy, double r, TColor c) {
        for (int y = 0; y < kButtonPictureSide; ++y)
            for (int x = 0; x < kButtonPictureSide; ++x)
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) Dot(x, y, c);
    }
    // An arc from angle a0 to a1 in degrees (0 = right, counting clockwise on the screen).
    void Arc(double cx, double cy, double r, double a0, double a1, TColor c, int thick = 2) {
        const int steps = 64;
        for (int i = 0; i <= steps; ++i) {
            const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
            Brush(cx + r * std::cos(a), cy + r * std::sin(a), c, thick);
        }
    }
    // A filled triangle.
    void Triangle(double ax, double ay, double bx, double by, double cx, double cy, TColor c) {
        for (int y = 0; y < kButtonPictureSide; ++y)
            for (int x = 0; x < kButtonPictureSide; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
                const double d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
                const double d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
                const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
                const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
                if (!(neg && pos)) Dot(x, y, c);
            }
    }
    // Arrow head at (x, y) pointing along the angle (degrees, clockwise on the screen).
    void Head(double x, double y, double angle, TColor c, double size = 5) {
        const double a = angle * kPi / 180.0;
        const double bx = x - size * std::cos(a), by = y - size * std::sin(a);
        const double nx = -std::sin(a) * size * 0.8, ny = std::cos(a) * size * 0.8;
        Triangle(x + std::cos(a) * 1.5, y + std::sin(a) * 1.5, bx + nx, by + ny, bx - nx, by - ny, c);
    }

  private:
    void Brush(double x, double y, TColor c, int thick) {
        const int x0 = static_cast<int>(std::floor(x - thick / 2.0 + 0.5));
        const int y0 = static_cast<int>(std::floor(y - thick / 2.0 + 0.5));
        Box(x0, y0, x0 + thick - 1, y0 + thick - 1, c);
    }
    TCanvas* FCanvas;
};

void Page(Painter& p) {
    p.Box(5, 2, 18, 21, kPaper);
    p.Frame(5, 2, 18, 21, kInk);
}

// A turning arrow round the centre; clockwise turns right.
void TurnArrow(Painter& p, bool clockwise, bool fine) {
    const TColor c = fine ? kGreen : kAccent;
    if (clockwise) {
        p.Arc(12, 13, 7, 180, 360, c);
        p.Head(19.5, 15.5, 90, c);
    } else {
        p.Arc(12, 13, 7, 180, 360, c);
        p.Head(4.5, 15.5, 90, c);
    }
}

void Digits(Painter& p, bool fine) {
    // "90" or "0.1" in a 3 x 5 pixel face under the arrow.
    static const char* const kGlyphs[] = {
        "111101101101111",  // 0
        "010110010010111",  // 1
        "111101111001111",  // 9
    };
    auto glyph = [&](int which, int left) {
        for (int i = 0; i < 15; ++i)
            if (kGlyphs[which][i] == '1') p.Dot(left + i % 3, 17 + i / 3, kInk);
    };
    if (fine) {
        glyph(0, 8);
        p.Dot(12, 21, kInk);
        glyph(1, 14);
    } else {
        glyph(2, 8);
        glyph(0, 13);
    }
}

}  // namespace

void DrawButtonPicture(TBitmap* Bitmap, ButtonPicture Kind) {
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(kButtonPictureSide, kButtonPictureSide);
    TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kButtonPictureKey);
    canvas->FillRect(Rect(0, 0, kButtonPictureSide, kButtonPictureSide));
    Painter p(Bitmap);
    switch (Kind) {
        case ButtonPicture::NewWorkspace:  // a blank page with a spark
            Page(p);
            p.Line(14, 4, 20, 10, kYellow);
            p.Line(20, 4, 14, 10, kYellow);
            break;
        case ButtonPicture::ChoosePhoto:  // a picture: sky, hill and sun in a frame
            p.Box(2, 4, 21, 19, 0xF0D0A0);
            p.Triangle(2, 19, 10, 9, 18, 19, kGreen);
            p.Disc(16, 8, 2.5, kYellow);
            p.Frame(2, 4, 21, 19, kInk);
            break;
        case ButtonPicture::DetectFace:  // a face inside focus corners
            p.Disc(12, 12, 6.5, kSkin);
            p.Dot(10, 10, kInk), p.Dot(14, 10, kInk);
            p.Line(10, 15, 14, 15, kInk, 1);
            for (int s = 0; s < 4; ++s) {
                const int x = (s & 1) ? 21 : 2, y = (s & 2) ? 21 : 2, dx = (s & 1) ? -1 : 1,
                          dy = (s & 2) ? -1 : 1;
                p.Line(x, y, x + 4 * dx, y, kRed, 1);
                p.Line(x, y, x, y + 4 * dy, kRed, 1);
            }
            break;
        case ButtonPicture::MakeSheet:  // a sheet with four photos
            p.Box(3, 1, 20, 22, kPaper);
            p.Frame(3, 1, 20, 22, kInk);
            for (int i = 0; i < 4; ++i) {
                const int l = (i & 1) ? 12 : 5, t = (i & 2) ? 12 : 3;
                p.Box(l, t, l + 6, t + 7, kAccent);
                p.Disc(l + 3.5, t + 3, 1.6, kSkin);
            }
            break;
        case ButtonPicture::Settings:  // a gear
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4;
                p.Line(12 + 5 * std::cos(a), 12 + 5 * std::sin(a), 12 + 9 * std::cos(a), 12 + 9 * std::sin(a),
                       kInk, 3);
            }
            p.Disc(12, 12, 7, kInk);
            p.Disc(12, 12, 3, kButtonPictureKey);
            break;
        case ButtonPicture::Skip:  // forward to the next
            p.Triangle(3, 5, 3, 19, 11, 12, kAccent);
            p.Triangle(11, 5, 11, 19, 19, 12, kAccent);
            p.Box(19, 5, 21, 19, kAccent);
            break;
        case ButtonPicture::Abort:  // stop
            p.Disc(12, 12, 9.5, kRed);
            p.Box(8, 8, 15, 15, kPaper);
            break;
        case ButtonPicture::Exit:  // a door with an arrow leaving it
            p.Box(3, 2, 13, 21, 0x2060A0);
            p.Frame(3, 2, 13, 21, kInk);
            p.Dot(11, 12, kYellow);
            p.Line(12, 12, 20, 12, kRed);
            p.Head(21, 12.5, 0, kRed);
            break;
        case ButtonPicture::HeadLine:  // a head with a line from crown to chin
            p.Disc(12, 12, 8, kSkin);
            p.Line(12, 2, 12, 21, kRed, 1);
            p.Line(9, 2, 15, 2, kRed, 1);
            p.Line(9, 21, 15, 21, kRed, 1);
            break;
        case ButtonPicture::RotateLeft90:
        case ButtonPicture::RotateLeftFine:
        case ButtonPicture::RotateRightFine:
        case ButtonPicture::RotateRight90: {
            const bool right = Kind == ButtonPicture::RotateRightFine || Kind == ButtonPicture::RotateRight90;
            const bool fine = Kind == ButtonPicture::RotateLeftFine || Kind == ButtonPicture::RotateRightFine;
            TurnArrow(p, right, fine);
            Digits(p, fine);
            break;
        }
        case ButtonPicture::RotateReset:  // a full turn back to upright
            p.Arc(12, 12, 8, -60, 240, kAccent);
            p.Head(8, 5.1, 200, kAccent);
            p.Line(12, 7, 12, 17, kInk, 2);
            break;
        case ButtonPicture::LoadLayout:  // a page of frames with an arrow in
            Page(p);
            p.Frame(7, 5, 11, 10, kAccent);
            p.Frame(12, 5, 16, 10, kAccent);
            p.Line(12, 13, 12, 19, kGreen);
            p.Head(12.5, 20, 90, kGreen);
            break;
        case ButtonPicture::Close:  // a cross
            p.Line(5, 5, 18, 18, kRed, 3);
            p.Line(18, 5, 5, 18, kRed, 3);
            break;
    }
    // The bottom-left pixel names the transparent colour.
    canvas->SetPixel(0, kButtonPictureSide - 1, kButtonPictureKey);
    Bitmap->SetTransparent(true);
}
