#include "FrameGeometry.h"

#include <cstdio>

namespace frame {

namespace {

// Handles 0..7 clockwise from the top-left corner; row 8 is the control itself.
constexpr MoveFactors kMoveFactors[9] = {
    {1, 1, -1, -1}, {1, 1, 0, 0},  {0, 1, 1, -1}, {1, 1, 0, 0}, {0, 0, 1, 1},
    {1, 1, 0, 0},   {1, 0, -1, 1}, {1, 1, 0, 0},  {1, 1, 0, 0},
};
constexpr int kPositions[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
constexpr int kSizeNWSE = -8;
constexpr int kSizeNESW = -6;
constexpr int kSizeAll = -22;
constexpr int kCursors[8] = {kSizeNWSE, kSizeAll, kSizeNESW, kSizeAll,
                             kSizeNWSE, kSizeAll, kSizeNESW, kSizeAll};

}  // namespace

MoveFactors GripMoveFactors(int tag) { return kMoveFactors[(tag >= 0 && tag <= 8) ? tag : SelfTag]; }

void GripPosition(int k, int& px, int& py) {
    px = kPositions[k][0];
    py = kPositions[k][1];
}

int GripCursor(int k) { return kCursors[k]; }

void GripPlace(int k, int left, int top, int width, int height, int gripInset, int gripSize, int& gx,
               int& gy) {
    int px, py;
    GripPosition(k, px, py);
    gx = left - gripSize + gripInset + (width - 2 * gripInset + gripSize - 1) * px / 2;
    gy = top - gripSize + gripInset + (height - 2 * gripInset + gripSize - 1) * py / 2;
}

DragStep ComputeDragStep(int tag, const Rect& target, const Rect& last, const DragLimits& lim, int dx,
                         int dy) {
    DragStep step;
    step.Target = target;
    step.Last = last;
    const MoveFactors f = GripMoveFactors(tag);
    const int W = target.Width;
    const int H = target.Height;

    // A target outside both the lower and the upper limits is refused outright.
    if (!((W >= lim.MinW && H >= lim.MinH) || (W <= lim.MaxW && H <= lim.MaxH))) {
        step.Target = last;
        step.PutBack = true;
        return step;
    }
    if (!(lim.KeepAspect && lim.BaseW > 0 && lim.BaseH > 0)) {
        step.Target = {target.Left + dx * f.Left, target.Top + dy * f.Top, W + dx * f.Width,
                       H + dy * f.Height};
        return step;
    }

    step.ChangeW = dx * f.Width;
    step.ChangeH = dy * f.Height;
    step.ChangeL = dx * f.Left;
    step.ChangeT = dy * f.Top;

    // The width leads; the height follows unless that would make the frame relatively wider.
    int nw = W + step.ChangeW;
    int nh = H + step.ChangeH;
    if (static_cast<long long>(nw) * lim.BaseH != static_cast<long long>(lim.BaseW) * nh) {
        nh = static_cast<int>(static_cast<long long>(nw) * lim.BaseH / lim.BaseW);
        // Real quotients, as the comparison of proportions needs; H == 0 compares against infinity.
        if (nh != 0 && nw * 100.0 / nh < W * 100.0 / H)
            nw = static_cast<int>(static_cast<long long>(lim.BaseW) * nh / lim.BaseH);
    }

    // Corners keep the opposite edge where the last accepted geometry had it.
    int left = target.Left + step.ChangeL;
    int top = target.Top + step.ChangeT;
    if (tag == 0) {
        left = last.Left + last.Width - nw;
        top = last.Top + last.Height - nh;
    } else if (tag == 2) {
        top = last.Top + last.Height - nh;
    } else if (tag == 6) {
        left = last.Left + last.Width - nw;
    }
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left + nw > lim.LimitX) left = lim.LimitX - nw;
    if (top + nh > lim.LimitY) top = lim.LimitY - nh;
    if (left < 0) left = 0;
    if (top < 0) top = 0;

    // The position above used the size before these limits; the maximum wins over the minimum.
    if (nw < lim.MinW + 1) nw = lim.MinW + 1;
    if (nh < lim.MinH + 1) nh = lim.MinH + 1;
    if (nw > lim.MaxW) nw = lim.MaxW;
    if (nh > lim.MaxH) nh = lim.MaxH;

    step.Target = {left, top, nw, nh};
    step.Last = step.Target;
    return step;
}

std::string DragHintText(int tag, const DragStep& step, int x, int y) {
    char text[160];
    const Rect& t = step.Target;
    if (tag == SelfTag)
        std::snprintf(text, sizeof text, "X: %d, Y: %d (%d %d)", t.Left, t.Top, x, y);
    else
        std::snprintf(text, sizeof text, "LX: %d, TY: %d W:%d H:%d nwx:%d nhy:%d mx:%d my:%d", t.Left, t.Top,
                      t.Width, t.Height, step.ChangeW, step.ChangeH, step.ChangeL, step.ChangeT);
    return text;
}

}  // namespace frame
