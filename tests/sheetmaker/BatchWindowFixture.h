#pragma once
// The main window with folders of generated photos under its program folder, and drops delivered as
// the desktop delivers them.

#include <functional>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Messages.h"
#include "PhotoWindowFixture.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "Unit2.h"
#include "ViewGeometry.h"
#include "Watchdog.h"

namespace batch_test {

using photo_test::Decode;
using photo_test::ReadBytes;

// Colours after a JPEG round trip.
inline bool Near(TColor a, TColor b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 24 || d < -24) return false;
    }
    return true;
}

class BatchWindowTest : public photo_test::MainWindowTest {
  protected:
    // A face cascade is present but no face library: a recognition fails at once with its box.
    void PrepareFolder() override { WriteFile("haarcascade_frontalface_default.xml", ""); }

    // Recognition on load is off unless a test asks for it; shell opens are recorded, never run.
    void SetUp() override {
        photo_test::MainWindowTest::SetUp();
        Form2->CheckBox4->SetChecked(false);
        TestSeams::RecordShellOpens(true);
    }

    // A folder under the program folder, ending in "/".
    std::string MakeFolder(const std::string& name) {
        const std::string folder = Folder() + name + "/";
        ForceDirectories(folder);
        return folder;
    }

    // Portraits with a long side of twice the view side, so that the centred frame maps back onto exactly
    // the largest slot and the composition asks nothing.
    std::string Photo(const std::string& path) {
        const int side = ViewSide();
        return photo_test::MakeJpeg(path, 3 * side / 2, 2 * side);
    }
    // The same size in one colour, so that a person can be told on a sheet.
    std::string Photo(const std::string& path, TColor colour) {
        const int side = ViewSide();
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(3 * side / 2, 2 * side);
        bitmap.Canvas()->Brush()->SetColor(colour);
        bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
        TJPEGImage jpeg;
        jpeg.Assign(&bitmap);
        jpeg.SaveToFile(path);
        return path;
    }
    int ViewSide() {
        return view::ViewSideFor(Form1->ScrollBox1->ClientWidth(), Form1->ScrollBox1->ClientHeight(), false,
                                 100);
    }

    // A drop of Names at a point of the view area, or onto the save-folder box.
    void Drop(const std::vector<std::string>& Names) {
        ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, Names, TPoint(20, 20)));
    }
    void DropOnSaveFolder(const std::vector<std::string>& Names) {
        ASSERT_TRUE(DeliverFileDrop(Form1->Edit3, Names, TPoint(3, 3)));
    }

    std::string Status(int panel) { return Form1->StatusBar1->Panels()->Items(panel)->Text(); }

    // "シート作成" clicked as the operator clicks it: a disabled button takes no click.
    void ClickMakeSheet() {
        testsupport::Watchdog watchdog(std::chrono::seconds(60), "a make-sheet press");
        TestSeams::MouseClick(Form1->BitBtn3, 10, 10);
    }

    // Act, when a step of the batch sets the rotation display back to 0 for photo Index (when it opens
    // the photo and when it starts composing it). The display is given another text after each time so
    // that the next one raises the change again.
    void WhenRotationShown(int Index, std::function<void()> Act) {
        Form1->Edit4->SetText("-");
        Form1->Edit4->OnChange = [Index, Act](TObject*) {
            if (Form1->Edit4->Text() != "0") return;
            if (Form1->State().BatchIndex == Index) Act();
            Form1->Edit4->SetText("-");
        };
    }

    // The colour inside slot i of a saved sheet, clear of marks and captions.
    TColor SlotColour(TBitmap* sheet, int i) {
        const LAYOUT_INFO& s = Form1->State().LayoutInfo[i];
        return sheet->Canvas()->Pixels(s.cx - s.width / 4, s.cy - s.height / 4);
    }

    std::vector<std::string> Batch() {
        std::vector<std::string> entries;
        for (int i = 0; i < Form1->State().BatchList->Count(); ++i)
            entries.push_back(Form1->State().BatchList->Strings(i));
        return entries;
    }

    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes()) texts.push_back(box.Text);
        return texts;
    }

    // The built-in 2 x 2 sheet, with PerPerson photos a person.
    void PhotosPerPerson(int PerPerson) { Arrange(Form1).PaperInfo[0].photo_ct_per_person = PerPerson; }
};

}  // namespace batch_test
