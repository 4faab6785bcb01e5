// The designer as the operator meets it: keys go to whatever widget has the focus, and the font dialog
// and the message boxes are the toolkit's real windows, found among the top-level widgets and answered
// by pressing their buttons.
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <map>
#include <optional>

#include "AquaGraphiteStyle.h"
#include "QtBridge.h"
#include "RealDialogs.h"
#include "Watchdog.h"
#include "support_window.h"

namespace {

using namespace std::chrono_literals;

class DesignerOperatorTest : public DesignerWindowTest {
  protected:
    void SetUp() override {
        DesignerWindowTest::SetUp();
        // Nothing is scripted: every box and dialog is a real window that the test answers itself.
        TestSeams::Reset();
        TestSeams::UseRealDialogs();
        Window->Show();
        Activate();
    }

    void Activate() {
        QWidget* w = QtAccess::Widget(Window);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // A click on the control, as the operator gives it the focus.
    void ClickInto(TControl* Control) {
        QWidget* w = QtAccess::Widget(Control);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->height() / 2));
        QApplication::processEvents();
    }

    // Each character a key press to the widget that has the focus at that moment.
    static void TypeKeys(const std::string& Keys) {
        for (char c : Keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c);
            QApplication::processEvents();
        }
    }
};

TEST_F(DesignerOperatorTest, TypedSlotCountStaysInItsBoxWhileTheTableGrows) {
    testsupport::Watchdog guard(20s, "typing the slot count");
    std::vector<std::string> boxes;
    testsupport::DialogWatcher<QMessageBox> answer([&](QMessageBox* Box) {
        boxes.push_back(Box->text().toStdString());
        Box->button(QMessageBox::Ok)->click();
    });
    QWidget* edit5 = QtAccess::Widget(Window->Edit5);

    ClickInto(Window->Edit5);
    ASSERT_EQ(QApplication::focusWidget(), edit5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TypeKeys("12");
    EXPECT_EQ(QApplication::focusWidget(), edit5);
    EXPECT_EQ(Window->Edit5->Text(), "12");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 13);
    EXPECT_EQ(Window->Edit13->Text(), "12");
    for (int Row = 1; Row <= 12; ++Row)
        for (int Col = 1; Col <= 3; ++Col)
            EXPECT_EQ(Window->StringGrid1->Cells(Col, Row), "") << Row << "," << Col;

    // The sequence of the slot count: 6 rows, 51 rows, then the box, and the table keeps 51.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TypeKeys("5");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 6);
    EXPECT_EQ(Window->Edit13->Text(), "5");
    TypeKeys("0");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");
    EXPECT_TRUE(boxes.empty());
    TypeKeys("0");
    EXPECT_EQ(Window->Edit5->Text(), "500");
    EXPECT_EQ(boxes, std::vector<std::string>{"枠数が多過ぎます。"});
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");
    for (int Row = 1; Row <= 50; ++Row)
        for (int Col = 1; Col <= 3; ++Col)
            EXPECT_EQ(Window->StringGrid1->Cells(Col, Row), "") << Row << "," << Col;

    // A click into the table still opens the cell's editor, and what is typed there lands in that cell.
    // The window is active again after the box, as a window manager would make it.
    Activate();
    auto* table = qobject_cast<QTableWidget*>(QtAccess::Widget(Window->StringGrid1));
    ASSERT_NE(table, nullptr);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(2, 3)).center());
    QApplication::processEvents();
    TypeKeys("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Window->StringGrid1->Cells(3, 2), "2");
    EXPECT_EQ(Window->Edit5->Text(), "500");
}

TEST_F(DesignerOperatorTest, FontDialogStartsOnTheNamedFontAndGivesItBackUntouched) {
    testsupport::Watchdog guard(20s, "the font dialog");
    // What the operator sees in the dialog's family, style and size boxes, and whether any effect shows.
    std::vector<std::string> shown;
    bool effects = true;
    std::optional<QFont> change;
    testsupport::DialogWatcher<QFontDialog> accept([&](QFontDialog* Dialog) {
        shown.clear();
        for (QLineEdit* box : Dialog->findChildren<QLineEdit*>()) shown.push_back(box->text().toStdString());
        effects = false;
        for (QCheckBox* box : Dialog->findChildren<QCheckBox*>()) effects = effects || box->isVisible();
        if (change) Dialog->setCurrentFont(*change);
        testsupport::ButtonInRole(Dialog, QDialogButtonBox::AcceptRole)->click();
    });
    // The family the preview draws "ＭＳ 明朝" with.
    const std::string mincho = QFontInfo(QFont("ＭＳ 明朝")).family().toStdString();
    ASSERT_EQ(mincho, "IPAMincho");

    // "ＭＳ 明朝" at 5 mm, as the window starts: the dialog opens on it at 14 points, and OK without a
    // change leaves both boxes as they were.
    ClickInto(Window->BitBtn6);
    ASSERT_EQ(accept.Seen(), 1);
    ASSERT_GE(shown.size(), 3u);  // family, style, size, then the sample
    EXPECT_EQ(shown[0], mincho);
    EXPECT_EQ(shown[2], "14");
    EXPECT_FALSE(effects);
    EXPECT_EQ(Window->Edit14->Text(), "ＭＳ 明朝");
    EXPECT_EQ(Window->Edit15->Text(), "5");
    EXPECT_EQ(Window->Edit17->Font()->Name(), "ＭＳ 明朝");

    // Another family and size chosen in the dialog come back as chosen.
    Window->Edit15->SetText("7");
    change = QFont("IPAGothic", 16);
    ClickInto(Window->BitBtn6);
    ASSERT_EQ(accept.Seen(), 2);
    EXPECT_EQ(shown[0], mincho);
    EXPECT_EQ(shown[2], "20");
    EXPECT_EQ(Window->Edit14->Text(), "IPAGothic");
    EXPECT_EQ(Window->Edit15->Text(), "5");
    EXPECT_EQ(Window->Edit17->Font()->Size(), 16);
}

// The colour of the control's picture on screen that lies farthest from its most common colour (the
// background): its text.
QColor Ink(TControl* Control) {
    const QImage img = QtAccess::Widget(Control)->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
    const QColor background(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first);
    QColor ink = background;
    int far = -1;
    for (const auto& [rgb, n] : counts) {
        const QColor c(rgb);
        const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                      std::abs(c.blue() - background.blue());
        if (d > far) far = d, ink = c;
    }
    return ink;
}

void ExpectNear(const QColor& Seen, const QColor& Expected, const char* What) {
    EXPECT_LE(std::abs(Seen.red() - Expected.red()), 40) << What << " " << Seen.name().toStdString();
    EXPECT_LE(std::abs(Seen.green() - Expected.green()), 40) << What << " " << Seen.name().toStdString();
    EXPECT_LE(std::abs(Seen.blue() - Expected.blue()), 40) << What << " " << Seen.name().toStdString();
}

TEST_F(DesignerOperatorTest, LabelsOfADisabledGroupAreGreyedAsTheStyleGreysThem) {
    // The plain look greys with the desktop style's palette; the program's dark style has its own text
    // colours for usable and disabled controls.
    const QPalette plain = QApplication::palette();
    const struct {
        bool Styled;
        QColor Usable, Disabled;
    } looks[] = {
        {false, plain.color(QPalette::Active, QPalette::WindowText),
         plain.color(QPalette::Disabled, QPalette::WindowText)},
        {true, QColor("#e8eaed"), QColor("#8a8f96")},
    };
    for (const auto& look : looks) {
        if (look.Styled) {
            TStyleManager::RegisterStyle(designer::kAquaGraphiteName, designer::AquaGraphiteStyleSheet());
            ASSERT_TRUE(TStyleManager::TrySetStyle(designer::kAquaGraphiteName));
        }
        // "フォント名" in the font group, which the caption options switch.
        ClickInto(Window->CheckBox5);
        ASSERT_TRUE(Window->GroupBox2->Enabled());
        ExpectNear(Ink(Window->Label10), look.Usable, look.Styled ? "styled, usable" : "plain, usable");
        ClickInto(Window->CheckBox5);
        ASSERT_FALSE(Window->GroupBox2->Enabled());
        ASSERT_TRUE(Window->Label10->Enabled());
        ExpectNear(Ink(Window->Label10), look.Disabled, look.Styled ? "styled, disabled" : "plain, disabled");
    }
    EXPECT_TRUE(TestSeams::SaveControlGrab(
        Window, std::string(LUMORA_SCREENSHOT_DIR) + "/designer-font-group-disabled.png"));
    qApp->setStyleSheet(QString());
}

}  // namespace
