// Text on a canvas: Qt's text rendering straight on the bitmap's own memory, without anti-aliasing,
// so that text never blends colours into pixels that exact-pixel code later compares.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <map>
#include <tuple>

#include "Graphics.h"
#include "QtRuntime.h"

namespace {

// Every text draw and measurement goes through this font. The pixel size is at least 1, and
// NoAntialias with full hinting keeps glyph edges hard.
QFont MakeQFont(const std::string& Name, int PixelSize, TFontStyles Style) {
    QFont f(QString::fromStdString(Name));
    f.setPixelSize(std::max(PixelSize, 1));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A negative height is the character height (em); a positive one the cell height, ascent plus descent,
// which the em size is fitted to. Either is held within MaxFontHeight.
QFont ToQFont(const TFont& Font) {
    EnsureQtApplication();
    // Clamping before the cast to int keeps the value and the fitting products below in range. A
    // height of 0 becomes 16 pixels, and a negative height is used directly as the em size.
    const int height = static_cast<int>(
        std::clamp<long long>(Font.Height(), -static_cast<long long>(MaxFontHeight), MaxFontHeight));
    if (height <= 0) return MakeQFont(Font.Name(), height == 0 ? 16 : -height, Font.Style());
    using Key = std::tuple<std::string, int, int>;
    // Fitted em sizes are cached by name, cell height and style, so the metric search runs once
    // for each combination.
    static std::map<Key, int> fitted;
    const Key key{Font.Name(), height, Font.Style()};
    auto it = fitted.find(key);
    if (it == fitted.end()) {
        int px = height;
        // At most six rounds scale the em size by the wanted height over the measured cell. For
        // example, a wanted cell of 20 with em 20 measuring 23 gives 20*20/23 = 17. When the
        // scaling stops changing px while the cell is still too tall, one pixel is taken off.
        for (int round = 0; round < 6; ++round) {
            const QFontMetrics m(MakeQFont(Font.Name(), px, Font.Style()));
            const int cell = m.ascent() + m.descent();
            if (cell == height) break;
            const int next =
                std::max(1, static_cast<int>(static_cast<long long>(px) * height / std::max(cell, 1)));
            if (next == px) {
                if (cell > height && px > 1) --px;
                break;
            }
            px = next;
        }
        it = fitted.emplace(key, px).first;
    }
    return MakeQFont(Font.Name(), it->second, Font.Style());
}

QColor ToQColor(TColor Color) {
    const TColor c = ColorToRGB(Color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Without DT_NOPREFIX "&&" shows one "&" and a single "&" marks the next character (not drawn).
std::string StripPrefixes(const std::string& Text) {
    std::string out;
    for (size_t i = 0; i < Text.size(); ++i) {
        // A "&" is dropped and the next character is kept whatever it is, so "A&&B" becomes "A&B"
        // and "&File" becomes "File". A final lone "&" stays.
        if (Text[i] == '&' && i + 1 < Text.size()) ++i;
        out += Text[i];
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\r' || Text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            // A CR LF pair is one break. The last line is always pushed, so "" gives one empty
            // line and "a\n" gives "a" and "".
            if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        } else {
            line += Text[i];
        }
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).X; }

int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).Y; }

TPoint TCanvas::TextExtent(const std::string& Text) {
    const QFontMetrics m(ToQFont(FFont));
    // The height is the cell, ascent plus descent, whatever the text, so DrawText can take its
    // line height from "".
    return TPoint(m.horizontalAdvance(QString::fromStdString(Text)), m.ascent() + m.descent());
}

namespace {
// Draws one line with its cell's top-left at (X, Y); Clip limits everything drawn, Opaque fills the
// cell (or, with FillRect, that rectangle) with the background colour first.
void PaintText(TBitmap* Target, const TFont& Font, const std::string& Text, int X, int Y, const TRect* Clip,
               const TRect* Fill, bool Opaque, TColor Background) {
    if (Target->Empty()) return;
    const QFont qf = ToQFont(Font);
    const QFontMetrics m(qf);
    const QString s = QString::fromStdString(Text);
    // The QImage wraps the bitmap's own rows in B, G, R order with its row stride, so painting
    // writes into the bitmap itself.
    QImage image(Target->Bits(), Target->Width(), Target->Height(), Target->RowBytes(),
                 QImage::Format_BGR888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (Clip) p.setClipRect(Clip->Left, Clip->Top, Clip->Width(), Clip->Height());
    if (Opaque) {
        const QRect cell = Fill ? QRect(Fill->Left, Fill->Top, Fill->Width(), Fill->Height())
                                : QRect(X, Y, m.horizontalAdvance(s), m.ascent() + m.descent());
        p.fillRect(cell, ToQColor(Background));
    }
    p.setFont(qf);
    p.setPen(ToQColor(Font.Color()));
    // drawText places the baseline, so adding the ascent puts the cell's top at Y.
    p.drawText(X, Y + m.ascent(), s);
}
}  // namespace

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    PaintText(FTarget, FFont, Text, X, Y, nullptr, nullptr, FBrush.Style() != bsClear, FBrush.Color());
    FPenPos = TPoint(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
    if (R.IsEmpty()) return;
    // R both clips the text and, when the brush is not clear, is the rectangle filled.
    PaintText(FTarget, FFont, Text, X, Y, &R, &R, FBrush.Style() != bsClear, FBrush.Color());
    Changed();
}

int TCanvas::DrawText(const std::string& Text, TRect& R, unsigned Format) {
    const std::string shown = (Format & DT_NOPREFIX) ? Text : StripPrefixes(Text);
    const std::vector<std::string> lines =
        (Format & DT_SINGLELINE) ? std::vector<std::string>{shown} : SplitLines(shown);
    const int lineHeight = TextHeight("");
    const int height = lineHeight * static_cast<int>(lines.size());
    // Only measuring: R is widened to the widest line and made as tall as all lines, nothing is
    // painted and Changed is not called.
    if (Format & DT_CALCRECT) {
        int width = 0;
        for (const std::string& line : lines) width = std::max(width, TextWidth(line));
        R.Right = R.Left + width;
        R.Bottom = R.Top + height;
        return height;
    }
    int y = R.Top;
    if (Format & DT_SINGLELINE) {
        // The vertical alignment applies only to single-line text, and DT_BOTTOM wins because it
        // is tested last. For example, R of height 30 with a line of 20 gives Top + 5.
        if (Format & DT_VCENTER) y = R.Top + (R.Height() - lineHeight) / 2;
        if (Format & DT_BOTTOM) y = R.Bottom - lineHeight;
    }
    const bool clip = !(Format & DT_NOCLIP);
    for (const std::string& line : lines) {
        int x = R.Left;
        const int w = TextWidth(line);
        if (Format & DT_CENTER) x = R.Left + (R.Width() - w) / 2;
        // DT_RIGHT overrides DT_CENTER for the same reason.
        if (Format & DT_RIGHT) x = R.Right - w;
        // With clipping on, an empty R paints nothing, yet y still advances and the full height is
        // returned.
        if (!clip || !R.IsEmpty())
            PaintText(FTarget, FFont, line, x, y, clip ? &R : nullptr, nullptr, FBrush.Style() != bsClear,
                      FBrush.Color());
        y += lineHeight;
    }
    Changed();
    return height;
}
