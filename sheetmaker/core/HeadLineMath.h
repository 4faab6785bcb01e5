#pragma once
// Arithmetic of the head-size line: the line's direction, the tilt it measures and the crop frame it
// places, all in view pixels.

namespace headline {

// The circle constant of the program's angles.
constexpr double kPi = 3.141592;

struct Angle {
    bool Vertical = false;  // |dx| <= 0.1
    double Degrees = 0;     // counter-clockwise from the rightward direction
};

// Direction of the line from (X0, Y0) to (X, Y); non-vertical angles are cut to thousandths of a degree.
Angle LineAngle(int X0, int Y0, int X, int Y);

// The tilt in tenths of a degree, always whole degrees: 0 for a line drawn straight down, positive when
// the chin end lies left of the head top.
int TiltTenths(double Degrees);

// What the frame needs of the layout's first slot and of the view, view sizes already scaled.
struct FrameSetup {
    int SlotHeight = 0, Hny = 0, Bny = 0;   // L0, head-top and chin margins, sheet pixels
    int AspectWidth = 0, AspectHeight = 0;  // the frame's proportions
    int MinWidth = 0, MinHeight = 0;        // largest slot at view scale, plus one
    int ScrollX = 0, ScrollY = 0;           // scroll positions of the view's scroll box
};

struct Frame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The frame whose head-top and chin margins hold the line from (X0, Y0) down to (X, Y); a frame that would
// start above or left of the view starts on its first row or column.
Frame FrameForLine(int X0, int Y0, int X, int Y, const FrameSetup& Setup);

}  // namespace headline
