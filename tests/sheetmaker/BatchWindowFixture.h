#pragma once
// The main window with folders of generated photos under its program folder, and drops delivered as
// the desktop delivers them.

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Messages.h"
#include "PhotoWindowFixture.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "Unit2.h"
#include "ViewGeometry.h"

namespace batch_test {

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
        const int side = view::ViewSideFor(Form1->ScrollBox1->ClientWidth(),
                                           Form1->ScrollBox1->ClientHeight(), false, 100);
        return photo_test::MakeJpeg(path, 3 * side / 2, 2 * side);
    }

    // A drop of Names at a point of the view area, or onto the save-folder box.
    void Drop(const std::vector<std::string>& Names) {
        ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, Names, TPoint(20, 20)));
    }
    void DropOnSaveFolder(const std::vector<std::string>& Names) {
        ASSERT_TRUE(DeliverFileDrop(Form1->Edit3, Names, TPoint(3, 3)));
    }

    std::string Status(int panel) { return Form1->StatusBar1->Panels()->Items(panel)->Text(); }

    std::vector<std::string> Batch() {
        std::vector<std::string> entries;
        for (int i = 0; i < Form1->BatchList->Count(); ++i) entries.push_back(Form1->BatchList->Strings(i));
        return entries;
    }

    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes()) texts.push_back(box.Text);
        return texts;
    }

    // The built-in 2 x 2 sheet, with PerPerson photos a person.
    void PhotosPerPerson(int PerPerson) { Form1->PaperInfo[0].photo_ct_per_person = PerPerson; }
};

}  // namespace batch_test
