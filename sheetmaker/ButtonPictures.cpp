#include "ButtonPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Graphics.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDesign = 24.0;  // every picture is drawn on a 24-unit grid and scaled to its side

constexpr TColor kInk = 0x404040;
constexpr TColor kPaper = 0xFFFFFF;
constexpr TColor kBlue = 0xC07830;
constexpr TColor kGreen = 0x30A040;
constexpr TColor kRed = 0x3030D0;
constexpr TColor kYellow = 0x30C8F0;
constexpr TColor kSkin = 0x90C0F0;
constexpr TColor kSky = 0xF0D0A0;
constexpr TColor kWood = 0x2060A0;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Paints shapes given in design units: each pixel takes the colour of the shape that covers its centre.
class Painter {
  public:
    Painter(TBitmap* bitmap, int side) : FCanvas(bitmap->Canvas()), FSide(side), FScale(side / kDesign) {}

    void Box(double l, double t, double r, double b, TColor c) {
        Each(c, [=](double x, double y) { return x >= l && x < r && y >= t && y < b; });
    }
    // A one-pixel outline just inside the box.
    void Frame(double l, double t, double r, double b, TColor c) {
        const double w = 1.0 / FScale;
        Each(c, [=](double x, double y) {
            const bool inside = x >= l && x < r && y >= t && y < b;
            return inside && (x < l + w || x >= r - w || y < t + w || y >= b - w);
        });
    }
    void Disc(double cx, double cy, double r, TColor c) {
        Each(c, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; });
    }
    void Line(double x0, double y0, double x1, double y1, TColor c, double thick = 2) {
        const double half = HalfStroke(thick);
        Each(c, [=](double x, double y) {
            const double dx = x1 - x0, dy = y1 - y0;
            const double len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
            return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half;
        });
    }
    // Angles in degrees, 0 = right, growing clockwise on the screen; a0 < a1.
    void Arc(double cx, double cy, double r, double a0, double a1, TColor c, double thick = 2) {
        const double half = HalfStroke(thick);
        Each(c, [=](double x, double y) {
            if (std::fabs(std::hypot(x - cx, y - cy) - r) > half) return false;
            double a = std::atan2(y - cy, x - cx) * 180.0 / kPi;
            while (a < a0) a += 360.0;
            return a <= a1;
        });
    }
    void Triangle(double ax, double ay, double bx, double by, double cx, double cy, TColor c) {
        Each(c, [=](double x, double y) {
            const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
            const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
            const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
            return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
        });
    }
    // An arrow head with its tip at (x, y), pointing along the angle.
    void Head(double x, double y, double angle, TColor c, double size = 6) {
        const double a = Radians(angle);
        const double bx = x - size * std::cos(a), by = y - size * std::sin(a);
        const double nx = -std::sin(a) * size * 0.7, ny = std::cos(a) * size * 0.7;
        Triangle(x, y, bx + nx, by + ny, bx - nx, by - ny, c);
    }
    // An arc ending in an arrow head, turning clockwise from a0 to a1.
    void TurnArrow(double cx, double cy, double r, double a0, double a1, TColor c) {
        const double back = 4.0 / r * 180.0 / kPi;  // leave room for the head
        Arc(cx, cy, r, a0, a1 - back, c);
        Head(cx + r * std::cos(Radians(a1)), cy + r * std::sin(Radians(a1)), a1 + 90 - back / 2, c);
    }
    void MirrorLeftRight() {
        for (int y = 0; y < FSide; ++y)
            for (int x = 0; x < FSide / 2; ++x) {
                const TColor left = FCanvas->Pixels(x, y);
                FCanvas->SetPixel(x, y, FCanvas->Pixels(FSide - 1 - x, y));
                FCanvas->SetPixel(FSide - 1 - x, y, left);
            }
    }

  private:
    // Strokes stay at least about one pixel wide on the small pictures.
    double HalfStroke(double thick) const { return std::max(thick / 2, 0.6 / FScale); }

    template <typename Covers>
    void Each(TColor c, Covers covers) {
        for (int py = 0; py < FSide; ++py)
            for (int px = 0; px < FSide; ++px)
                if (covers((px + 0.5) / FScale, (py + 0.5) / FScale)) FCanvas->SetPixel(px, py, c);
    }

    TCanvas* FCanvas;
    int FSide;
    double FScale;
};

void Page(Painter& p) {
    p.Box(5, 2, 19, 22, kPaper);
    p.Frame(5, 2, 19, 22, kInk);
}

void Draw(Painter& p, ButtonPicture kind) {
    switch (kind) {
        case ButtonPicture::NewWorkspace:  // a blank page with a spark
            Page(p);
            p.Line(13, 3, 21, 11, kYellow);
            p.Line(21, 3, 13, 11, kYellow);
            break;
        case ButtonPicture::ChoosePhoto:  // a picture: sky, hill and sun in a frame
            p.Box(2, 4, 22, 20, kSky);
            p.Triangle(2, 20, 10, 9, 18, 20, kGreen);
            p.Disc(16.5, 8.5, 2.5, kYellow);
            p.Frame(2, 4, 22, 20, kInk);
            break;
        case ButtonPicture::DetectFace:  // a face inside focus corners
            p.Disc(12, 12, 6.5, kSkin);
            p.Disc(9.5, 10.5, 1, kInk);
            p.Disc(14.5, 10.5, 1, kInk);
            p.Line(10, 15, 14, 15, kInk, 1);
            for (int s = 0; s < 4; ++s) {
                const double x = (s & 1) ? 21.5 : 2.5, y = (s & 2) ? 21.5 : 2.5;
                const double dx = (s & 1) ? -5 : 5, dy = (s & 2) ? -5 : 5;
                p.Line(x, y, x + dx, y, kRed, 1.5);
                p.Line(x, y, x, y + dy, kRed, 1.5);
            }
            break;
        case ButtonPicture::MakeSheet:  // a sheet with four photos
            p.Box(3, 1, 21, 23, kPaper);
            p.Frame(3, 1, 21, 23, kInk);
            for (int i = 0; i < 4; ++i) {
                const double l = (i & 1) ? 12.5 : 5.5, t = (i & 2) ? 12.5 : 3.5;
                p.Box(l, t, l + 6, t + 8, kBlue);
                p.Disc(l + 3, t + 3, 1.8, kSkin);
            }
            break;
        case ButtonPicture::Settings:  // a gear
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4;
                p.Line(12 + 5 * std::cos(a), 12 + 5 * std::sin(a), 12 + 9.5 * std::cos(a),
                       12 + 9.5 * std::sin(a), kInk, 3.5);
            }
            p.Disc(12, 12, 7, kInk);
            p.Disc(12, 12, 3, kButtonPictureKey);
            break;
        case ButtonPicture::Skip:  // forward to the next
            p.Triangle(2, 5, 2, 19, 10, 12, kBlue);
            p.Triangle(10, 5, 10, 19, 18, 12, kBlue);
            p.Box(18, 5, 21, 19, kBlue);
            break;
        case ButtonPicture::Abort:  // stop
            p.Disc(12, 12, 10, kRed);
            p.Box(8, 8, 16, 16, kPaper);
            break;
        case ButtonPicture::Exit:  // a door with an arrow leaving it
            p.Box(3, 2, 14, 22, kWood);
            p.Frame(3, 2, 14, 22, kInk);
            p.Disc(11.5, 12.5, 1, kYellow);
            p.Line(13, 12.5, 18, 12.5, kRed, 2.5);
            p.Head(23, 12.5, 0, kRed);
            break;
        case ButtonPicture::HeadLine:  // a head with a line from crown to chin
            p.Disc(12, 12, 8.5, kSkin);
            p.Line(12, 2, 12, 22, kRed, 1.5);
            p.Line(8, 2, 16, 2, kRed, 1.5);
            p.Line(8, 22, 16, 22, kRed, 1.5);
            break;
        case ButtonPicture::RotateRight90:  // three quarters of a turn
        case ButtonPicture::RotateLeft90:
            p.TurnArrow(12, 12, 7.5, 180, 450, kBlue);
            break;
        case ButtonPicture::RotateRightFine:  // a nudge
        case ButtonPicture::RotateLeftFine:
            // A short turn over an upright line.
            p.Line(12, 9, 12, 22, kInk, 1.5);
            p.TurnArrow(12, 14, 9, 200, 340, kGreen);
            break;
        case ButtonPicture::RotateReset:  // back to upright
            p.TurnArrow(12, 12, 8, -50, 230, kBlue);
            p.Line(12, 7, 12, 17, kInk, 2);
            break;
        case ButtonPicture::LoadLayout:  // a page of frames with an arrow in
            Page(p);
            p.Frame(7, 4, 12, 10, kBlue);
            p.Frame(12, 4, 17, 10, kBlue);
            p.Line(12, 12, 12, 16, kGreen, 2.5);
            p.Head(12, 21, 90, kGreen);
            break;
        case ButtonPicture::Close:  // a cross
            p.Line(5, 5, 19, 19, kRed, 3.5);
            p.Line(19, 5, 5, 19, kRed, 3.5);
            break;
    }
    if (kind == ButtonPicture::RotateLeft90 || kind == ButtonPicture::RotateLeftFine) p.MirrorLeftRight();
}

}  // namespace

void DrawButtonPicture(TBitmap* Bitmap, ButtonPicture Kind, int Side) {
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Side, Side);
    TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kButtonPictureKey);
    canvas->FillRect(Rect(0, 0, Side, Side));
    Painter painter(Bitmap, Side);
    Draw(painter, Kind);
    // The bottom-left pixel names the transparent colour.
    canvas->SetPixel(0, Side - 1, kButtonPictureKey);
    Bitmap->SetTransparent(true);
}
