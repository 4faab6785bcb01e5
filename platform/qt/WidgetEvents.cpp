// A control's widget: the property that leads back to the control, and the event filter that turns the
// widget's mouse, focus and key events into the control's.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

#include "QtBridge.h"

namespace {

// TieWidgetToControl stores the control under this property name and ControlOfWidget reads it
// back, so both must use the same name.
const char* const kControlProperty = "lumoraControl";

// Key events pass Qt::NoButton, so only modifier keys appear for them; e.g. Ctrl held with the
// left button down gives ssCtrl and ssLeft.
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

// False for any other button (back, forward and the like), which makes the callers drop the event;
// Out is left unchanged then.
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

// Turns the widget's mouse, focus and key events into the control's events. Only observes: the widget
// goes on with its own handling (typing into an edit, pressing a button).
class ControlEvents : public QObject {
  public:
    // FControl is not owned. The filter's parent is the widget itself, so Qt deletes the filter
    // with the widget.
    ControlEvents(TControl* Control, QObject* Parent) : QObject(Parent), FControl(Control) {}

    // Only Key can return true, when a handler swallows or replaces a key; every other event still
    // reaches the widget.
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
        // Positions are truncated to whole pixels in the widget's own coordinates.
        const int x = static_cast<int>(E->position().x());
        const int y = static_cast<int>(E->position().y());
        TControl* c = FControl;
        // Only a starting value: ButtonOf overwrites it before any call uses it.
        TMouseButton b = mbLeft;
        switch (E->type()) {
            case QEvent::MouseButtonPress:
                if (ButtonOf(E->button(), b)) {
                    GuardedCall(
                        [&] { QtAccess::MouseDown(c, b, ShiftOf(E->modifiers(), E->buttons()), x, y); });
                }
                break;
            // Qt sends a double-click in place of the second press, so the control gets DblClick
            // (left button only) and then a MouseDown marked ssDouble, and the second press is not
            // lost.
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
            // Moves are passed on whether or not a button is held; any held buttons appear only in
            // the shift state.
            case QEvent::MouseMove:
                GuardedCall([&] { QtAccess::MouseMove(c, ShiftOf(E->modifiers(), E->buttons()), x, y); });
                break;
            default:
                break;
        }
        return false;
    }

    bool Focus(bool In) {
        // Only windowed controls have OnEnter and OnExit; focus changes of other controls are
        // ignored.
        auto* w = dynamic_cast<TWinControl*>(FControl);
        if (!w) return false;
        const TNotifyEvent& handler = In ? w->OnEnter : w->OnExit;
        if (handler) GuardedCall([&] { handler(w); });
        return false;
    }

    // FResending keeps the filter from handling again the replacement event it sends to the same
    // widget.
    bool Key(QObject* Watched, QKeyEvent* E) {
        auto* w = dynamic_cast<TWinControl*>(FControl);
        if (!w || FResending) return false;
        if (w->OnKeyDown) {
            // Only the key code's low 16 bits are passed. A handler that sets the code to 0
            // swallows the event, so the widget never sees it.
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
                // A character set to 0 by OnKeyPress swallows the event.
                if (key == 0) return true;
                if (key != before) {
                    // The handler replaced the character: the widget gets the new one instead.
                    QKeyEvent changed(E->type(), 0, E->modifiers(), QString(QChar(key)));
                    // sendEvent delivers at once, so the flag is up only while the replacement
                    // reaches the widget, and the handlers are not fired a second time.
                    FResending = true;
                    QCoreApplication::sendEvent(Watched, &changed);
                    FResending = false;
                    // Consuming the original leaves the widget with only the replacement
                    // character.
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

// The control's pointer is stored as a void* in a dynamic property, and the filter is installed on
// the same widget.
void TieWidgetToControl(QWidget* Widget, TControl* Control) {
    Widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(Control)));
    Widget->installEventFilter(new ControlEvents(Control, Widget));
}

// Null for a null widget, or for one that was never tied to a control (property absent).
TControl* ControlOfWidget(const QWidget* Widget) {
    if (!Widget) return nullptr;
    const QVariant v = Widget->property(kControlProperty);
    return v.isValid() ? static_cast<TControl*>(v.value<void*>()) : nullptr;
}
