#include "CaptionFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include "Buttons.h"
#include "QtBridge.h"
#include "StdCtrls.h"

namespace testsupport {

namespace {

QString Shown(const QString& Text) { return QString(Text).remove(QRegularExpression("&(?!&)")); }

// The width the control's caption needs: its text as the font measures it, plus what the style puts beside
// the text in a control of the size shown (a check box's box and gap, a button's frame and picture).
// 0 for a control without a caption of this kind.
int NeededWidth(TControl* Control, std::string& Caption) {
    QWidget* w = QtAccess::Widget(Control);
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        Caption = FromQ(box->text());
        if (Caption.empty()) return 0;
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
        return box->width() - text.width() + box->fontMetrics().horizontalAdvance(Shown(box->text()));
    }
    if (auto* button = qobject_cast<QToolButton*>(w)) {
        Caption = FromQ(button->text());
        if (Caption.empty()) return 0;
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        int beside = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
        // The style's own spacing of 4 between a picture and a caption beside it.
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            beside += button->iconSize().width() + 4;
        return beside + button->fontMetrics().horizontalAdvance(Shown(button->text()));
    }
    if (auto* label = dynamic_cast<TLabel*>(Control)) {
        Caption = label->Caption();
        if (Caption.empty() || label->WordWrap()) return 0;
        return QFontMetrics(ToQFont(*label->Font())).horizontalAdvance(ToQ(Caption));
    }
    return 0;
}

bool Overlap(const TControl* A, int AWidth, const TControl* B) {
    return A->Left() < B->Left() + B->Width() && B->Left() < A->Left() + AWidth &&
           A->Top() < B->Top() + B->Height() && B->Top() < A->Top() + A->Height();
}

TControl* Covered(TControl* Control, int Shown) {
    TWinControl* parent = Control->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* other = parent->Controls(i);
        if (other != Control && Overlap(Control, Shown, other) && !Overlap(Control, Control->Width(), other))
            return other;
    }
    return nullptr;
}

void Collect(TWinControl* Parent, std::vector<CaptionFit>& Out) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        std::string caption;
        const int needed = NeededWidth(c, caption);
        if (needed > 0) {
            const int shown = QtAccess::Widget(c)->width();
            Out.push_back({c, caption, needed, shown, Covered(c, shown)});
        }
        if (auto* inner = dynamic_cast<TWinControl*>(c)) Collect(inner, Out);
    }
}

}  // namespace

std::vector<CaptionFit> CaptionFits(TWinControl* Parent) {
    std::vector<CaptionFit> fits;
    Collect(Parent, fits);
    return fits;
}

}  // namespace testsupport
