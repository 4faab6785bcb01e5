/*
 * Sends the operator's clicks, drags and keys through the toolkit's test events to the real widget
 * behind a control, or to whichever widget has the focus, and runs the pending events after mouse
 * and window actions. PaintCounter hooks an event filter onto a control's widget and counts the
 * paint events that pass through it. Small helpers read the matched font family and the palette's
 * text colour, and drop the style sheet.
 */
#include "RealInput.h"

#include <QApplication>
#include <QFontInfo>
#include <QTableWidget>
#include <QTest>

#include "QtBridge.h"

namespace testsupport {

void ProcessEvents() { QApplication::processEvents(); }

void WaitWithEvents(int Milliseconds) { QTest::qWait(Milliseconds); }
struct PaintCounter::Filter : QObject {
    int paints = 0;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++paints;
        // Returning the base result lets each paint go on to the widget, so counting never
        // swallows a repaint.
        return QObject::eventFilter(Watched, Event);
    }
};

PaintCounter::PaintCounter(TControl* Control) : FFilter(std::make_unique<Filter>()) {
    QtAccess::Widget(Control)->installEventFilter(FFilter.get());
}

PaintCounter::~PaintCounter() = default;

int PaintCounter::Count() const { return FFilter->paints; }

void ClickAt(TControl* Control, int X, int Y) {
    QTest::mouseClick(QtAccess::Widget(Control), Qt::LeftButton, Qt::NoModifier, QPoint(X, Y));
    ProcessEvents();
}

void Click(TControl* Control) {
    const QWidget* w = QtAccess::Widget(Control);
    // For an 80 x 24 widget the click lands at (40, 12).
    ClickAt(Control, w->width() / 2, w->height() / 2);
}

void Drag(TControl* Control, const TPoint& From, const TPoint& To) {
    QWidget* w = QtAccess::Widget(Control);
    const QPoint from(From.X, From.Y), to(To.X, To.Y);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    // A stop at the midpoint makes the move look like a drag: from (0, 0) to (10, 20) it passes
    // (5, 10).
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
    ProcessEvents();
}

bool ClickCell(TStringGrid* Grid, int Col, int Row) {
    auto* table = qobject_cast<QTableWidget*>(QtAccess::Widget(Grid));
    QTableWidgetItem* cell = table ? table->item(Row, Col) : nullptr;
    if (!cell) return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(cell).center());
    ProcessEvents();
    return true;
}

void DragWindowFrame(TForm* Form, int Width, int Height) {
    // resize sets the client size, so the frame's share is taken off first: a form 400 wide with a
    // client 384 wide, asked for 500, gets a client 484 wide.
    QtAccess::Widget(Form)->resize(Width - (Form->Width() - Form->ClientWidth()),
                                   Height - (Form->Height() - Form->ClientHeight()));
    ProcessEvents();
}

bool KeyClickOnFocus(char Key, TShiftState Shift) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return false;
    QTest::keyClick(target, Key, ToQModifiers(Shift));
    return true;
}

bool HasFocus(const TControl* Control) { return QApplication::focusWidget() == QtAccess::Widget(Control); }

bool ActivateWindow(TForm* Form) {
    QWidget* w = QtAccess::Widget(Form);
    w->activateWindow();
    // Gives false when the window is not active before the toolkit's wait times out.
    return QTest::qWaitForWindowActive(w);
}

// QFontInfo reports the family actually matched, which differs from Name when no installed font
// has that name.
std::string FontFamilyShown(const std::string& Name) { return FromQ(QFontInfo(QFont(ToQ(Name))).family()); }

TColor PaletteWindowText(bool Enabled) {
    const QColor c =
        QApplication::palette().color(Enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    return RGB(c.red(), c.green(), c.blue());
}

void ClearStyleSheet() { qApp->setStyleSheet(QString()); }

}  // namespace testsupport
