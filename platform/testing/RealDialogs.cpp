/*
 * Drives the toolkit's real message, file and font dialogs from tests. A DialogWatcher polls the
 * top-level widgets every 10 ms for a visible dialog of its kind that it has not handled yet. It
 * wraps that dialog in a RealDialog and runs the test's action on it; the action reads the
 * dialog's texts, widths and file list, or presses its buttons. Steps that must wait for the
 * dialog, such as a button becoming enabled or a folder being read, arm a 10 ms timer parented to
 * a widget of the dialog instead of blocking. They then act from the event loop while the dialog
 * runs, and their timer goes with that widget.
 */
#include "RealDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

#include "QtBridge.h"
#include "QtRuntime.h"

namespace testsupport {

namespace {

// Any kind outside the three cases counts as no match.
bool IsKind(QWidget* Widget, DialogKind Kind) {
    switch (Kind) {
        case DialogKind::MessageBox:
            return qobject_cast<QMessageBox*>(Widget) != nullptr;
        case DialogKind::FileDialog:
            return qobject_cast<QFileDialog*>(Widget) != nullptr;
        case DialogKind::FontDialog:
            return qobject_cast<QFontDialog*>(Widget) != nullptr;
    }
    return false;
}

// The button of the dialog's button box in the given role; null when there is none.
QAbstractButton* ButtonInRole(QWidget* Dialog, QDialogButtonBox::ButtonRole Role) {
    // Searches every button box among the dialog's descendants; the first button found in the role
    // wins.
    for (QDialogButtonBox* box : Dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttonRole(b) == Role) return b;
        }
    }
    return nullptr;
}

// A null button does nothing. The timer tries again every 10 ms while the button is disabled, then
// clicks once and stops; being the button's child, it is deleted with the button.
void ClickWhenEnabled(QAbstractButton* Button) {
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

// The texts of the dialog's children of one class, the visible ones only or all.
template <class W>
std::vector<std::string> TextsOf(QWidget* Dialog, bool VisibleOnly) {
    std::vector<std::string> texts;
    for (W* w : Dialog->findChildren<W*>()) {
        // When VisibleOnly is set, hidden widgets and empty texts are skipped; otherwise every
        // widget of the class is listed, empty ones too.
        if (VisibleOnly && (!w->isVisible() || w->text().isEmpty())) continue;
        texts.push_back(FromQ(w->text()));
    }
    return texts;
}

}  // namespace

// Meant for message boxes: for any other dialog the cast gives null.
std::string RealDialog::Text() const { return FromQ(qobject_cast<QMessageBox*>(dialog_)->text()); }

// The outer width, window frame included.
int RealDialog::Width() const { return dialog_->frameGeometry().width(); }

// The title's width in the dialog's font made bold, plus four times the style's title-bar height;
// e.g. a 100-pixel title with a 20-pixel bar gives 180.
int RealDialog::TitleNeeds() const {
    QFont bold = dialog_->font();
    bold.setBold(true);
    const int bar = dialog_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog_);
    return QFontMetrics(bold).horizontalAdvance(dialog_->windowTitle()) + 4 * bar;
}

std::vector<std::string> RealDialog::ButtonTexts() const { return TextsOf<QAbstractButton>(dialog_, true); }

std::vector<std::string> RealDialog::LabelTexts() const { return TextsOf<QLabel>(dialog_, true); }

// Unlike buttons and labels, every line edit counts, hidden or empty.
std::vector<std::string> RealDialog::EditTexts() const { return TextsOf<QLineEdit>(dialog_, false); }

bool RealDialog::ShowsCheckBox() const {
    for (QCheckBox* box : dialog_->findChildren<QCheckBox*>()) {
        if (box->isVisible()) return true;
    }
    return false;
}

// ButtonForAnswer picks the message box's standard button; false when the box does not have it.
bool RealDialog::Press(int Answer) {
    QAbstractButton* b = qobject_cast<QMessageBox*>(dialog_)->button(ButtonForAnswer(Answer));
    if (!b) return false;
    b->click();
    return true;
}

void RealDialog::Accept() { ButtonInRole(dialog_, QDialogButtonBox::AcceptRole)->click(); }

void RealDialog::Cancel() { ButtonInRole(dialog_, QDialogButtonBox::RejectRole)->click(); }

// For each name in Names that is found in the shown folder, the texts of columns 1, 2 and 3; a row
// is taken only once its column-2 text is filled.
std::map<std::string, std::vector<std::string>> RealDialog::FileListCells(
    const std::vector<std::string>& Names) const {
    std::map<std::string, std::vector<std::string>> cells;
    auto* view = dialog_->findChild<QTreeView*>("treeView");
    if (!view) return cells;
    // QTest::qWait keeps events flowing so the listing can arrive. The loop ends once every name
    // has an entry or after 5 seconds, so a name that is absent, or given twice, makes it wait the
    // full time.
    QDeadlineTimer deadline(5000);
    // The dialog reads its folder and the files' types on a thread of its own, and lists them as they come.
    while (cells.size() < Names.size() && !deadline.hasExpired()) {
        QTest::qWait(10);
        const QAbstractItemModel* model = view->model();
        const QModelIndex folder = view->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const std::string name = FromQ(model->index(row, 0, folder).data().toString());
            const QString type = model->index(row, 2, folder).data().toString();
            if (std::find(Names.begin(), Names.end(), name) == Names.end() || type.isEmpty()) continue;
            cells[name] = {FromQ(model->index(row, 1, folder).data().toString()), FromQ(type),
                           FromQ(model->index(row, 3, folder).data().toString())};
        }
    }
    return cells;
}

// One line for each cell in columns 1 to 3 of the named files whose delegate asks for more width
// than the view shows; empty when all of them fit.
std::vector<std::string> RealDialog::CutFileListCells(const std::vector<std::string>& Names) const {
    FileListCells(Names);  // until the dialog lists them with their types
    auto* view = dialog_->findChild<QTreeView*>("treeView");
    if (!view) return {"no detail view"};
    const auto cutNow = [&] {
        std::vector<std::string> cut;
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        const QAbstractItemModel* model = view->model();
        const QModelIndex folder = view->rootIndex();
        const int right = view->viewport()->width();
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const std::string name = FromQ(model->index(row, 0, folder).data().toString());
            if (std::find(Names.begin(), Names.end(), name) == Names.end()) continue;
            for (int column = 1; column <= 3; ++column) {
                const QModelIndex cell = model->index(row, column, folder);
                const int needed = view->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
                // Shown: the column's width, as far as the view shows it without scrolling.
                const int left = view->header()->sectionViewportPosition(column);
                // The width is capped at the viewport's right edge; e.g. a 120-pixel column
                // starting at 300 in a 380-pixel viewport shows 80.
                const int shown = std::min(view->columnWidth(column), right - left);
                if (needed > shown)
                    cut.push_back(name + ": " + FromQ(cell.data().toString()) + " (needs " +
                                  std::to_string(needed) + " pixels, shows " + std::to_string(shown) + ")");
            }
        }
        return cut;
    };
    // The dialog may still be fitting its columns to what it has just listed.
    QDeadlineTimer deadline(2000);
    std::vector<std::string> cut = cutNow();
    // Measures again every 10 ms for up to 2 seconds until nothing is cut; whatever is still cut
    // then is returned.
    while (!cut.empty() && !deadline.hasExpired()) {
        QTest::qWait(10);
        cut = cutNow();
    }
    return cut;
}

bool RealDialog::SaveGrab(const std::string& PngPath) const {
    // False when the picture cannot be written to PngPath.
    return dialog_->grab().save(ToQ(PngPath), "PNG");
}

void RealDialog::AcceptWhenEnabled() {
    ClickWhenEnabled(ButtonInRole(dialog_, QDialogButtonBox::AcceptRole));
}

std::vector<std::string> RealDialog::History() const {
    std::vector<std::string> folders;
    // File dialogs only, like NameFilters and SelectNameFilter.
    for (const QString& f : qobject_cast<QFileDialog*>(dialog_)->history()) folders.push_back(FromQ(f));
    return folders;
}

std::vector<std::string> RealDialog::NameFilters() const {
    std::vector<std::string> texts;
    for (const QString& f : qobject_cast<QFileDialog*>(dialog_)->nameFilters()) texts.push_back(FromQ(f));
    return texts;
}

void RealDialog::SelectNameFilter(int Index) {
    auto* dialog = qobject_cast<QFileDialog*>(dialog_);
    // Index counts from 0 in the order that NameFilters returns.
    dialog->selectNameFilter(dialog->nameFilters().at(Index));
}

void RealDialog::TypeNameAndAccept(const std::string& Name) {
    auto* dialog = qobject_cast<QFileDialog*>(dialog_);
    const QString name = ToQ(Name);
    auto* timer = new QTimer(dialog);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [dialog, name, timer] {
        // A name to save under need not be there yet; its folder must have been read.
        auto* model = dialog->findChild<QFileSystemModel*>();
        const bool saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        const QString shown =
            saving ? dialog->directory().absolutePath() : dialog->directory().filePath(name);
        // Until the model knows the path (the folder itself when saving, the file inside it when
        // opening), the timer keeps firing every 10 ms.
        if (!model || !model->index(shown).isValid()) return;
        timer->stop();
        // As the operator does: into the name box, all of it selected, and the name typed over it. Emptying
        // the box first would leave the dialog's folder itself selected, and the accept button would then
        // only open that folder.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, name);
        // The accept button may stay disabled until the typed name has been taken in, so the click
        // waits for it.
        ClickWhenEnabled(ButtonInRole(dialog, QDialogButtonBox::AcceptRole));
    });
    timer->start();
}

void RealDialog::SetCurrentFont(const std::string& Family, int Points) {
    qobject_cast<QFontDialog*>(dialog_)->setCurrentFont(QFont(ToQ(Family), Points));
}

// Kept on the heap behind the watcher, so the timer's lambda can hold a plain pointer to it; the
// timer is a member, so it stops and goes with the State.
struct DialogWatcher::State {
    DialogKind kind;
    std::function<void(RealDialog&)> act;
    std::vector<QPointer<QWidget>> seen;
    QTimer timer;

    // Handles at most one new dialog per tick. The dialog goes into seen before the action runs,
    // so one that stays visible afterwards is not handled twice.
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!IsKind(w, kind) || !w->isVisible() || Known(w)) continue;
            seen.push_back(w);
            RealDialog dialog(w);
            act(dialog);
            return;
        }
    }
    // A dialog that is gone no longer counts: the next one may be made at the same address.
    bool Known(const QWidget* w) const {
        for (const QPointer<QWidget>& s : seen) {
            if (s && s.data() == w) return true;
        }
        return false;
    }
};

DialogWatcher::DialogWatcher(DialogKind Kind, std::function<void(RealDialog&)> Act) {
    EnsureQtApplication();
    state_ = std::make_unique<State>();
    state_->kind = Kind;
    state_->act = std::move(Act);
    state_->timer.setInterval(10);
    QObject::connect(&state_->timer, &QTimer::timeout, [s = state_.get()] { s->Poll(); });
    state_->timer.start();
}

DialogWatcher::~DialogWatcher() = default;

// Counts every dialog handled so far, including ones that are already gone.
int DialogWatcher::Seen() const { return static_cast<int>(state_->seen.size()); }

}  // namespace testsupport
