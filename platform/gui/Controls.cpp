/*
 * Builds the control layer on Qt widgets: TControl keeps its own bounds, visibility, font, colour
 * and hint, and pushes each into its attached QWidget when one exists, while setters called
 * without a widget only store the value. TWinControl adds a child list, a handle and edge
 * alignment of its children, and registers its address in a set while it lives so that
 * FormOfHandle can map a handle back to a form. Geometry flows from SetBounds through
 * ApplyGeometry to the widget, then to the parent's AlignControls and ChildBoundsChanged; sizes
 * the toolkit chooses come back through WidgetResized. Custom and graphic controls paint through
 * an offscreen bitmap, and THintWindow is a frameless tooltip window drawn the same way.
 */
#include "Controls.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <iterator>
#include <set>

#include "Forms.h"
#include "QtBridge.h"
#include "QtRuntime.h"

namespace {
// Handles are the controls' addresses; only those of living controls are taken back.
std::set<const TWinControl*>& LiveHandles() {
    // A function-local static, built on first call, so controls created at any point of start-up
    // still find the set.
    static std::set<const TWinControl*> handles;
    return handles;
}
}  // namespace

TForm* FormOfHandle(HWND Window) {
    if (!Window) return nullptr;
    // The application's own handle is not in the set; it stands for the main form.
    if (Window == Application->Handle()) return Application->MainForm();
    // The handle is only compared as an address here; it is dereferenced only after it is found
    // among the living controls, so an unknown or destroyed handle gives nullptr.
    const auto it = LiveHandles().find(static_cast<const TWinControl*>(Window));
    return it == LiveHandles().end() ? nullptr : FormOf(const_cast<TWinControl*>(*it));
}

TForm* FormOf(TControl* Control) {
    // Walks up the parent chain and returns the nearest TForm, which may be the control itself; a
    // chain without a form gives nullptr.
    for (TControl* c = Control; c; c = c->Parent()) {
        if (auto* f = dynamic_cast<TForm*>(c)) return f;
    }
    return nullptr;
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    EnsureQtApplication();
    // A font change not made by ParentFontChanged turns ParentFont off, so a font set by hand
    // stops following the parent.
    FFont.OnChange = [this](TObject*) {
        if (!FApplyingParentFont) FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // Owned components went first (TComponent); now leave the parent and drop the widget.
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FParent = nullptr;
    }
    delete FWidget;
    FWidget = nullptr;
}

void TControl::AttachWidget(QWidget* Widget) {
    FWidget = Widget;
    // The widget starts hidden; SetParent shows it only once the control has a parent and is
    // visible. Inner widgets of a composite widget get the same mouse tracking and drop settings.
    TieWidgetToControl(FWidget, this);
    FWidget->setAttribute(Qt::WA_NoMousePropagation);
    FWidget->setMouseTracking(true);
    FWidget->setAcceptDrops(false);
    for (QWidget* child : FWidget->findChildren<QWidget*>()) {
        child->setAcceptDrops(false);
        child->setMouseTracking(true);
    }
    FWidget->hide();
    FontChanged();
}

void TControl::SetParent(TWinControl* AParent) {
    // Setting the same parent again does nothing, so it neither realigns nor notifies the parent.
    if (AParent == FParent) return;
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = AParent;
    if (FParent) FParent->FControls.push_back(this);
    // A form keeps its top-level widget; any other widget moves into the parent's ClientWidget,
    // which a subclass may override with an inner area.
    if (FWidget && !dynamic_cast<TForm*>(this)) {
        FWidget->setParent(FParent ? FParent->ClientWidget() : nullptr);
        ApplyGeometry();
        // With no parent the widget is hidden even if Visible is true.
        FWidget->setVisible(FVisible && FParent);
    }
    if (FParent) {
        // The order matters: the font follows the new parent first, then the parent realigns, then
        // it learns of the new child's bounds.
        ParentFontChanged();
        if (FAlign != alNone) FParent->AlignControls();
        FParent->ChildBoundsChanged(this);
    }
}

void TControl::ApplyGeometry() {
    // Negative sizes reach the widget as 0, while FWidth and FHeight keep the value given.
    if (FWidget) FWidget->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Unchanged bounds return at once, with no realignment and no OnResize.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    ApplyGeometry();
    if (FParent) {
        // Moving an aligned child makes the parent align again; AlignControls clears the child's
        // FAlign while placing it, so this does not recurse.
        if (FAlign != alNone) FParent->AlignControls();
        FParent->ChildBoundsChanged(this);
    }
    // A move without a size change stops here: only a resize realigns this control's own children
    // and raises OnResize.
    if (!resized) return;
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->AlignControls();
    if (OnResize) OnResize(this);
}

void TControl::WidgetResized(int AWidth, int AHeight) {
    // Sizes the layer set itself come back here unchanged; only the toolkit's own changes count.
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth;
    FHeight = AHeight;
    if (OnResize) OnResize(this);
}

bool TControl::Showing() const {
    // True only when every control from this one up to and including the first form is visible; a
    // chain that never reaches a form gives false.
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible) return false;
        if (dynamic_cast<const TForm*>(c)) return true;
    }
    return false;
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    // As in SetParent, an unparented widget stays hidden whatever the flag says.
    if (FWidget && FParent) FWidget->setVisible(Value);
    if (FParent && FAlign != alNone) FParent->AlignControls();
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (FWidget) FWidget->setEnabled(Value);
}

void TControl::SetHint(const std::string& Value) {
    FHint = Value;
    // With ShowHint off the tooltip is cleared but FHint is kept, so SetShowHint(true) brings it
    // back.
    if (FWidget) FWidget->setToolTip(FShowHint ? ToQ(FHint) : QString());
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    SetHint(FHint);
}

void TControl::SetCursor(TCursor Value) {
    FCursor = Value;
    if (!FWidget) return;
    if (Value == crDefault) {
        // crDefault unsets the cursor, so the widget inherits its parent widget's cursor.
        FWidget->unsetCursor();
    } else {
        FWidget->setCursor(ToQCursor(Value));
    }
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    if (FParent) FParent->AlignControls();
}

void TControl::SetColor(TColor Value) {
    FColor = Value;
    if (!FWidget) return;
    QPalette pal = FWidget->palette();
    // The same colour goes into the Window, Base and Button roles, since different widget kinds
    // fill their background from different roles.
    pal.setColor(QPalette::Window, ToQColor(Value));
    pal.setColor(QPalette::Base, ToQColor(Value));
    pal.setColor(QPalette::Button, ToQColor(Value));
    FWidget->setPalette(pal);
    // With clBtnFace the widget does not fill its background itself, leaving it to the style.
    FWidget->setAutoFillBackground(Value != clBtnFace);
}

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    // Turning ParentFont off keeps the current font; turning it on copies the parent's at once.
    if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // The flag stops the font's OnChange handler from turning ParentFont off again during the
    // copy.
    FApplyingParentFont = true;
    FFont.Assign(*FParent->Font());
    FApplyingParentFont = false;
}

void TControl::FontChanged() {
    if (!FWidget) return;
    FWidget->setFont(ToQFont(FFont));
    // Text in the window-text colour leaves the palette's text roles unset, so that the style fills them,
    // a style sheet's colours included, whether it was chosen before the window or after: a role set on the
    // widget wins over the style sheet's. Another colour is the text of a usable control; a disabled
    // control keeps the style's grey in either case.
    const QPalette::ColorRole textRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    if (FFont.Color() != clWindowText) {
        QPalette pal = FWidget->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole role : textRoles) pal.setColor(group, role, ToQColor(FFont.Color()));
        FWidget->setPalette(pal);
        FTextColourSet = true;
        return;
    }
    // No text colour was ever set on the palette, so there is nothing to undo.
    if (!FTextColourSet) return;
    // Back to the window-text colour: every role the widget set but the text ones, and the style asked
    // again for its own.
    const QPalette current = FWidget->palette();
    // A fresh palette carries over only the brushes the widget itself set, leaving the text roles
    // to the style.
    QPalette pal;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (current.isBrushSet(g, r) &&
                std::find(std::begin(textRoles), std::end(textRoles), r) == std::end(textRoles))
                pal.setBrush(g, r, current.brush(g, r));
        }
    }
    FWidget->setPalette(pal);
    FTextColourSet = false;
    // Only an already polished widget is polished again, so that the style and any style sheet
    // fill the cleared roles now.
    if (FWidget->testAttribute(Qt::WA_WState_Polished)) {
        FWidget->style()->unpolish(FWidget);
        FWidget->style()->polish(FWidget);
    }
}

void TControl::BringToFront() {
    if (FWidget) FWidget->raise();
}

void TControl::SendToBack() {
    if (FWidget) FWidget->lower();
}

void TControl::Invalidate() {
    if (FWidget) FWidget->update();
}

void TControl::Repaint() {
    // Repaint and Update both paint at once and only for a visible widget; Invalidate instead
    // queues a repaint.
    if (FWidget && FWidget->isVisible()) FWidget->repaint();
}

void TControl::Update() {
    if (FWidget && FWidget->isVisible()) FWidget->repaint();
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
    // Without a widget both conversions return the point unchanged.
    if (!FWidget) return P;
    const QPoint g = FWidget->mapToGlobal(QPoint(P.X, P.Y));
    return TPoint(g.x(), g.y());
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
    if (!FWidget) return P;
    const QPoint l = FWidget->mapFromGlobal(QPoint(P.X, P.Y));
    return TPoint(l.x(), l.y());
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A left press arms the click; the next left release or a double click disarms it.
    if (Button == mbLeft) FClickPending = true;
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // As in the class library: the click comes before the mouse-up, and only for a release inside.
    if (Button == mbLeft && FClickPending) {
        FClickPending = false;
        // The release point must lie in 0..Width-1 and 0..Height-1: with Width 50, X 49 clicks and
        // X 50 does not.
        if (FClicksOnMouseUp && X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) Click();
    }
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::DblClick() {
    // Disarming here keeps the mouse-up that follows a double click from raising a second Click.
    FClickPending = false;
    if (OnDblClick) OnDblClick(this);
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { LiveHandles().insert(this); }

TWinControl::~TWinControl() {
    // Leaving the set first means the handle can no longer be resolved while the control is torn
    // down.
    LiveHandles().erase(this);
    // Children owned elsewhere stay alive but lose their place.
    for (TControl* c : std::vector<TControl*>(FControls)) c->SetParent(nullptr);
}

// The handle is the control's own address, which FormOfHandle looks up in the set of living
// controls.
HWND TWinControl::Handle() const { return const_cast<TWinControl*>(this); }

void TWinControl::SetFocus() {
    if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

bool TWinControl::CanFocus() const { return Showing() && Enabled(); }

void TWinControl::SetTabStop(bool Value) {
    FTabStop = Value;
    // Without TabStop the widget still takes focus on a click, only not from the Tab key.
    if (Widget()) Widget()->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

QWidget* TWinControl::ClientWidget() const { return Widget(); }

// Does nothing here; a container that must react to its children's bounds overrides it.
void TWinControl::ChildBoundsChanged(TControl*) {}

void TWinControl::WidgetResized(int AWidth, int AHeight) {
    // Taken before the base call, which overwrites FWidth and FHeight.
    const bool changed = AWidth != FWidth || AHeight != FHeight;
    TControl::WidgetResized(AWidth, AHeight);
    if (changed) AlignControls();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : FControls) c->ParentFontChanged();
}

void TWinControl::AlignControls() {
    // Each pass cuts its strip from the rectangle left by earlier passes, children in list order
    // and hidden ones skipped. With a 200x100 client, an alTop child 20 high, an alLeft child 50
    // wide and an alClient child: top gets (0,0,200,20), left (0,20,50,80), client (50,20,150,80).
    int left = 0, top = 0, right = ClientWidth(), bottom = ClientHeight();
    auto place = [](TControl* c, int l, int t, int w, int h) {
        const TAlign keep = c->FAlign;
        c->FAlign = alNone;  // so that placing it does not align again
        c->SetBounds(l, t, std::max(0, w), std::max(0, h));
        c->FAlign = keep;
    };
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : FControls) {
            if (c->FAlign != pass || !c->Visible()) continue;
            switch (pass) {
                case alTop:
                    place(c, left, top, right - left, c->Height());
                    top += c->Height();
                    break;
                case alBottom:
                    place(c, left, bottom - c->Height(), right - left, c->Height());
                    bottom -= c->Height();
                    break;
                case alLeft:
                    place(c, left, top, c->Width(), bottom - top);
                    left += c->Width();
                    break;
                case alRight:
                    place(c, right - c->Width(), top, c->Width(), bottom - top);
                    right -= c->Width();
                    break;
                case alClient:
                    place(c, left, top, right - left, bottom - top);
                    break;
                default:
                    break;
            }
        }
    }
}

// ---- painted controls

namespace {

// A widget that the control paints on its canvas.
class PaintedWidget : public QWidget {
  public:
    explicit PaintedWidget(std::function<void()> Painter) : FPainter(std::move(Painter)) {}

  protected:
    // Each paint event of the widget runs the control's painter.
    void paintEvent(QPaintEvent*) override { GuardedCall(FPainter); }

  private:
    std::function<void()> FPainter;
};

}  // namespace

void QtAccess::PaintCustom(TCustomControl* C) {
    TBitmap* s = Surface(C);
    // The surface is resized to the control before Paint draws on it.
    if (s->Width() != C->Width() || s->Height() != C->Height()) s->SetSize(C->Width(), C->Height());
    C->Paint();
    PaintSurface(C->Widget(), *s, false);
}

void QtAccess::PaintGraphic(TGraphicControl* C) {
    // A graphic control paints only what it draws; the rest of its rectangle shows what lies below.
    C->Paint();
    // The surface is drawn only once Canvas has been asked for, so a graphic control that never
    // draws leaves its whole rectangle showing what lies below.
    if (C->FSurface && C->FSurfaceUsed) PaintSurface(C->Widget(), *C->FSurface, false);
}

TBitmap* QtAccess::Surface(TCustomControl* C) {
    // The bitmap is created on first use.
    if (!C->FSurface) C->FSurface = std::make_unique<TBitmap>();
    return C->FSurface.get();
}

TBitmap* QtAccess::Surface(TGraphicControl* C) {
    if (!C->FSurface) C->FSurface = std::make_unique<TBitmap>();
    return C->FSurface.get();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    AttachWidget(new PaintedWidget([this] { QtAccess::PaintCustom(this); }));
    // Custom and graphic controls raise Click from MouseUp, within the bounds checked there.
    FClicksOnMouseUp = true;
}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() { return QtAccess::Surface(this)->Canvas(); }

void TCustomControl::Paint() {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    AttachWidget(new PaintedWidget([this] { QtAccess::PaintGraphic(this); }));
    FClicksOnMouseUp = true;
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() {
    TBitmap* s = QtAccess::Surface(this);
    // Negative sizes give an empty surface rather than a negative one.
    if (s->Width() != Width() || s->Height() != Height())
        s->SetSize(std::max(0, Width()), std::max(0, Height()));
    FSurfaceUsed = true;
    return s->Canvas();
}

void TGraphicControl::Paint() {}

// ---- THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    QWidget* w = Widget();
    // A frameless tooltip window, shown without activation so that focus stays where it was.
    w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    SetColor(clInfoBk);
}

THintWindow::~THintWindow() = default;

void THintWindow::ActivateHint(const TRect& Rect, const std::string& Text) {
    FCaption = Text;
    // The fields are set directly, not through SetBounds, so no parent alignment and no OnResize
    // follow; a size of zero or less hides the window.
    FLeft = Rect.Left;
    FTop = Rect.Top;
    FWidth = Rect.Width();
    FHeight = Rect.Height();
    QWidget* w = Widget();
    w->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
    if (FWidth > 0 && FHeight > 0) {
        w->show();
        w->update();
    } else {
        w->hide();
    }
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Text, void*) {
    const QFontMetrics fm(ToQFont(*Font()));
    // The 10000-pixel height only bounds the wrap, and the width is at least 1 so that wrapping
    // has room.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, MaxWidth), 10000), Qt::TextWordWrap, ToQ(Text));
    // Room for the border and a little air, as the class library's hint window has.
    return TRect(0, 0, r.width() + 6, r.height() + 4);
}

// Only hides the window; the widget stays for the next ActivateHint.
void THintWindow::ReleaseHandle() {
    if (Widget()) Widget()->hide();
}

void THintWindow::ApplyGeometry() {
    // A window of its own: screen pixels, and nothing to show at zero size.
    QWidget* w = Widget();
    if (!w) return;
    w->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
    if (FWidth <= 0 || FHeight <= 0) w->hide();
}

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(TRect(0, 0, Width(), Height()));
    c->Brush()->SetColor(clBlack);
    c->FrameRect(TRect(0, 0, Width(), Height()));
    c->Font()->Assign(*Font());
    c->Brush()->SetStyle(bsClear);
    // The text inset of 3 and 2 pixels a side matches the 6 and 4 pixels that CalcHintRect adds.
    TRect r(3, 2, Width() - 3, Height() - 2);
    c->DrawText(FCaption, r, DT_WORDBREAK | DT_NOPREFIX);
}
