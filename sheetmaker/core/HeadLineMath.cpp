#include "HeadLineMath.h"

#include <algorithm>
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

namespace {
// Frame sizes and places are held within this far of 0: far beyond any view, yet sums of two stay an
// int. Only a slot of huge height over a sliver between its margins gets near it.
constexpr long long kFrameReach = 1LL << 29;

int Saturated(long long V) { return static_cast<int>(std::clamp(V, -kFrameReach, kFrameReach)); }
}  // namespace

Frame FrameForLine(int X0, int Y0, int X, int Y, const FrameSetup& Setup) {
    // 64-bit: the layout's slot values reach tens of thousands of pixels and multiply view lengths.
    const long long l0 = Setup.SlotHeight;
    const long long inner = l0 - Setup.Hny - Setup.Bny;
    const long long drawn = static_cast<long long>(Y) - Y0;
    Frame f;
    long long h, top;
    if (l0 > 0 && inner > 0) {
        h = Saturated(drawn * l0 / inner);
        top = Y0 - Setup.Hny * h / l0;
    } else {
        // A slot without room between its margins: the line itself spans the frame.
        h = drawn;
        top = Y0;
    }
    if (h < Setup.MinHeight) h = Setup.MinHeight;
    long long w = Setup.AspectHeight > 0 ? Setup.AspectWidth * h / Setup.AspectHeight : 0;
    if (w < Setup.MinWidth) w = Setup.MinWidth;
    const long long centre = X0 + (static_cast<long long>(X) - X0) / 2;
    f.Left = Saturated(centre - Saturated(w) / 2 - Setup.ScrollX);
    f.Top = Saturated(top - Setup.ScrollY);
    // The crop starts at row and column 0 at the most, so the frame does too: it shows what the sheet gets.
    if (f.Left < 0) f.Left = 0;
    if (f.Top < 0) f.Top = 0;
    f.Width = Saturated(w);
    f.Height = Saturated(h);
    return f;
}

}  // namespace headline
