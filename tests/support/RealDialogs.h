#pragma once
// The operator's side of the toolkit's real dialogs: a timer finds a dialog among the top-level widgets
// once it shows, and a test's action reads it and presses its buttons from inside its modal loop. Use it
// under a Watchdog: a dialog that never shows, or an action that leaves it open, would otherwise block.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Watches for visible top-level dialogs of class D; each one is handed to Act once, in the order they show.
template <class D>
class DialogWatcher {
  public:
    explicit DialogWatcher(std::function<void(D*)> Act) : act_(std::move(Act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    int Seen() const { return static_cast<int>(seen_.size()); }

  private:
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<D*>(w);
            if (!d || !d->isVisible() || Known(d)) continue;
            seen_.push_back(d);
            act_(d);
            return;
        }
    }
    // A dialog that is gone no longer counts: the next one may be made at the same address.
    bool Known(const D* d) const {
        for (const QPointer<D>& s : seen_) {
            if (s && s.data() == d) return true;
        }
        return false;
    }
    std::function<void(D*)> act_;
    std::vector<QPointer<D>> seen_;
    QTimer timer_;
};

// The texts of a dialog's buttons as the operator reads them, mnemonics included.
inline std::vector<std::string> ButtonTexts(QWidget* Dialog) {
    std::vector<std::string> texts;
    for (QAbstractButton* b : Dialog->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && !b->text().isEmpty()) texts.push_back(b->text().toStdString());
    }
    return texts;
}

// The button of a dialog's button box in the given role (accept, reject, yes, no); null when there is none.
inline QAbstractButton* ButtonInRole(QWidget* Dialog, QDialogButtonBox::ButtonRole Role) {
    for (QDialogButtonBox* box : Dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttonRole(b) == Role) return b;
        }
    }
    return nullptr;
}

// Presses the button as soon as it is enabled: a file dialog enables its accept button only once it has
// read the folder and the name.
inline void ClickWhenEnabled(QAbstractButton* Button) {
    if (!Button) return;
    QPointer<QAbstractButton> button(Button);
    auto* timer = new QTimer(Button);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [button, timer] {
        if (!button || !button->isEnabled()) return;
        timer->stop();
        button->click();
    });
    timer->start();
}

}  // namespace testsupport
