#pragma once
// The operator's side of the toolkit's real dialogs: a watcher finds a dialog among the top-level windows
// once it shows, and a test's action reads it and presses its buttons from inside its modal loop. Use it
// under a Watchdog: a dialog that never shows, or an action that leaves it open, would otherwise block.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

enum class DialogKind { MessageBox, FileDialog, FontDialog };

// A dialog that shows, as the operator reads and answers it; valid inside the watcher's action.
class RealDialog {
  public:
    explicit RealDialog(QWidget* Dialog) : dialog_(Dialog) {}

    // A message box's text.
    std::string Text() const;
    // The dialog's width on screen, and the width a window frame needs to show its title whole: the title
    // in bold beside a window-menu icon and three buttons, each as wide as the frame's title bar is high.
    int Width() const;
    int TitleNeeds() const;
    // The texts of its visible buttons as the operator reads them, mnemonics included.
    std::vector<std::string> ButtonTexts() const;
    // The texts of its visible labels.
    std::vector<std::string> LabelTexts() const;
    // The texts of all its text boxes, in the dialog's order (a font dialog's family, style, size, sample).
    std::vector<std::string> EditTexts() const;
    // Whether any of its check boxes shows.
    bool ShowsCheckBox() const;

    // Presses a message box's button for the answer (IDOK, IDCANCEL, IDYES, IDNO ...); false when the box
    // has no such button.
    bool Press(int Answer);
    // Presses the accept button of its button box.
    void Accept();
    // Presses the accept button as soon as it is enabled: a file dialog enables it only once it has read
    // the folder and the name.
    void AcceptWhenEnabled();

    // The folders a file dialog offers in its history, as its look-in box lists them.
    std::vector<std::string> History() const;
    // A file dialog's file types as it lists them.
    std::vector<std::string> NameFilters() const;
    // Presses the reject button of its button box.
    void Cancel();
    // The cells of a file dialog's detail view for the named entries of its folder (size, type, date
    // modified), once it lists each of them with its type; an entry not listed within seconds is left out.
    std::map<std::string, std::vector<std::string>> FileListCells(
        const std::vector<std::string>& Names) const;
    // The cells of the detail view for the named entries (size, type, date modified) that do not show whole
    // at the dialog's size, each as "name: text (needs N pixels, shows M)", once the dialog lists them
    // and has had two seconds to show them whole.
    std::vector<std::string> CutFileListCells(const std::vector<std::string>& Names) const;
    // A picture of the dialog as it shows, saved as PNG.
    bool SaveGrab(const std::string& PngPath) const;
    // The operator picks the file type at Index (from 0).
    void SelectNameFilter(int Index);
    // Once the dialog shows the file in its folder (a save dialog: once it shows the folder), the operator
    // types its name over what the name box holds and presses the accept button.
    void TypeNameAndAccept(const std::string& Name);

    // The font a font dialog gives back when accepted.
    void SetCurrentFont(const std::string& Family, int Points);

  private:
    QWidget* dialog_;
};

// Watches for visible top-level dialogs of a kind; each one is handed to Act once, in the order they show.
class DialogWatcher {
  public:
    DialogWatcher(DialogKind Kind, std::function<void(RealDialog&)> Act);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;
    int Seen() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport
