/*
 * Gives picture buttons on Qt. The bitmap button draws through its TButton widget, a QToolButton
 * whose icon and style UpdateFace resets. The speed button has no native widget and paints a push
 * button through the style on every Paint. Both own their glyph and hook its change events, so
 * drawing into it refreshes the button. The speed button keeps the group rules itself, clearing
 * the down state of siblings with the same parent and group.
 */
#include "Buttons.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include "QtBridge.h"

namespace {

// The glyph with its bottom-left colour see-through, as the class library shows it.
QIcon GlyphIcon(const TBitmap& Glyph) {
    // An empty glyph gives a null icon, which leaves the button with no picture.
    if (Glyph.Width() <= 0 || Glyph.Height() <= 0) return QIcon();
    return QIcon(QPixmap::fromImage(ToQImage(Glyph, true)));
}

Qt::ToolButtonStyle StyleFor(TButtonLayout Layout, bool HasGlyph) {
    // Left and right layouts share one Qt style, as do top and bottom; Qt offers no glyph-right or
    // glyph-below style.
    if (!HasGlyph) return Qt::ToolButtonTextOnly;
    return Layout == blGlyphTop || Layout == blGlyphBottom ? Qt::ToolButtonTextUnderIcon
                                                           : Qt::ToolButtonTextBesideIcon;
}

void WatchGlyph(TBitmap& Glyph, const std::function<void()>& Changed) {
    // Both the bitmap's events and its canvas's are hooked, so resizing or assigning the bitmap
    // and drawing on it each cause a refresh. Any handler set earlier is replaced.
    Glyph.OnChange = [Changed](TObject*) { Changed(); };
    Glyph.Canvas()->OnChange = [Changed](TObject*) { Changed(); };
}

}  // namespace

// ---- TBitBtn

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // The glyph is owned by the button, so the callback capturing this cannot outlive it.
    WatchGlyph(*FGlyph, [this] { UpdateFace(); });
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }

void TBitBtn::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    UpdateFace();
}

void TBitBtn::SetMargin(int Value) {
    FMargin = Value;
    UpdateFace();
}

void TBitBtn::SetSpacing(int Value) {
    FSpacing = Value;
    UpdateFace();
}

void TBitBtn::UpdateFace() {
    TButton::UpdateFace();
    // Assumes the widget TButton attaches is a QToolButton; the static cast does not check it.
    auto* b = static_cast<QToolButton*>(Widget());
    const bool hasGlyph = FGlyph && !FGlyph->Empty();
    b->setToolButtonStyle(StyleFor(FLayout, hasGlyph));
    if (hasGlyph) {
        b->setIcon(GlyphIcon(*FGlyph));
        b->setIconSize(QSize(FGlyph->Width(), FGlyph->Height()));
    } else {
        // Clears any earlier picture when the glyph has been emptied.
        b->setIcon(QIcon());
    }
}

// ---- TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // The speed button has no icon to update, so a glyph change just schedules a repaint.
    WatchGlyph(*FGlyph, [this] { Invalidate(); });
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetCaption(const std::string& Value) {
    FCaption = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
    // As in the class library: only a grouped button stays down, and one that may not come up stays down.
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // A down button with AllowAllUp false cannot be put up by SetDown; it comes up only when a
    // sibling goes down.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    if (Value && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
                // Siblings are changed directly rather than through SetDown, which would refuse to
                // put them up without AllowAllUp. Only controls of the same parent are searched.
                other->FDown = false;
                other->Invalidate();
            }
        }
    }
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }

void TSpeedButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::Click() {
    // A button with GroupIndex 0 never changes state on a click; it only raises OnClick.
    if (FGroupIndex != 0) {
        if (!FDown) {
            SetDown(true);
        } else if (FAllowAllUp) {
            SetDown(false);
        }
    }
    // The down state is settled before OnClick, so a handler reads the new Down.
    TGraphicControl::Click();
}

void TSpeedButton::Paint() {
    QWidget* w = Widget();
    QPainter p(w);
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = QRect(0, 0, Width(), Height());
    opt.text = ToQ(FCaption);
    // A down button is drawn sunken and on, whether flat or not.
    opt.state |= FDown ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
    if (!Enabled()) opt.state &= ~QStyle::State_Enabled;
    if (FGlyph && !FGlyph->Empty()) {
        opt.icon = GlyphIcon(*FGlyph);
        opt.iconSize = QSize(FGlyph->Width(), FGlyph->Height());
    }
    // Flat applies only while up, so a down flat button still shows its pressed frame.
    if (FFlat && !FDown) opt.features |= QStyleOptionButton::Flat;
    p.setFont(ToQFont(*Font()));
    w->style()->drawControl(QStyle::CE_PushButton, &opt, &p, w);
}
