#include "Controls.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <set>

#include "Forms.h"
#include "QtBridge.h"
#include "QtRuntime.h"

// ---- toolkit conversions

QColor ToQColor(TColor Color) {
    const TColor C = ColorToRGB(Color);
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons) {
    TShiftState s;
    if (Mods & Qt::ShiftModifier) s << ssShift;
    if (Mods & Qt::AltModifier) s << ssAlt;
    if (Mods & Qt::ControlModifier) s << ssCtrl;
    if (Buttons & Qt::LeftButton) s << ssLeft;
    if (Buttons & Qt::RightButton) s << ssRight;
    if (Buttons & Qt::MiddleButton) s << ssMiddle;
    return s;
}

bool ButtonOf(Qt::MouseButton Button, TMouseButton& Out) {
    switch (Button) {
        case Qt::LeftButton:
            Out = mbLeft;
            return true;
        case Qt::RightButton:
            Out = mbRight;
            return true;
        case Qt::MiddleButton:
            Out = mbMiddle;
            return true;
        default:
            return false;
    }
}

const char* const kControlProperty = "lumoraControl";

// Turns the widget's mouse, focus and key events into the control's events. Only observes: the widget
// goes on with its own handling (typing into an edit, pressing a button).
class ControlEvents : public QObject {
  public:
    ControlEvents(TControl* Control, QObject* Parent) : QObject(Parent), FControl(Control) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                return Mouse(static_cast<QMouseEvent*>(Event));
            case QEvent::FocusIn:
                return Focus(true);
            case QEvent::FocusOut:
                return Focus(false);
            case QEvent::KeyPress:
                return Key(Watched, static_cast<QKeyEvent*>(Event));
            default:
                break;
        }
        return false;
    }

  private:
    bool Mouse(QMouseEvent* E) {
        const int x = static_cast<int>(E->position().x());
        const int y = static_cast<int>(E->position().y());
        TControl* c = FControl;
        TMouseButton b = mbLeft;
        switch (E->type()) {
            case QEvent::MouseButtonPress:
                if (ButtonOf(E->button(), b)) {
                    GuardedCall(
                        [&] { QtAccess::MouseDown(c, b, ShiftOf(E->modifiers(), E->buttons()), x, y); });
                }
                break;
            case QEvent::MouseButtonDblClick:
                if (ButtonOf(E->button(), b)) {
                    TShiftState s = ShiftOf(E->modifiers(), E->buttons());
                    s << ssDouble;
                    GuardedCall([&] {
                        if (b == mbLeft) QtAccess::DblClick(c);
                        QtAccess::MouseDown(c, b, s, x, y);
                    });
                }
                break;
            case QEvent::MouseButtonRelease:
                if (ButtonOf(E->button(), b)) {
                    GuardedCall(
                        [&] { QtAccess::MouseUp(c, b, ShiftOf(E->modifiers(), E->buttons()), x, y); });
                }
                break;
            case QEvent::MouseMove:
                GuardedCall([&] { QtAccess::MouseMove(c, ShiftOf(E->modifiers(), E->buttons()), x, y); });
                break;
            default:
                break;
        }
        return false;
    }

    bool Focus(bool In) {
        auto* w = dynamic_cast<TWinControl*>(FControl);
        if (!w) return false;
        const TNotifyEvent& handler = In ? w->OnEnter : w->OnExit;
        if (handler) GuardedCall([&] { handler(w); });
        return false;
    }

    bool Key(QObject* Watched, QKeyEvent* E) {
        auto* w = dynamic_cast<TWinControl*>(FControl);
        if (!w || FResending) return false;
        if (w->OnKeyDown) {
            unsigned short key = static_cast<unsigned short>(E->key() & 0xFFFF);
            GuardedCall([&] { w->OnKeyDown(w, key, ShiftOf(E->modifiers(), Qt::NoButton)); });
            if (key == 0) return true;
        }
        if (w->OnKeyPress) {
            const QString text = E->text();
            // Only single-byte characters pass through the handler; a handler may change or swallow them.
            if (text.size() == 1 && text.at(0).unicode() < 0x80 && text.at(0).unicode() != 0) {
                char key = static_cast<char>(text.at(0).unicode());
                const char before = key;
                GuardedCall([&] { w->OnKeyPress(w, key); });
                if (key == 0) return true;
                if (key != before) {
                    // The handler replaced the character: the widget gets the new one instead.
                    QKeyEvent changed(E->type(), 0, E->modifiers(), QString(QChar(key)));
                    FResending = true;
                    QCoreApplication::sendEvent(Watched, &changed);
                    FResending = false;
                    return true;
                }
            }
        }
        return false;
    }

    TControl* FControl;
    bool FResending = false;
};

}  // namespace

QFont ToQFont(const TFont& Font) {
    // The Windows Japanese names reach the IPA fonts through the substitutions of EnsureQtApplication.
    QFont f(ToQ(Font.Name()));
    const int h = Font.Height();
    // Negative heights are the character (em) height; positive ones the whole cell, of which the em is
    // about five sixths.
    f.setPixelSize(std::max(1, h < 0 ? -h : h * 5 / 6));
    const TFontStyles s = Font.Style();
    f.setBold((s & fsBold) != 0);
    f.setItalic((s & fsItalic) != 0);
    f.setUnderline((s & fsUnderline) != 0);
    f.setStrikeOut((s & fsStrikeOut) != 0);
    return f;
}

Qt::CursorShape ToQCursor(TCursor Cursor) {
    switch (Cursor) {
        case crNone:
            return Qt::BlankCursor;
        case crCross:
            return Qt::CrossCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        case crSizeNESW:
            return Qt::SizeBDiagCursor;
        case crSizeNS:
            return Qt::SizeVerCursor;
        case crSizeNWSE:
            return Qt::SizeFDiagCursor;
        case crSizeWE:
            return Qt::SizeHorCursor;
        case crUpArrow:
            return Qt::UpArrowCursor;
        case crHourGlass:
            return Qt::WaitCursor;
        case crDrag:
            return Qt::DragCopyCursor;
        case crNoDrop:
        case crNo:
            return Qt::ForbiddenCursor;
        case crHSplit:
            return Qt::SplitHCursor;
        case crVSplit:
            return Qt::SplitVCursor;
        case crAppStart:
            return Qt::BusyCursor;
        case crHelp:
            return Qt::WhatsThisCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crSizeAll:
            return Qt::SizeAllCursor;
        default:
            return Qt::ArrowCursor;
    }
}

QImage ToQImage(const TBitmap& Bitmap, bool KeyTransparent) {
    const int w = Bitmap.Width();
    const int h = Bitmap.Height();
    if (w <= 0 || h <= 0) return QImage();
    if (!KeyTransparent) {
        return QImage(Bitmap.Bits(), w, h, Bitmap.RowBytes(), QImage::Format_BGR888).copy();
    }
    const TColor key = ColorToRGB(Bitmap.TransparentColor());
    const unsigned char kr = static_cast<unsigned char>(GetRValue(key));
    const unsigned char kg = static_cast<unsigned char>(GetGValue(key));
    const unsigned char kb = static_cast<unsigned char>(GetBValue(key));
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = Bitmap.ScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x, src += 3) {
            const bool see = src[0] == kb && src[1] == kg && src[2] == kr;
            dst[x] = see ? 0u : qRgb(src[2], src[1], src[0]);
        }
    }
    return out;
}

void PaintSurface(QWidget* Widget, TBitmap& Surface, bool KeyTransparent) {
    if (Surface.Width() <= 0 || Surface.Height() <= 0) return;
    QPainter p(Widget);
    if (KeyTransparent) {
        p.drawImage(0, 0, ToQImage(Surface, true));
    } else {
        p.drawImage(0, 0,
                    QImage(Surface.Bits(), Surface.Width(), Surface.Height(), Surface.RowBytes(),
                           QImage::Format_BGR888));
    }
}

TControl* ControlOfWidget(const QWidget* Widget) {
    if (!Widget) return nullptr;
    const QVariant v = Widget->property(kControlProperty);
    return v.isValid() ? static_cast<TControl*>(v.value<void*>()) : nullptr;
}

namespace {
// Handles are the controls' addresses; only those of living controls are taken back.
std::set<const TWinControl*>& LiveHandles() {
    static std::set<const TWinControl*> handles;
    return handles;
}
}  // namespace

TForm* FormOfHandle(HWND Window) {
    if (!Window) return nullptr;
    if (Window == Application->Handle()) return Application->MainForm();
    const auto it = LiveHandles().find(static_cast<const TWinControl*>(Window));
    return it == LiveHandles().end() ? nullptr : FormOf(const_cast<TWinControl*>(*it));
}

TForm* FormOf(TControl* Control) {
    for (TControl* c = Control; c; c = c->Parent()) {
        if (auto* f = dynamic_cast<TForm*>(c)) return f;
    }
    return nullptr;
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    EnsureQtApplication();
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
    FWidget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    FWidget->setAttribute(Qt::WA_NoMousePropagation);
    FWidget->setMouseTracking(true);
    FWidget->setAcceptDrops(false);
    for (QWidget* child : FWidget->findChildren<QWidget*>()) {
        child->setAcceptDrops(false);
        child->setMouseTracking(true);
    }
    FWidget->installEventFilter(new ControlEvents(this, FWidget));
    FWidget->hide();
    FontChanged();
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = AParent;
    if (FParent) FParent->FControls.push_back(this);
    if (FWidget && !dynamic_cast<TForm*>(this)) {
        FWidget->setParent(FParent ? FParent->ClientWidget() : nullptr);
        ApplyGeometry();
        FWidget->setVisible(FVisible && FParent);
    }
    if (FParent) {
        ParentFontChanged();
        if (FAlign != alNone) FParent->AlignControls();
        FParent->ChildBoundsChanged(this);
    }
}

void TControl::ApplyGeometry() {
    if (FWidget) FWidget->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    ApplyGeometry();
    if (FParent) {
        if (FAlign != alNone) FParent->AlignControls();
        FParent->ChildBoundsChanged(this);
    }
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
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible) return false;
        if (dynamic_cast<const TForm*>(c)) return true;
    }
    return false;
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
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
    pal.setColor(QPalette::Window, ToQColor(Value));
    pal.setColor(QPalette::Base, ToQColor(Value));
    pal.setColor(QPalette::Button, ToQColor(Value));
    FWidget->setPalette(pal);
    FWidget->setAutoFillBackground(Value != clBtnFace);
}

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    FApplyingParentFont = true;
    FFont.Assign(*FParent->Font());
    FApplyingParentFont = false;
}

void TControl::FontChanged() {
    if (!FWidget) return;
    FWidget->setFont(ToQFont(FFont));
    // The window-text colour is the style's text colour, whatever the style; another colour is the text
    // of a usable control. A disabled control keeps the style's grey text in either case.
    const QPalette style = QApplication::palette(FWidget);
    QPalette pal = FWidget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            pal.setColor(group, role,
                         FFont.Color() == clWindowText ? style.color(group, role) : ToQColor(FFont.Color()));
        }
    }
    FWidget->setPalette(pal);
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
    if (FWidget && FWidget->isVisible()) FWidget->repaint();
}

void TControl::Update() {
    if (FWidget && FWidget->isVisible()) FWidget->repaint();
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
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
        if (FClicksOnMouseUp && X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) Click();
    }
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::DblClick() {
    FClickPending = false;
    if (OnDblClick) OnDblClick(this);
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { LiveHandles().insert(this); }

TWinControl::~TWinControl() {
    LiveHandles().erase(this);
    // Children owned elsewhere stay alive but lose their place.
    for (TControl* c : std::vector<TControl*>(FControls)) c->SetParent(nullptr);
}

HWND TWinControl::Handle() const { return const_cast<TWinControl*>(this); }

void TWinControl::SetFocus() {
    if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

bool TWinControl::CanFocus() const { return Showing() && Enabled(); }

void TWinControl::SetTabStop(bool Value) {
    FTabStop = Value;
    if (Widget()) Widget()->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

QWidget* TWinControl::ClientWidget() const { return Widget(); }

void TWinControl::ChildBoundsChanged(TControl*) {}

void TWinControl::WidgetResized(int AWidth, int AHeight) {
    const bool changed = AWidth != FWidth || AHeight != FHeight;
    TControl::WidgetResized(AWidth, AHeight);
    if (changed) AlignControls();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : FControls) c->ParentFontChanged();
}

void TWinControl::AlignControls() {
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
    void paintEvent(QPaintEvent*) override { GuardedCall(FPainter); }

  private:
    std::function<void()> FPainter;
};

}  // namespace

void QtAccess::PaintCustom(TCustomControl* C) {
    TBitmap* s = Surface(C);
    if (s->Width() != C->Width() || s->Height() != C->Height()) s->SetSize(C->Width(), C->Height());
    C->Paint();
    PaintSurface(C->Widget(), *s, false);
}

void QtAccess::PaintGraphic(TGraphicControl* C) {
    // A graphic control paints only what it draws; the rest of its rectangle shows what lies below.
    C->Paint();
    if (C->FSurface && C->FSurfaceUsed) PaintSurface(C->Widget(), *C->FSurface, false);
}

TBitmap* QtAccess::Surface(TCustomControl* C) {
    if (!C->FSurface) C->FSurface = std::make_unique<TBitmap>();
    return C->FSurface.get();
}

TBitmap* QtAccess::Surface(TGraphicControl* C) {
    if (!C->FSurface) C->FSurface = std::make_unique<TBitmap>();
    return C->FSurface.get();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    AttachWidget(new PaintedWidget([this] { QtAccess::PaintCustom(this); }));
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
    if (s->Width() != Width() || s->Height() != Height())
        s->SetSize(std::max(0, Width()), std::max(0, Height()));
    FSurfaceUsed = true;
    return s->Canvas();
}

void TGraphicControl::Paint() {}

// ---- THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    QWidget* w = Widget();
    w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    SetColor(clInfoBk);
}

THintWindow::~THintWindow() = default;

void THintWindow::ActivateHint(const TRect& Rect, const std::string& Text) {
    FCaption = Text;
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
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, MaxWidth), 10000), Qt::TextWordWrap, ToQ(Text));
    // Room for the border and a little air, as the class library's hint window has.
    return TRect(0, 0, r.width() + 6, r.height() + 4);
}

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
    TRect r(3, 2, Width() - 3, Height() - 2);
    c->DrawText(FCaption, r, DT_WORDBREAK | DT_NOPREFIX);
}
