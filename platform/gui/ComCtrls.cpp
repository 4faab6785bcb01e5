/*
 * Gives the track bar, status bar and scroll box on Qt. The track bar keeps its values in fields
 * and copies them to a QSlider with signals blocked, so only operator moves come back through
 * valueChanged. The status bar is one callback widget that draws its panels, and panel changes
 * call PanelsChanged on their owner to repaint. The scroll box is an outer widget holding a
 * viewport and two scroll bars; its TControlScrollBar members hold the positions, and scrolling
 * moves the child controls. FUpdating stops the re-entry that moving children or setting bar
 * values would otherwise cause.
 */
#include "ComCtrls.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>

#include "QtBridge.h"

namespace {

// The width of a vertical bar and the height of a horizontal one, taken off the client area
// whenever the bar is shown.
constexpr int kScrollBarSize = 17;

// A scroll bar that keeps its last picture. The window it sits in is repainted whole far more often than
// the bar changes, and drawing a tall bar in the style costs the window thread a millisecond or more (the
// raster engine hands fills of many rows to its thread pool). While neither the mouse nor a press is on the
// bar, what the style draws depends only on the option below, so an unchanged option paints the kept
// picture; otherwise the bar paints as it always does.
class KeptPictureScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void paintEvent(QPaintEvent* E) override {
        // Any press anywhere in the application, not only on the bar, bypasses the picture; the
        // kept picture is dropped so the next quiet paint draws afresh.
        if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton) {
            FPicture = QImage();
            QScrollBar::paintEvent(E);
            return;
        }
        // As the bar paints itself when nothing is hovered or pressed.
        QStyleOptionSlider option;
        initStyleOption(&option);
        // SC_All, with no active or hovered part, matches what the bar draws when nothing is under
        // the mouse.
        option.subControls = QStyle::SC_All;
        const Drawn drawn = DrawnOf(option);
        // A null picture is always redrawn, so the zeroed FDrawn of a new bar is never trusted.
        if (FPicture.isNull() || !(drawn == FDrawn)) {
            const qreal ratio = devicePixelRatioF();
            // The picture is made in device pixels and tagged with the ratio, so drawImage at (0,
            // 0) covers the bar exactly on high-density screens.
            FPicture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            FPicture.setDevicePixelRatio(ratio);
            FPicture.fill(Qt::transparent);
            QPainter picture(&FPicture);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &picture, this);
            FDrawn = drawn;
        }
        QPainter p(this);
        p.drawImage(0, 0, FPicture);
    }

  private:
    struct Drawn {
        QRect Rect;
        int Minimum, Maximum, Position, Value, PageStep, SingleStep;
        bool UpsideDown;
        QStyle::State State;
        Qt::LayoutDirection Direction;
        // The palette cache key and the style pointer are part of the key, so a theme or palette
        // change draws anew.
        qint64 Palette;
        qreal Ratio;
        const QStyle* Style;
        bool operator==(const Drawn& O) const {
            return Rect == O.Rect && Minimum == O.Minimum && Maximum == O.Maximum && Position == O.Position &&
                   Value == O.Value && PageStep == O.PageStep && SingleStep == O.SingleStep &&
                   UpsideDown == O.UpsideDown && State == O.State && Direction == O.Direction &&
                   Palette == O.Palette && Ratio == O.Ratio && Style == O.Style;
        }
    };
    Drawn DrawnOf(const QStyleOptionSlider& O) const {
        return {O.rect,
                O.minimum,
                O.maximum,
                O.sliderPosition,
                O.sliderValue,
                O.pageStep,
                O.singleStep,
                O.upsideDown,
                O.state,
                O.direction,
                O.palette.cacheKey(),
                devicePixelRatioF(),
                style()};
    }
    // Null until the first quiet paint and after any hovered or pressed one.
    QImage FPicture;
    Drawn FDrawn{};
};

// A widget that calls back for painting, wheel turns and size changes.
class CallbackWidget : public QWidget {
  public:
    std::function<void(QPainter&)> OnPaint;
    std::function<void(int)> OnWheel;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!OnPaint) return;
        QPainter p(this);
        GuardedCall([&] { OnPaint(p); });
    }
    void wheelEvent(QWheelEvent* E) override {
        // Without a handler the event goes to QWidget, which leaves it to the parent.
        if (!OnWheel) return QWidget::wheelEvent(E);
        // 120 is one wheel notch: 240 gives 2 steps. Deltas under 120 from fine-grained wheels
        // give 0 steps, and the event is still accepted.
        const int steps = E->angleDelta().y() / 120;
        GuardedCall([&] { OnWheel(steps); });
        E->accept();
    }
};

}  // namespace

// ---- TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
    auto* s = new QSlider(Qt::Horizontal);
    AttachWidget(s);
    SetTabStop(true);
    // Apply runs before connecting, so the first values reach the slider before any callback
    // exists.
    Apply();
    // valueChanged with signals open comes only from the operator (keys, mouse, wheel).
    QObject::connect(s, &QSlider::valueChanged, [this](int Value) { GuardedCall([&] { Moved(Value); }); });
}

TTrackBar::~TTrackBar() = default;

void TTrackBar::Apply() {
    auto* s = static_cast<QSlider*>(Widget());
    // Blocked so that the setters below do not raise valueChanged and reach Moved; code-driven
    // changes report OnChange from SetPosition instead.
    QSignalBlocker block(s);
    s->setOrientation(FOrientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
    s->setRange(FMin, FMax);
    s->setValue(FPosition);
    s->setPageStep(FPageSize);
    s->setSingleStep(FLineSize);
    // A frequency of 0 or less becomes 1, since the slider needs a positive tick interval.
    s->setTickInterval(std::max(1, FFrequency));
    if (FTickStyle == tsNone) {
        s->setTickPosition(QSlider::NoTicks);
    } else if (FTickMarks == tmBoth) {
        s->setTickPosition(QSlider::TicksBothSides);
    } else if (FTickMarks == tmTopLeft) {
        s->setTickPosition(QSlider::TicksAbove);
    } else {
        s->setTickPosition(QSlider::TicksBelow);
    }
}

void TTrackBar::Moved(int Value) {
    // The slider reports each value once, and an unchanged value raises no OnChange.
    if (Value == FPosition) return;
    FPosition = Value;
    if (OnChange) OnChange(this);
}

void TTrackBar::SetMin(int Value) {
    FMin = Value;
    // A minimum above the maximum raises the maximum to match, so FMin <= FMax always holds.
    if (FMax < FMin) FMax = FMin;
    // Clamps the position into the new range, raising OnChange if it moved. Example: range 0..10,
    // position 3, SetMin(5) moves the position to 5.
    SetPosition(FPosition);
    Apply();
}

void TTrackBar::SetMax(int Value) {
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    SetPosition(FPosition);
    Apply();
}

void TTrackBar::SetPosition(int Value) {
    // Clamping happens before the equality test, so an out-of-range value already at the limit
    // raises nothing.
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition) return;
    FPosition = Value;
    // The slider is updated before OnChange, so a handler reads a matching widget.
    Apply();
    if (OnChange) OnChange(this);
}

void TTrackBar::SetPageSize(int Value) {
    FPageSize = Value;
    Apply();
}

void TTrackBar::SetLineSize(int Value) {
    FLineSize = Value;
    Apply();
}

void TTrackBar::SetFrequency(int Value) {
    FFrequency = Value;
    Apply();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
    FOrientation = Value;
    Apply();
}

void TTrackBar::SetTickMarks(TTickMark Value) {
    FTickMarks = Value;
    Apply();
}

void TTrackBar::SetTickStyle(TTickStyle Value) {
    FTickStyle = Value;
    Apply();
}

// ---- status bar

void TStatusPanel::SetText(const std::string& Value) {
    // Only the text is checked for no change; width and alignment repaint every time.
    if (FText == Value) return;
    FText = Value;
    FOwner->PanelsChanged();
}

void TStatusPanel::SetWidth(int Value) {
    FWidth = Value;
    FOwner->PanelsChanged();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FOwner->PanelsChanged();
}

TStatusPanel* TStatusPanels::Add() {
    // Panels are held by pointer, so a returned panel stays valid until Clear.
    FItems.push_back(std::make_unique<TStatusPanel>(FOwner));
    FOwner->PanelsChanged();
    return FItems.back().get();
}

void TStatusPanels::Clear() {
    FItems.clear();
    FOwner->PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), FPanels(this) {
    auto* w = new CallbackWidget();
    w->OnPaint = [this, w](QPainter& p) {
        p.setFont(ToQFont(*Font()));
        p.setPen(ToQColor(Font()->Color()));
        const int h = Height();
        auto panel = [&](int Left, int Right, const std::string& Text, TAlignment A) {
            QStyleOptionFrame frame;
            frame.initFrom(w);
            // Each panel starts 2 pixels down and leaves a 2-pixel gap on its right; the text sits
            // 3 pixels in and 8 narrower than the span.
            frame.rect = QRect(Left, 2, std::max(0, Right - Left - 2), h - 2);
            frame.lineWidth = 1;
            frame.state |= QStyle::State_Sunken;
            w->style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, w);
            const Qt::Alignment a = A == taCenter         ? Qt::AlignHCenter
                                    : A == taRightJustify ? Qt::AlignRight
                                                          : Qt::AlignLeft;
            p.drawText(QRect(Left + 3, 2, std::max(0, Right - Left - 8), h - 2), a | Qt::AlignVCenter,
                       ToQ(Text));
        };
        // With no panels the bar shows SimpleText, just as with SimplePanel set.
        if (FSimplePanel || FPanels.Count() == 0) {
            panel(0, Width(), FSimpleText, taLeftJustify);
            return;
        }
        int x = 0;
        for (int i = 0; i < FPanels.Count(); ++i) {
            const TStatusPanel* sp = FPanels[i];
            // The last panel reaches the right edge.
            const int right = i + 1 == FPanels.Count() ? std::max(x + sp->Width(), Width()) : x + sp->Width();
            panel(x, right, sp->Text(), sp->Alignment());
            x = right;
        }
    };
    AttachWidget(w);
    // Set directly, before alignment, as the default height.
    FHeight = 19;
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
    FSimplePanel = Value;
    PanelsChanged();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
    FSimpleText = Value;
    PanelsChanged();
}

void TStatusBar::PanelsChanged() { Invalidate(); }

// ---- scroll box

void TControlScrollBar::SetPosition(int Value) {
    const int client = FKind == sbHorizontal ? FOwner->ClientWidth() : FOwner->ClientHeight();
    // The furthest position shows the far edge at the client edge; content smaller than the client
    // clamps to 0.
    Value = std::clamp(Value, 0, std::max(0, Range() - client));
    if (Value == FPosition) return;
    // Children move opposite to the position: going from 0 to 20 gives delta -20, so the children
    // move up 20 pixels.
    const int delta = FPosition - Value;
    FPosition = Value;
    if (FKind == sbHorizontal) {
        FOwner->ScrollBy(delta, 0);
    } else {
        FOwner->ScrollBy(0, delta);
    }
}

int TControlScrollBar::Range() const {
    // The far edge of the children, measured from the unscrolled origin.
    int range = 0;
    for (int i = 0; i < FOwner->ControlCount(); ++i) {
        const TControl* c = FOwner->Controls(i);
        // Hidden children do not stretch the scrolled area.
        if (!c->Visible()) continue;
        const int edge = FKind == sbHorizontal ? c->Left() + c->Width() : c->Top() + c->Height();
        // Child positions are in scrolled coordinates, so adding the position gives the unscrolled
        // extent: at position 20, a child at Top -20 with Height 100 ends at 100.
        range = std::max(range, edge + FPosition);
    }
    return range;
}

void TControlScrollBar::SetVisible(bool Value) {
    FVisible = Value;
    FOwner->UpdateScrollBars();
}

bool TControlScrollBar::IsScrollBarVisible() const {
    const QScrollBar* bar = FOwner->Bar(FKind);
    // Visibility relative to the box's own widget, so this holds even while the window is hidden.
    return bar && bar->isVisibleTo(QtAccess::Widget(FOwner));
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner), FHorz(this, sbHorizontal), FVert(this, sbVertical) {
    auto* w = new CallbackWidget();
    auto* viewport = new CallbackWidget();
    // Children are parented to the viewport through ClientWidget, so it clips them inside the
    // border and bars.
    viewport->setParent(w);
    FViewport = viewport;
    FHorzBar = new KeptPictureScrollBar(Qt::Horizontal, w);
    FVertBar = new KeptPictureScrollBar(Qt::Vertical, w);
    FHorzBar->hide();
    // Hidden until UpdateScrollBars finds content larger than the client.
    FVertBar->hide();
    w->OnPaint = [this, w](QPainter& p) {
        if (FBorderStyle != bsSingle) return;
        QStyleOptionFrame frame;
        frame.initFrom(w);
        frame.rect = QRect(0, 0, Width(), Height());
        frame.lineWidth = 2;
        frame.state |= QStyle::State_Sunken;
        w->style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, w);
    };
    // Three increments per notch; turning the wheel away from the operator (positive steps)
    // scrolls up.
    auto wheel = [this](int Steps) { FVert.SetPosition(FVert.Position() - Steps * 3 * FVert.Increment()); };
    w->OnWheel = wheel;
    viewport->OnWheel = wheel;
    AttachWidget(w);
    QObject::connect(FHorzBar, &QScrollBar::valueChanged, [this](int V) {
        // Ignored while FUpdating, since UpdateScrollBars sets the bar values itself.
        if (!FUpdating) GuardedCall([&] { FHorz.SetPosition(V); });
    });
    QObject::connect(FVertBar, &QScrollBar::valueChanged, [this](int V) {
        if (!FUpdating) GuardedCall([&] { FVert.SetPosition(V); });
    });
    UpdateScrollBars();
}

TScrollBox::~TScrollBox() = default;

QScrollBar* TScrollBox::Bar(TScrollBarKind Kind) const { return Kind == sbHorizontal ? FHorzBar : FVertBar; }

int TScrollBox::Border() const { return FBorderStyle == bsSingle ? 2 : 0; }

int TScrollBox::ClientWidth() const {
    // Border on both sides, plus the vertical bar's width when it is shown.
    return std::max(0, Width() - 2 * Border() - (FVertShown ? kScrollBarSize : 0));
}

int TScrollBox::ClientHeight() const {
    return std::max(0, Height() - 2 * Border() - (FHorzShown ? kScrollBarSize : 0));
}

void TScrollBox::SetAutoScroll(bool Value) {
    FAutoScroll = Value;
    UpdateScrollBars();
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    UpdateScrollBars();
    Invalidate();
}

QWidget* TScrollBox::ClientWidget() const { return FViewport; }

void TScrollBox::ChildBoundsChanged(TControl*) {
    // ScrollBy sets FUpdating while moving children, so the move costs one update instead of one
    // per child.
    if (!FUpdating) UpdateScrollBars();
}

void TScrollBox::WidgetResized(int AWidth, int AHeight) {
    TWinControl::WidgetResized(AWidth, AHeight);
    UpdateScrollBars();
}

void TScrollBox::ApplyGeometry() {
    TWinControl::ApplyGeometry();
    UpdateScrollBars();
}

void TScrollBox::ScrollBy(int DeltaX, int DeltaY) {
    FUpdating = true;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    // Cleared before the single update, which would return at once if FUpdating were still set.
    FUpdating = false;
    UpdateScrollBars();
}

void TScrollBox::ScrollInView(TControl* Control) {
    if (!Control) return;
    // Control bounds are relative to the viewport, so negative means above or left of it. Example:
    // client height 200 and a control at Top 180, Height 50 scrolls down 30.
    if (Control->Left() < 0) {
        FHorz.SetPosition(FHorz.Position() + Control->Left());
    } else if (Control->Left() + Control->Width() > ClientWidth()) {
        FHorz.SetPosition(FHorz.Position() + Control->Left() + Control->Width() - ClientWidth());
    }
    if (Control->Top() < 0) {
        FVert.SetPosition(FVert.Position() + Control->Top());
    } else if (Control->Top() + Control->Height() > ClientHeight()) {
        FVert.SetPosition(FVert.Position() + Control->Top() + Control->Height() - ClientHeight());
    }
}

void TScrollBox::UpdateScrollBars() {
    // The constructor calls this through its members before FViewport is set, so the check covers
    // that.
    if (FUpdating || !FViewport) return;
    FUpdating = true;
    const int b = Border();
    const int hRange = FHorz.Range();
    const int vRange = FVert.Range();
    // A shown bar takes room from the other direction, which can make the other bar needed too.
    bool h = false, v = false;
    // Pass two repeats the decision with the room the first pass took: in a 200 by 200 box, a
    // width of 190 and a height of 300 show only the vertical bar at first; that leaves 183 of
    // width, so pass two shows the horizontal bar too.
    for (int pass = 0; pass < 2; ++pass) {
        const int cw = Width() - 2 * b - (v ? kScrollBarSize : 0);
        const int ch = Height() - 2 * b - (h ? kScrollBarSize : 0);
        h = FAutoScroll && FHorz.FVisible && hRange > cw;
        v = FAutoScroll && FVert.FVisible && vRange > ch;
    }
    FHorzShown = h;
    FVertShown = v;
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    // The bars sit along the bottom and right of the viewport; when both show, the corner square
    // between them is left to the outer widget.
    FViewport->setGeometry(b, b, cw, ch);
    FHorzBar->setGeometry(b, b + ch, cw, kScrollBarSize);
    FVertBar->setGeometry(b + cw, b, kScrollBarSize, ch);
    FHorzBar->setVisible(h);
    FVertBar->setVisible(v);
    // The bar's maximum is the hidden part, and a page is one client size, so the thumb is in
    // proportion to the visible share.
    FHorzBar->setRange(0, std::max(0, hRange - cw));
    FHorzBar->setPageStep(std::max(1, cw));
    // These setValue calls fire valueChanged while FUpdating is set, so they do not feed back into
    // SetPosition.
    FHorzBar->setValue(FHorz.FPosition);
    FVertBar->setRange(0, std::max(0, vRange - ch));
    FVertBar->setPageStep(std::max(1, ch));
    FVertBar->setValue(FVert.FPosition);
    FUpdating = false;
    // Content that shrank below the scrolled position scrolls back.
    if (FHorz.FPosition > std::max(0, hRange - cw)) FHorz.SetPosition(hRange - cw);
    if (FVert.FPosition > std::max(0, vRange - ch)) FVert.SetPosition(vRange - ch);
}
