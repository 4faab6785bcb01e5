// The toolkit's forms of the class library's colours, fonts, cursors and bitmaps.
#include <QPainter>
#include <algorithm>

#include "Forms.h"
#include "QtBridge.h"

// ColorToRGB first turns the colour into plain RGB, then its three channels make an opaque QColor.
QColor ToQColor(TColor Color) {
    const TColor C = ColorToRGB(Color);
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// Only the keyboard part of Shift maps to modifiers; its mouse-button flags are dropped.
Qt::KeyboardModifiers ToQModifiers(TShiftState Shift) {
    Qt::KeyboardModifiers mods;
    if (Shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
    if (Shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
    if (Shift.Contains(ssAlt)) mods |= Qt::AltModifier;
    return mods;
}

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

// Any cursor not listed here becomes the arrow. crNoDrop and crNo both map to the forbidden
// cursor.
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

// An empty bitmap clears Target and returns false. Target is reallocated only when its size or
// format differs, and a failed allocation also returns false. Bitmap rows hold B, G, R bytes.
bool ToScreenImage(const TBitmap& Bitmap, bool KeyTransparent, QImage& Target) {
    const int w = Bitmap.Width();
    const int h = Bitmap.Height();
    if (w <= 0 || h <= 0) {
        Target = QImage();
        return false;
    }
    const QImage::Format format = KeyTransparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (Target.width() != w || Target.height() != h || Target.format() != format)
        Target = QImage(w, h, format);
    if (Target.isNull()) return false;  // no memory for it: nothing is painted
    // Without keying, the key colour is never compared, so clNone only fills the three bytes.
    const TColor key = KeyTransparent ? ColorToRGB(Bitmap.TransparentColor()) : clNone;
    const unsigned char kr = static_cast<unsigned char>(GetRValue(key));
    const unsigned char kg = static_cast<unsigned char>(GetGValue(key));
    const unsigned char kb = static_cast<unsigned char>(GetBValue(key));
    bool shows = !KeyTransparent;
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = Bitmap.ScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(Target.scanLine(y));
        if (!KeyTransparent) {
            for (int x = 0; x < w; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
            continue;
        }
        // Key pixels are written as 0, while every other pixel comes from qRgb with full alpha and
        // so is never zero. Any nonzero OR therefore means something shows. For example, a 2×1
        // bitmap made entirely of the key colour returns false.
        QRgb seen = 0;
        for (int x = 0; x < w; ++x, src += 3) {
            const bool see = src[0] == kb && src[1] == kg && src[2] == kr;
            dst[x] = see ? 0u : qRgb(src[2], src[1], src[0]);
            seen |= dst[x];
        }
        shows = shows || seen != 0;
    }
    return shows;
}

// The visibility result is dropped, so an empty bitmap yields a null image.
QImage ToQImage(const TBitmap& Bitmap, bool KeyTransparent) {
    QImage out;
    ToScreenImage(Bitmap, KeyTransparent, out);
    return out;
}

void PaintSurface(QWidget* Widget, TBitmap& Surface, bool KeyTransparent) {
    if (Surface.Width() <= 0 || Surface.Height() <= 0) return;
    QPainter p(Widget);
    if (KeyTransparent) {
        p.drawImage(0, 0, ToQImage(Surface, true));
    } else {
        // The unkeyed path wraps the Surface's bytes as BGR888 with its own row stride, so nothing
        // is copied. Surface must therefore outlive the drawImage call, and it does, because the
        // image is drawn at once.
        p.drawImage(0, 0,
                    QImage(Surface.Bits(), Surface.Width(), Surface.Height(), Surface.RowBytes(),
                           QImage::Format_BGR888));
    }
}

// Any answer not listed here maps to NoButton.
QMessageBox::StandardButton ButtonForAnswer(int Answer) {
    switch (Answer) {
        case IDOK:
            return QMessageBox::Ok;
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDABORT:
            return QMessageBox::Abort;
        case IDRETRY:
            return QMessageBox::Retry;
        case IDIGNORE:
            return QMessageBox::Ignore;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        case IDCLOSE:
            return QMessageBox::Close;
        default:
            return QMessageBox::NoButton;
    }
}
