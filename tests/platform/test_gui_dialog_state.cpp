// What the operator does in a file dialog (folders visited, column widths) lasts for the run only: nothing
// of it is written under the user's configuration folder, whether the dialog is cancelled or a file taken.
// The program's home and configuration folders are empty ones of its own, set before the toolkit starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Dialogs.h"
#include "RealDialogs.h"
#include "TestSeams.h"
#include "Watchdog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testsupport::DialogKind;
using testsupport::DialogWatcher;
using testsupport::RealDialog;

// This process's home: HOME and XDG_CONFIG_HOME point into it from the first call on.
class Home {
  public:
    // The function-local static builds the folders and sets the environment once, on the first
    // call, and keeps them until the process ends, when the destructor removes the whole tree.
    static const Home& Get() {
        static const Home home;
        return home;
    }
    ~Home() { fs::remove_all(root_); }
    fs::path Folder() const { return root_ / "home"; }
    fs::path Config() const { return root_ / "config"; }
    fs::path Photos() const { return root_ / "photos"; }
    fs::path Layouts() const { return root_ / "layouts"; }

    // Every file and folder under the home and configuration folders.
    std::vector<std::string> Written() const {
        std::vector<std::string> found;
        for (const fs::path& top : {Folder(), Config()})
            for (const auto& entry : fs::recursive_directory_iterator(top)) found.push_back(entry.path());
        return found;
    }

  private:
    // The process id in the folder name keeps parallel test processes apart, and a leftover from
    // an earlier process with the same id is removed first.
    Home() : root_(fs::temp_directory_path() / ("lumora-dialog-state-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        for (const fs::path& p : {Folder(), Config(), Photos(), Layouts()}) fs::create_directories(p);
        // One photo and one layout give the dialogs a file they can take by name.
        std::ofstream(Photos() / "a.jpg") << "x";
        std::ofstream(Layouts() / "b.ini") << "[Paper]";
        // These variables are never restored; they stay set for the rest of the process.
        setenv("HOME", Folder().c_str(), 1);
        setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
    }
    fs::path root_;
};

class DialogState : public ::testing::Test {
  protected:
    void SetUp() override {
        // Calling Get first puts the environment in place before any dialog is made; Reset then
        // UseRealDialogs switches to the toolkit's own dialogs.
        Home::Get();
        TestSeams::Reset();
        TestSeams::UseRealDialogs();
    }
    void TearDown() override { TestSeams::Reset(); }
};

TEST_F(DialogState, NothingIsWrittenUnderTheConfigurationFolderCancelOrNot) {
    const Home& home = Home::Get();
    const struct {
        const char* What;
        TFileDialogKind Kind;
        fs::path Folder;
        // A null Name means the watcher cancels; otherwise it types the name and accepts.
        const char* Name;  // taken; none: cancelled
    } cases[] = {
        {"photo dialog cancelled", TFileDialogKind::OpenPicture, home.Photos(), nullptr},
        {"photo dialog", TFileDialogKind::OpenPicture, home.Photos(), "a.jpg"},
        {"open dialog cancelled", TFileDialogKind::Open, home.Layouts(), nullptr},
        {"open dialog", TFileDialogKind::Open, home.Layouts(), "b.ini"},
        {"save dialog cancelled", TFileDialogKind::Save, home.Layouts(), nullptr},
        {"save dialog", TFileDialogKind::Save, home.Layouts(), "c.ini"},
    };
    for (const auto& c : cases) {
        testsupport::Watchdog guard(20s, c.What);
        // Each case has its own watcher, which acts on the file dialog that Execute shows.
        DialogWatcher act(DialogKind::FileDialog, [&](RealDialog& Dialog) {
            if (c.Name) {
                Dialog.TypeNameAndAccept(c.Name);
            } else {
                Dialog.Cancel();
            }
        });
        std::unique_ptr<TOpenDialog> dialog;
        if (c.Kind == TFileDialogKind::OpenPicture) dialog = std::make_unique<TOpenPictureDialog>(nullptr);
        if (c.Kind == TFileDialogKind::Open) dialog = std::make_unique<TOpenDialog>(nullptr);
        if (c.Kind == TFileDialogKind::Save) dialog = std::make_unique<TSaveDialog>(nullptr);
        dialog->SetInitialDir(c.Folder.string());
        if (c.Kind == TFileDialogKind::Open) dialog->SetFilter("設定ファイル (*.ini)|*.ini");
        // Execute returns true only when a name was typed and accepted.
        EXPECT_EQ(dialog->Execute(), c.Name != nullptr) << c.What;
        // The dialog is destroyed before the check, so anything written when it is destroyed is
        // counted too.
        dialog.reset();
        // Exactly one file dialog must have been seen in this case.
        EXPECT_EQ(act.Seen(), 1) << c.What;
        EXPECT_EQ(home.Written(), std::vector<std::string>{}) << c.What;
    }
}

TEST_F(DialogState, FoldersVisitedAreOfferedForTheRestOfTheRun) {
    const Home& home = Home::Get();
    std::vector<std::vector<std::string>> histories;
    DialogWatcher act(DialogKind::FileDialog, [&](RealDialog& Dialog) {
        // Each dialog's history is read while the dialog is shown, before it is cancelled.
        histories.push_back(Dialog.History());
        Dialog.Cancel();
    });
    for (const fs::path& folder : {home.Photos(), home.Layouts()}) {
        testsupport::Watchdog guard(20s, "the open dialog in " + folder.string());
        TOpenDialog dialog(nullptr);
        dialog.SetInitialDir(folder.string());
        EXPECT_FALSE(dialog.Execute());
    }
    ASSERT_EQ(histories.size(), 2u);
    const auto& last = histories.back();
    // The second dialog, opened in Layouts, must offer Photos from the first run of the dialog
    // while nothing appears on disk, so the history is kept in memory only.
    EXPECT_NE(std::find(last.begin(), last.end(), home.Photos().string()), last.end());
    EXPECT_EQ(home.Written(), std::vector<std::string>{});
}

}  // namespace
