#pragma once
// The crop-frame control: moves and resizes another control, its target, with the mouse. It covers the
// target grown by a 7-pixel band and puts eight handles on the band's corners and side midpoints.
// Dragging the target, the band or a side handle moves the target; a corner handle resizes it from that
// corner, keeping its proportions. Positions are client coordinates of the target's parent.

#include "Controls.h"
#include "ExtCtrls.h"
#include "FrameGeometry.h"

class THintWindow;

// One handle. Its Tag (0 to 7) says which; the control owns it and routes its mouse events.
class TResizeGrip : public TCustomControl {
  public:
    explicit TResizeGrip(TComponent* AOwner);
    void Paint() override;
};

class TResizeControl : public TImage {
  public:
    explicit TResizeControl(TComponent* AOwner);
    ~TResizeControl() override;

    // The target; null when detached. Setting null hides the control and its handles.
    TControl* Control() const { return FControl; }
    void SetControl(TControl* AControl);

    TColor Color() const { return FColor; }
    void SetBackColor(TColor AColor);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    // The owner's handlers; they run first, before the control changes anything. These take the place of
    // the inherited events, which the control uses itself.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Target limits (margins not included); nothing moves until the next drag step.
    void SetXYSize(TObject* Sender, int MaxW, int MaxH, int MinW, int MinH, int LimitX, int LimitY,
                   bool KeepAspect);

    // Giving the control a parent from outside detaches it.
    void SetParent(TWinControl* AParent) override;

    // Entry points for the target's own mouse events; the owner passes the control itself as Sender.
    void PtMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PtMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PtMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    void DoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DoMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void DoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // One drag step for the control that received the mouse (a handle or the control itself).
    void Move(TObject* Sender, int X, int Y);
    void MoveGrips();
    void ShowGrips();
    void HideGrips();
    // Hides the handles and the control; the target stays attached.
    void Hide();

    TResizeGrip* Grip(int K) const { return FGrips[K]; }
    THintWindow* HintWindow() const { return FHintWindow; }
    bool Dragging() const { return FDragging; }
    int MaxW() const { return FMaxW; }
    int MaxH() const { return FMaxH; }
    int MinW() const { return FMinW; }
    int MinH() const { return FMinH; }
    int LimitX() const { return FLimitX; }
    int LimitY() const { return FLimitY; }
    bool KeepAspect() const { return FKeepAspect; }
    int BaseW() const { return FBaseW; }
    int BaseH() const { return FBaseH; }
    frame::Rect LastGeometry() const { return {FLastLeft, FLastTop, FLastW, FLastH}; }

  private:
    void FollowTarget();

    TControl* FControl = nullptr;
    TColor FColor = clNone;
    bool FDragging = false;
    bool FBusy = true;
    bool FShowHint = false;
    THintWindow* FHintWindow = nullptr;
    TResizeGrip* FGrips[8] = {};
    int FGripInset = 7;
    int FMargin = 7;
    int FGripSize = 7;
    int FDownX = 0, FDownY = 0;
    int FMaxW = 0, FMaxH = 0;
    int FMinW = 0, FMinH = 0;
    bool FKeepAspect = true;
    int FLastW = 0, FLastH = 0, FLastTop = 0, FLastLeft = 0;
    int FBaseW = 0, FBaseH = 0;
    int FLimitX = 0, FLimitY = 0;
};
