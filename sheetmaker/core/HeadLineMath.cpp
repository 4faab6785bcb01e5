#include "HeadLineMath.h"

#include <cmath>

namespace headline {

Angle LineAngle(int X0, int Y0, int X, int Y) {
    const double dx = X - X0;
    const double dy = Y0 - Y;  // upward positive
    Angle a;
    if (std::fabs(dx) <= 0.1) {
        a.Vertical = true;
        a.Degrees = dy >= 0 ? 90 : -90;
        return a;
    }
    const double deg = std::atan(dy / dx) * 180 / kPi;
    if (dx > 0) {
        a.Degrees = std::fabs(dy) * 10000 <= dx ? 0 : deg;
    } else if (dy * 10000 > -dx) {
        a.Degrees = deg + 180;
    } else if (dy * 10000 < dx) {
        a.Degrees = deg - 180;
    } else {
        a.Degrees = 180;
    }
    // Cut to whole thousandths through single precision, as the angle has always been kept.
    const int m = static_cast<int>(std::trunc(static_cast<float>(a.Degrees * 1000)));
    a.Degrees = static_cast<float>(m) * 0.001f;
    return a;
}

int TiltTenths(double Degrees) { return -10 * static_cast<int>(std::trunc(Degrees)) - 900; }

Frame FrameForLine(int X0, int Y0, int X, int Y, const FrameSetup& Setup) {
    const int l0 = Setup.SlotHeight;
    const int inner = l0 - Setup.Hny - Setup.Bny;
    Frame f;
    int h;
    if (l0 > 0 && inner > 0) {
        h = (Y - Y0) * l0 / inner;
        f.Top = Y0 - Setup.Hny * h / l0;
    } else {
        // A slot without room between its margins: the line itself spans the frame.
        h = Y - Y0;
        f.Top = Y0;
    }
    if (h < Setup.MinHeight) h = Setup.MinHeight;
    int w = Setup.AspectHeight > 0 ? Setup.AspectWidth * h / Setup.AspectHeight : 0;
    if (w < Setup.MinWidth) w = Setup.MinWidth;
    const int centre = X0 + (X - X0) / 2;
    f.Left = centre - w / 2 - Setup.ScrollX;
    f.Top -= Setup.ScrollY;
    // The crop starts at row and column 0 at the most, so the frame does too: it shows what the sheet gets.
    if (f.Left < 0) f.Left = 0;
    if (f.Top < 0) f.Top = 0;
    f.Width = w;
    f.Height = h;
    return f;
}

}  // namespace headline
