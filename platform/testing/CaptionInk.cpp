/*
 * Reads the on-screen colours of captions in a form for tests. WindowTextCaptions grabs the whole
 * window into one RGB32 picture. Collect then walks the form's controls depth first, takes each
 * caption's area from CaptionArea, maps it into the picture and counts its pixel colours. The
 * commonest colour counts as the background, and the colour farthest from it as the ink. Luminance
 * and ContrastRatio rate such a pair by the sRGB relative-luminance and contrast-ratio formulas.
 */
#include "CaptionInk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <cmath>
#include <map>

#include "QtBridge.h"
#include "StdCtrls.h"

namespace testsupport {

namespace {

// The caption's area of a control in the widget's own pixels, and its caption; an empty area for a
// control without such a caption.
QRect CaptionArea(TControl* Control, std::string& Caption) {
    QWidget* w = QtAccess::Widget(Control);
    // A control whose font has a colour of its own gets an empty area, which leaves it out.
    if (Control->Font()->Color() != clWindowText) return QRect();
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        Caption = FromQ(box->text());
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The contents rectangle beside the indicator, so the box itself is not counted as
        // caption.
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        Caption = FromQ(group->title());
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        // The frame and label sub-controls, a line width and the widget's alignment are filled in
        // so that the style places the label as it would for the drawn group.
        opt.lineWidth = 1;
        opt.textAlignment = group->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    }
    if (auto* label = dynamic_cast<TLabel*>(Control)) {
        Caption = label->Caption();
        // For a label, the whole widget counts as the caption's area.
        return w->rect();
    }
    return QRect();
}

// Walks up the parent chain: one disabled ancestor makes the control unusable.
bool Usable(const TControl* Control) {
    for (const TControl* c = Control; c; c = c->Parent())
        if (!c->Enabled()) return false;
    return true;
}

TColor ToColor(QRgb C) { return RGB(qRed(C), qGreen(C), qBlue(C)); }

// Sum of the channel differences; e.g. black to white gives 765.
int Distance(QRgb A, QRgb B) {
    return std::abs(qRed(A) - qRed(B)) + std::abs(qGreen(A) - qGreen(B)) + std::abs(qBlue(A) - qBlue(B));
}

void Collect(TWinControl* Parent, QWidget* Window, const QImage& Picture, std::vector<CaptionInk>& Out) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        // Children are collected before their parent's own entry, so inner captions come first in
        // Out.
        if (auto* inner = dynamic_cast<TWinControl*>(c)) Collect(inner, Window, Picture, Out);
        QWidget* w = QtAccess::Widget(c);
        std::string caption;
        const QRect area = CaptionArea(c, caption);
        if (caption.empty() || area.isEmpty() || !w->isVisible()) continue;
        // Moved into the window's coordinates and clipped to the picture, so pixels outside the
        // grab are never read.
        const QRect shown = QRect(w->mapTo(Window, area.topLeft()), area.size()).intersected(Picture.rect());
        std::map<QRgb, int> counts;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x) ++counts[Picture.pixel(x, y)];
        // Empty when the area lies wholly outside the picture.
        if (counts.empty()) continue;
        // Among equally common colours, max_element keeps the first, which is the lowest QRgb in
        // the map's order.
        const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                    return a.second < b.second;
                                })->first;
        QRgb ink = background;
        for (const auto& entry : counts)
            if (Distance(entry.first, background) > Distance(ink, background)) ink = entry.first;
        Out.push_back({c, caption, Usable(c), ToColor(ink), ToColor(background)});
    }
}

// Turns an sRGB channel into its linear value: a straight segment up to 0.04045, and a 2.4 power
// curve above it.
double Linear(int Channel) {
    const double c = Channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::vector<CaptionInk> WindowTextCaptions(TForm* Form) {
    QWidget* window = QtAccess::Widget(Form);
    // Converted to RGB32 so that pixel() values compare with alpha fixed at opaque.
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<CaptionInk> captions;
    Collect(Form, window, picture, captions);
    return captions;
}

// Weighted sum of the linear red, green and blue; white gives 1 and black 0.
double Luminance(TColor Color) {
    const TColor c = ColorToRGB(Color);
    return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}

double ContrastRatio(TColor A, TColor B) {
    const double a = Luminance(A), b = Luminance(B);
    // The 0.05 offsets keep the ratio finite for black: black on white gives 1.05 / 0.05 = 21, and
    // two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace testsupport
