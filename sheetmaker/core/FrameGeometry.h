#pragma once
// Geometry of the crop-frame control: the handle tables, the handles' places and one drag step.
// Plain arithmetic, so that the control stays a thin shell and tests need no window.

#include <string>

namespace frame {

// Tag of the control itself: the band, and the target when its events are forwarded.
constexpr int SelfTag = 8;

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Rect& o) const {
        return Left == o.Left && Top == o.Top && Width == o.Width && Height == o.Height;
    }
};

struct MoveFactors {
    int Left, Top, Width, Height;
};

// Indexed by the Tag of the control that received the mouse (0 to 7 handles, 8 the control).
MoveFactors GripMoveFactors(int tag);
// Place of handle k in halves of the control's width and height.
void GripPosition(int k, int& px, int& py);
// Cursor of handle k (the platform's cursor numbers: crSizeNWSE -8, crSizeNESW -6, crSizeAll -22).
int GripCursor(int k);

// Left and top of handle k for a control at (left, top) sized width x height.
void GripPlace(int k, int left, int top, int width, int height, int gripInset, int gripSize, int& gx,
               int& gy);

// What a drag step needs besides the target: limits are target sizes (margins already removed).
struct DragLimits {
    int MinW = 0, MinH = 0, MaxW = 0, MaxH = 0;
    int LimitX = 0, LimitY = 0;
    bool KeepAspect = true;
    int BaseW = 0, BaseH = 0;
};

struct DragStep {
    Rect Target;  // the target's new geometry
    Rect Last;    // the last accepted geometry afterwards
    bool PutBack = false;
    // dx*fW, dy*fH, dx*fL, dy*fT of the proportional step, 0 when it did not run (shown in the hint).
    int ChangeW = 0, ChangeH = 0, ChangeL = 0, ChangeT = 0;
};

// One drag step of the control with Tag `tag` (0..8) moved by (dx, dy) since the press.
DragStep ComputeDragStep(int tag, const Rect& target, const Rect& last, const DragLimits& limits, int dx,
                         int dy);

// The position hint of a drag step.
std::string DragHintText(int tag, const DragStep& step, int x, int y);

}  // namespace frame
