// The toolkit's real message boxes and file dialogs as the operator reads them: found among the top-level
// widgets by a timer, read, and answered by pressing their buttons.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Dialogs.h"
#include "Forms.h"
#include "QtRuntime.h"
#include "RealDialogs.h"
#include "TestSeams.h"
#include "Watchdog.h"

namespace {

using namespace std::chrono_literals;

class RealDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureQtApplication();
        TestSeams::Reset();
        TestSeams::UseRealDialogs();
    }
    void TearDown() override {
        TestSeams::Reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // A fresh folder of this test and this process, holding one file.
    std::filesystem::path FolderWith(const std::string& FileName, const std::string& Bytes) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumora-real-dialog-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / FileName) << Bytes;
        return folder_;
    }

  private:
    std::filesystem::path folder_;
};

std::vector<std::string> LabelTexts(QWidget* Dialog) {
    std::vector<std::string> texts;
    for (QLabel* l : Dialog->findChildren<QLabel*>()) {
        if (l->isVisible() && !l->text().isEmpty()) texts.push_back(l->text().toStdString());
    }
    return texts;
}

// Once the dialog has read its folder, the operator types the name into the name box and presses the
// accept button.
void TypeNameAndAccept(QFileDialog* Dialog, const QString& Name) {
    auto* timer = new QTimer(Dialog);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [Dialog, Name, timer] {
        auto* model = Dialog->findChild<QFileSystemModel*>();
        if (!model || !model->index(Dialog->directory().filePath(Name)).isValid()) return;
        timer->stop();
        auto* edit = Dialog->findChild<QLineEdit*>("fileNameEdit");
        edit->clear();
        QTest::keyClicks(edit, Name);
        testsupport::ClickWhenEnabled(testsupport::ButtonInRole(Dialog, QDialogButtonBox::AcceptRole));
    });
    timer->start();
}

std::vector<std::string> FilterTexts(QFileDialog* Dialog) {
    std::vector<std::string> texts;
    for (const QString& f : Dialog->nameFilters()) texts.push_back(f.toStdString());
    return texts;
}

TEST_F(RealDialogTest, MessageBoxButtonsReadJapanese) {
    const struct {
        unsigned Flags;
        std::vector<std::string> Buttons;
        QMessageBox::StandardButton Press;
        int Answer;
    } cases[] = {
        {MB_OK, {"OK"}, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, {"OK", "キャンセル"}, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO, {"はい(&Y)", "いいえ(&N)"}, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, QMessageBox::Yes, IDYES},
    };
    for (const auto& c : cases) {
        testsupport::Watchdog guard(20s, "a message box");
        std::vector<std::string> buttons;
        testsupport::DialogWatcher<QMessageBox> answer([&](QMessageBox* Box) {
            buttons = testsupport::ButtonTexts(Box);
            Box->button(c.Press)->click();
        });
        EXPECT_EQ(Application->MessageBox("保存しました。", "Pelmora", c.Flags), c.Answer);
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> expected = c.Buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.Flags;
    }
}

TEST_F(RealDialogTest, OpenDialogReadsJapaneseAndShowsEachPatternOnce) {
    testsupport::Watchdog guard(20s, "the open dialog");
    const std::filesystem::path folder = FolderWith("a.bmp", "BM");

    std::vector<std::string> labels, buttons, filters;
    testsupport::DialogWatcher<QFileDialog> choose([&](QFileDialog* Dialog) {
        labels = LabelTexts(Dialog);
        buttons = testsupport::ButtonTexts(Dialog);
        filters = FilterTexts(Dialog);
        // The operator picks the third file type and names the file.
        Dialog->selectNameFilter(Dialog->nameFilters().at(2));
        TypeNameAndAccept(Dialog, "a.bmp");
    });
    TOpenDialog open(nullptr);
    open.SetFilter("設定ファイル (*.ini)|*.ini|画像ファイル|*.jpg;*.bmp| BMPイメージファイル(*.bmp)|*.bmp");
    open.SetInitialDir(folder.string());
    open.SetOptions({ofFileMustExist});
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), (folder / "a.bmp").string());
    EXPECT_EQ(open.FilterIndex(), 3);
    EXPECT_EQ(filters, (std::vector<std::string>{"設定ファイル (*.ini)", "画像ファイル (*.jpg *.bmp)",
                                                 "BMPイメージファイル(*.bmp)"}));
    for (const char* label : {"ファイル名(&N):", "ファイルの種類:"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "開く(&O)"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "キャンセル"), buttons.end());
}

TEST_F(RealDialogTest, SaveDialogAsksInJapaneseBeforeReplacingAFile) {
    testsupport::Watchdog guard(20s, "the save dialog");
    const std::filesystem::path folder = FolderWith("layout.ini", "[Paper]");

    std::vector<std::string> buttons;
    testsupport::DialogWatcher<QFileDialog> save([&](QFileDialog* Dialog) {
        buttons = testsupport::ButtonTexts(Dialog);
        testsupport::ClickWhenEnabled(testsupport::ButtonInRole(Dialog, QDialogButtonBox::AcceptRole));
    });
    std::string question;
    std::vector<std::string> answers;
    testsupport::DialogWatcher<QMessageBox> replace([&](QMessageBox* Box) {
        question = Box->text().toStdString();
        answers = testsupport::ButtonTexts(Box);
        Box->button(QMessageBox::Yes)->click();
    });
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("ini files (*.ini)|*.ini|All files (*.*)|*.*");
    dialog.SetInitialDir(folder.string());
    dialog.SetFileName("layout.ini");
    dialog.SetOptions({ofOverwritePrompt});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), (folder / "layout.ini").string());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "保存(&S)"), buttons.end());
    EXPECT_EQ(question, "layout.ini は既に存在します。\n置き換えますか?");
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"いいえ(&N)", "はい(&Y)"}));
}

}  // namespace
