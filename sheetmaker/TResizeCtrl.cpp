/*
 * Drives the crop frame: the control lies over its target grown by a band, owns eight handle
 * windows and a hint window, and turns mouse drags into new target geometry. Mouse events from the
 * control and from every handle pass through the same lambdas into DoMouseDown, DoMouseMove and
 * DoMouseUp. These first call the owner's handlers and then, guarded by FBusy, hand each step to
 * Move. Move asks ComputeDragStep for the target's new bounds and a remembered last rectangle,
 * applies them, and refits the band, the handles and the hint. A target with a parent must be
 * attached through SetControl before a drag moves anything.
 */
#include "TResizeCtrl.h"

#include "BusyScope.h"

namespace {

// Returns the tag that tells which part got the mouse, either a handle's index or the control's
// own tag, or -1 when the sender is not a component; Move ignores -1.
int TagOf(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    return component ? component->Tag() : -1;
}

}  // namespace

TResizeGrip::TResizeGrip(TComponent* AOwner) : TCustomControl(AOwner) {}

// Rectangle fills the whole client area with the black brush and outlines it with the white pen.
void TResizeGrip::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetColor(RGB(255, 255, 255));
    canvas->Rectangle(0, 0, Width(), Height());
}

TResizeControl::TResizeControl(TComponent* AOwner) : TImage(AOwner) {
    // FBusy stays set through construction, so no mouse event can start a step before the handles
    // and the hint window exist; only the last line clears it.
    FBusy = true;
    Canvas()->Brush()->SetColor(FColor);
    // A clear brush and pen mean the control's own canvas paints nothing over what it covers.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Pen()->SetStyle(psClear);
    SetCursor(crSizeAll);
    // The control has zero size until SetControl gives it the target's bounds plus the band.
    SetBounds(0, 0, 0, 0);
    // Mouse handlers and Move compare against this tag to tell a drag of the whole frame from a
    // drag of a handle.
    SetTag(frame::SelfTag);
    SetVisible(false);
    // The inherited events drive the control; the owner's handlers live in the members that hide them.
    TControl::OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        DoMouseDown(S, B, Sh, X, Y);
    };
    TControl::OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { DoMouseMove(S, Sh, X, Y); };
    TControl::OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        DoMouseUp(S, B, Sh, X, Y);
    };

    // The hint starts active at zero size with no text. Move later places it at the pointer, and
    // DoMouseDown's partner DoMouseUp shrinks it back to nothing.
    FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(clInfoBk);
    FHintWindow->ActivateHint(TRect(0, 0, 0, 0), "");

    // Each index k is both the handle's tag, which Move passes to the geometry functions, and the
    // key that GripCursor maps to a pointer shape.
    for (int k = 0; k < 8; ++k) {
        auto* grip = new TResizeGrip(this);
        TCanvas* canvas = grip->Canvas();
        canvas->Brush()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Pen()->SetColor(RGB(255, 255, 255));
        canvas->Pen()->SetMode(pmCopy);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetWidth(1);
        grip->SetCursor(frame::GripCursor(k));
        grip->SetBounds(0, 0, FGripSize, FGripSize);
        grip->SetTag(k);
        grip->SetVisible(false);
        // Handles share the control's own inherited event lambdas. A press on a handle therefore
        // reaches DoMouseDown with the handle as Sender, and its tag chooses the kind of drag.
        grip->OnMouseDown = TControl::OnMouseDown;
        grip->OnMouseMove = TControl::OnMouseMove;
        grip->OnMouseUp = TControl::OnMouseUp;
        FGrips[k] = grip;
    }
    // Mouse events can start drag steps only from here on.
    FBusy = false;
}

TResizeControl::~TResizeControl() {
    // The hint window's handle is released before the window is deleted, and the pointer is
    // cleared afterwards.
    FHintWindow->ReleaseHandle();
    delete FHintWindow;
    FHintWindow = nullptr;
}

void TResizeControl::SetBackColor(TColor AColor) {
    // The stored colour and the canvas brush are kept equal.
    FColor = AColor;
    Canvas()->Brush()->SetColor(AColor);
}

void TResizeControl::SetShowHint(bool Value) { FShowHint = Value; }

void TResizeControl::SetXYSize(TObject* Sender, int MaxW, int MaxH, int MinW, int MinH, int LimitX,
                               int LimitY, bool KeepAspect) {
    // The band is stored on both sides of each size, so MaxW 300 becomes 314 with the 7-pixel
    // margin; Move subtracts it again, and callers give plain target sizes. Sender is not read.
    FMaxW = MaxW + 2 * FMargin;
    FMaxH = MaxH + 2 * FMargin;
    FMinW = MinW + 2 * FMargin;
    FMinH = MinH + 2 * FMargin;
    FLimitX = LimitX;
    FLimitY = LimitY;
    FKeepAspect = KeepAspect;
}

void TResizeControl::SetParent(TWinControl* AParent) {
    TImage::SetParent(AParent);
    // Any non-null parent set through this override detaches the target. SetControl calls
    // TImage::SetParent directly so that attaching does not undo itself.
    if (AParent) SetControl(nullptr);
}

void TResizeControl::SetControl(TControl* AControl) {
    // FControl is assigned before the check, so a target without a parent is remembered but the
    // control and handles are hidden.
    FControl = AControl;
    if (!AControl || !AControl->Parent()) {
        SetVisible(false);
        HideGrips();
        return;
    }
    // The inherited parent change: attaching must not detach again.
    TImage::SetParent(AControl->Parent());
    // The control shows no picture of its own over the target.
    Picture()->SetBitmap(nullptr);
    FollowTarget();
    // Both the last rectangle and the base size start from the target as attached. Move steps from
    // the last rectangle, and the base size goes into the drag limits together with KeepAspect.
    FLastW = AControl->Width();
    FLastH = AControl->Height();
    FLastTop = AControl->Top();
    FLastLeft = AControl->Left();
    FBaseW = AControl->Width();
    FBaseH = AControl->Height();
    SetVisible(true);
    ShowGrips();
    // Raising the target puts it above the frame's own band image.
    AControl->BringToFront();
    // Handles are windows of their own and lie above the target, as windowed controls do.
    for (TResizeGrip* grip : FGrips) grip->BringToFront();
}

void TResizeControl::FollowTarget() {
    // Example: a target at (88,48) sized 780×520 gives the control (81,41) sized 794×534. Callers
    // must have FControl set; SetControl has just set it and Move checks it.
    SetBounds(FControl->Left() - FMargin, FControl->Top() - FMargin, FControl->Width() + 2 * FMargin,
              FControl->Height() + 2 * FMargin);
}

void TResizeControl::PtMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The owner passes the control itself as Sender, so a press on the target drags the whole
    // frame the same way a press on the band does.
    DoMouseDown(Sender, Button, Shift, X, Y);
}

void TResizeControl::PtMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    DoMouseMove(Sender, Shift, X, Y);
}

void TResizeControl::PtMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    DoMouseUp(Sender, Button, Shift, X, Y);
}

void TResizeControl::DoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The owner's handler runs even while busy and for any button; only a left press goes on to
    // start a drag.
    if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
    if (FBusy) return;
    // The flag keeps a re-entrant call from running a second step inside the first; BusyScope
    // clears it again when it leaves scope.
    BusyScope busy(FBusy);
    if (Button != mbLeft) return;
    FDragging = true;
    // Each later step measures its offset from this press point (X - FDownX), in the sender's own
    // client coordinates.
    FDownX = X;
    FDownY = Y;
    // Handles are hidden while the whole frame moves and shown again on release. During a handle
    // drag they stay visible, and Move repositions them at every step.
    if (TagOf(Sender) == frame::SelfTag) HideGrips();
    Move(Sender, X, Y);
}

void TResizeControl::DoMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(Sender, Shift, X, Y);
    // Moves with no press in progress only reach the owner's handler.
    if (FBusy || !FDragging) return;
    BusyScope busy(FBusy);
    Move(Sender, X, Y);
}

void TResizeControl::DoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
    if (FBusy || !FDragging) return;
    BusyScope busy(FBusy);
    // The release point makes one final step before the drag ends.
    Move(Sender, X, Y);
    if (TagOf(Sender) == frame::SelfTag) ShowGrips();
    // The hint is shrunk to zero size at the origin rather than hidden.
    FHintWindow->SetHeight(0);
    FHintWindow->SetLeft(0);
    FHintWindow->SetTop(0);
    FHintWindow->SetWidth(0);
    FDragging = false;
}

void TResizeControl::Move(TObject* Sender, int X, int Y) {
    // Steps come only from the control itself or its handles, and only with a target attached.
    const int tag = TagOf(Sender);
    if (!FControl || tag < 0 || tag > frame::SelfTag) return;
    TControl* target = FControl;

    frame::DragLimits limits;
    // The stored limits carry the band on both sides and are stripped here, so ComputeDragStep
    // works in target sizes; for example, FMinW 64 gives MinW 50.
    limits.MinW = FMinW - 2 * FMargin;
    limits.MinH = FMinH - 2 * FMargin;
    limits.MaxW = FMaxW - 2 * FMargin;
    limits.MaxH = FMaxH - 2 * FMargin;
    limits.LimitX = FLimitX;
    limits.LimitY = FLimitY;
    limits.KeepAspect = FKeepAspect;
    limits.BaseW = FBaseW;
    limits.BaseH = FBaseH;
    const frame::Rect now{target->Left(), target->Top(), target->Width(), target->Height()};
    const frame::Rect last{FLastLeft, FLastTop, FLastW, FLastH};
    // The step gives the target's new bounds and a separate last rectangle. Only the last
    // rectangle is stored, and the next step reads the target's actual bounds again as now.
    const frame::DragStep step = frame::ComputeDragStep(tag, now, last, limits, X - FDownX, Y - FDownY);

    target->SetBounds(step.Target.Left, step.Target.Top, step.Target.Width, step.Target.Height);
    FLastLeft = step.Last.Left;
    FLastTop = step.Last.Top;
    FLastW = step.Last.Width;
    FLastH = step.Last.Height;

    // The band follows the target at every step. Handles are moved only during a handle drag,
    // because a whole-frame drag has hidden them.
    FollowTarget();
    if (tag != frame::SelfTag) MoveGrips();
    const std::string text = frame::DragHintText(tag, step, X, Y);

    if (!FShowHint) return;
    auto* source = dynamic_cast<TControl*>(Sender);
    // The pointer's client point is turned into screen coordinates. The hint sits 9 pixels right
    // of it and 9 pixels up, with its size from CalcHintRect; for example, a pointer at (400,300)
    // and a 60×16 hint give (409,291)-(469,307).
    const TPoint screen = source->ClientToScreen(TPoint(X, Y));
    const TRect need = FHintWindow->CalcHintRect(100, text);
    FHintWindow->ActivateHint(
        TRect(screen.X + 9, screen.Y - 9, screen.X + 9 + need.Width(), screen.Y - 9 + need.Height()), text);
}

// Places each handle from the control's current bounds, so it must run after FollowTarget.
// GripPlace picks the corner or side midpoint that belongs to index k.
void TResizeControl::MoveGrips() {
    for (int k = 0; k < 8; ++k) {
        int gx, gy;
        frame::GripPlace(k, Left(), Top(), Width(), Height(), FGripInset, FGripSize, gx, gy);
        FGrips[k]->SetLeft(gx);
        FGrips[k]->SetTop(gy);
    }
}

void TResizeControl::ShowGrips() {
    MoveGrips();
    for (TResizeGrip* grip : FGrips) {
        // Handles are windows of their own and get the control's current parent each time they are
        // shown, so they follow it after SetControl changes parents. They are positioned before
        // they appear.
        grip->SetParent(Parent());
        grip->Show();
    }
}

void TResizeControl::HideGrips() {
    for (TResizeGrip* grip : FGrips) grip->Hide();
}

void TResizeControl::Hide() {
    HideGrips();
    SetVisible(false);
}
