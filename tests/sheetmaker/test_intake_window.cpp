// Photos and folders dropped on the main window, the save-folder box, the skip rule, "スキップ" and "中断".

#include <fstream>

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "Unit2.h"

namespace {

class PhotoIntake : public batch_test::BatchWindowTest {
  protected:
    void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // a.jpg, b.jpg and c.jpg in a folder of their own.
    std::string ThreePhotos(const std::string& name) {
        const std::string folder = MakeFolder(name);
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) Photo(folder + n);
        return folder;
    }
    void MakeSheetFile(const std::string& folder, const std::string& name) {
        ForceDirectories(folder);
        WriteBytes(folder + name, "sheet");
    }
};

}  // namespace

TEST_F(PhotoIntake, FolderDropListsItsJpegFilesButNotItsSubfolders) {
    const std::string folder = MakeFolder("scan");
    Photo(folder + "x.jpg");
    Photo(folder + "y.JPG");
    WriteBytes(folder + "z.Jpeg", "not listed");
    WriteBytes(folder + "w.txt", "text");
    Photo(MakeFolder("scan/sub") + "inner.jpg");
    const std::string programFolder = Form1->State().PhotoFolder;

    Drop({Folder() + "scan"});
    EXPECT_EQ(Batch(), (std::vector<std::string>{folder + "x.jpg", folder + "y.JPG"}));
    EXPECT_EQ(Form1->State().SubfolderCount, 1);
    EXPECT_EQ(Form1->State().FileCount, 4);
    EXPECT_EQ(Form1->State().JpegCount, 2);
    EXPECT_EQ(Status(0), "サブフォルダ数 1  全ファイル数 4   JPEGファイル数 2");
    EXPECT_TRUE(Form1->State().BatchMode);
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "x.jpg");
    EXPECT_EQ(Form1->State().PhotoFolder, programFolder);  // a folder drop keeps the photo folder
    EXPECT_TRUE(Form1->BitBtn10->Visible());
    EXPECT_TRUE(Form1->CheckBox3->Visible());
    EXPECT_TRUE(Form1->CheckBox4->Visible());
    EXPECT_FALSE(Form1->CheckBox3->Checked());
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->State().Busy);

    // A folder named with its separator gets no doubled one.
    Drop({folder});
    EXPECT_EQ(Batch(), (std::vector<std::string>{folder + "x.jpg", folder + "y.JPG"}));
    photo_test::SaveGrab("lumora-folder-batch-first-photo.png");
}

TEST_F(PhotoIntake, DroppedNamesByTheirExtension) {
    const std::string folder = MakeFolder("names");
    const std::string upper = Photo(folder + "a.JPG");
    const std::string mixed = Photo(folder + "m.jPg");

    Drop({upper});
    EXPECT_EQ(Form1->State().PhotoPath, upper);
    EXPECT_EQ(Form1->State().PhotoFolder, folder);
    EXPECT_EQ(Status(0), "JPEGファイル 1");
    EXPECT_FALSE(Form1->State().BatchMode);
    EXPECT_FALSE(Form1->CheckBox4->Visible());
    EXPECT_TRUE(Form1->BitBtn3->Enabled());

    // Another letter case is scanned as a folder: nothing is found and the workspace is empty.
    Drop({mixed});
    EXPECT_EQ(Status(0), "サブフォルダ数 0  全ファイル数 0   JPEGファイル数 0");
    EXPECT_EQ(Form1->State().PhotoPath, "");
    EXPECT_FALSE(Form1->State().BatchMode);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_TRUE(BoxTexts().empty()) << (BoxTexts().empty() ? "" : BoxTexts()[0]);
}

TEST_F(PhotoIntake, LongDroppedPathsArriveWhole) {
    // Two folder names of 180 bytes each: the photo's path is far beyond 260 bytes.
    std::string name;
    for (int i = 0; i < 60; ++i) name += "写";
    const std::string folder = MakeFolder(name + "/" + name);
    const std::string photo = Photo(folder + "long.jpg");
    ASSERT_GT(photo.size(), 360u);
    Drop({photo});
    EXPECT_EQ(Form1->State().PhotoPath, photo);
    Drop({folder});
    EXPECT_EQ(Batch(), std::vector<std::string>{photo});
}

TEST_F(PhotoIntake, SeveralNamesDropped) {
    const std::string first = ThreePhotos("first");
    const std::string second = ThreePhotos("second");
    // Three photos: the last one opens.
    Drop({first + "a.jpg", first + "b.jpg", first + "c.jpg"});
    EXPECT_EQ(Form1->State().PhotoPath, first + "c.jpg");
    EXPECT_FALSE(Form1->State().BatchMode);
    // Two folders: only the first is scanned.
    Drop({Folder() + "second", Folder() + "first"});
    EXPECT_EQ(Batch(), (std::vector<std::string>{second + "a.jpg", second + "b.jpg", second + "c.jpg"}));
    EXPECT_EQ(Form1->State().PhotoPath, second + "a.jpg");
}

TEST_F(PhotoIntake, SaveFolderBoxTakesFoldersAndTheFolderOfAFile) {
    const std::string folder = ThreePhotos("out");
    WriteBytes(folder + "notes.txt", "x");

    DropOnSaveFolder({Folder() + "out"});
    EXPECT_EQ(Form1->Edit3->Text(), folder);
    EXPECT_EQ(Status(0), "");
    EXPECT_FALSE(Form1->State().BatchMode);

    Form1->Edit3->SetText("");
    DropOnSaveFolder({folder + "notes.txt"});
    EXPECT_EQ(Form1->Edit3->Text(), folder);

    // A photo dropped there opens as a photo; the box keeps its text.
    Form1->Edit3->SetText("/kept/");
    DropOnSaveFolder({folder + "b.jpg"});
    EXPECT_EQ(Form1->State().PhotoPath, folder + "b.jpg");
    EXPECT_EQ(Form1->Edit3->Text(), "/kept/");
}

TEST_F(PhotoIntake, DropsWhileBusyOnlySetTheSaveFolder) {
    const std::string folder = ThreePhotos("busy");
    Arrange(Form1).Busy = true;
    Drop({folder + "a.jpg"});
    Drop({Folder() + "busy"});
    EXPECT_EQ(Form1->State().PhotoPath, "");
    EXPECT_EQ(Form1->State().BatchList->Count(), 0);
    EXPECT_EQ(Status(0), "");
    EXPECT_TRUE(Form1->State().Busy);

    DropOnSaveFolder({Folder() + "busy"});
    EXPECT_EQ(Form1->Edit3->Text(), folder);
    EXPECT_TRUE(Form1->State().Busy);
}

TEST_F(PhotoIntake, PhotosWithTheirSheetArePassedOver) {
    const std::string folder = ThreePhotos("done");
    Form2->CheckBox8->SetChecked(true);
    // No save folder: the sheets lie in the photo folder's "写真シート/" (the program folder here).
    const std::string sheets = Form1->State().PhotoFolder + "写真シート/";
    MakeSheetFile(sheets, "a.jpg");
    Drop({Folder() + "done"});
    EXPECT_EQ(Form1->State().BatchIndex, 1);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "b.jpg");

    // With a save folder the sheets are looked for there.
    const std::string out = MakeFolder("out");
    MakeSheetFile(out, "a.jpg");
    MakeSheetFile(out, "b.jpg");
    Form1->Edit3->SetText(out);
    Drop({Folder() + "done"});
    EXPECT_EQ(Form1->State().BatchIndex, 2);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "c.jpg");

    // Several persons on a sheet: sheets bear no photo's name, nothing is passed over.
    PhotosPerPerson(1);
    Drop({Folder() + "done"});
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "a.jpg");
    EXPECT_TRUE(BoxTexts().empty()) << (BoxTexts().empty() ? "" : BoxTexts()[0]);
}

TEST_F(PhotoIntake, FolderWhosePhotosAllHaveSheetsStartsNoBatch) {
    ThreePhotos("all");
    Form2->CheckBox8->SetChecked(true);
    const std::string out = MakeFolder("out");
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) MakeSheetFile(out, n);
    Form1->Edit3->SetText(out);

    Drop({Folder() + "all"});
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    const MessageBoxRecord& box = TestSeams::MessageBoxes()[0];
    EXPECT_EQ(box.Text,
              "このフォルダ内の画像は全て処理済みです。\n"
              "上書きする場合には[設定]画面の「同名のファイルは上書きしない」のチェックを外して下さい。");
    EXPECT_EQ(box.Caption, "Pelmora");
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_FALSE(Form1->State().BatchMode);
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().PhotoPath, "");
    EXPECT_FALSE(Form1->BitBtn10->Visible());
    EXPECT_EQ(Status(0), "サブフォルダ数 0  全ファイル数 3   JPEGファイル数 3");
}

TEST_F(PhotoIntake, BatchOfOnePhotoShowsNoBatchControls) {
    const std::string folder = MakeFolder("one");
    Photo(folder + "only.jpg");
    Drop({Folder() + "one"});
    EXPECT_TRUE(Form1->State().BatchMode);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "only.jpg");
    EXPECT_FALSE(Form1->BitBtn10->Visible());
    EXPECT_FALSE(Form1->CheckBox3->Visible());
}

TEST_F(PhotoIntake, SkipWalksThroughTheListAndStopsAtItsEnd) {
    const std::string folder = ThreePhotos("skip");
    Drop({Folder() + "skip"});
    Arrange(Form1).SlotCursor = 2;
    Arrange(Form1).RotationTenths = 50;
    Form1->Edit4->SetText("5");

    Form1->BitBtn10->Click();
    EXPECT_EQ(Form1->State().BatchIndex, 1);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "b.jpg");
    EXPECT_EQ(Form1->State().RotationTenths, 0);
    EXPECT_EQ(Form1->Edit4->Text(), "0");
    EXPECT_EQ(Form1->State().SlotCursor, 2);  // nothing was composed
    EXPECT_FALSE(Form1->State().Busy);

    // "選択範囲/回転を保持する" keeps the rotation for the next photo.
    Form1->CheckBox4->SetChecked(true);
    Arrange(Form1).RotationTenths = 50;
    Form1->BitBtn10->Click();
    EXPECT_EQ(Form1->State().PhotoPath, folder + "c.jpg");
    EXPECT_EQ(Form1->State().RotationTenths, 50);
    EXPECT_TRUE(Form1->BitBtn3->Enabled());

    Form1->BitBtn10->Click();
    EXPECT_EQ(Form1->State().BatchIndex, 3);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->BitBtn10->Visible());
    EXPECT_TRUE(Form1->State().BatchMode);
}

TEST_F(PhotoIntake, SkipPassesOverSheetedAndUnreadablePhotos) {
    const std::string folder = ThreePhotos("skiprule");
    Photo(folder + "d.jpg");
    WriteBytes(folder + "b.jpg", "damaged");
    Form2->CheckBox8->SetChecked(true);
    Drop({Folder() + "skiprule"});
    ASSERT_EQ(Form1->State().PhotoPath, folder + "a.jpg");
    MakeSheetFile(Form1->State().PhotoFolder + "写真シート/", "c.jpg");

    // b cannot be decoded and c has its sheet: d comes next.
    Form1->BitBtn10->Click();
    EXPECT_EQ(Form1->State().BatchIndex, 3);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "d.jpg");
    EXPECT_TRUE(BoxTexts().empty()) << (BoxTexts().empty() ? "" : BoxTexts()[0]);
}

TEST_F(PhotoIntake, SkipWhileBusyOrWithoutBatchDoesNothing) {
    const std::string folder = ThreePhotos("idle");
    Drop({folder + "a.jpg"});
    Form1->BitBtn10->Click();
    EXPECT_EQ(Form1->State().PhotoPath, folder + "a.jpg");
    EXPECT_TRUE(Form1->BitBtn3->Enabled());

    Drop({Folder() + "idle"});
    Arrange(Form1).Busy = true;
    Form1->BitBtn10->Click();
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "a.jpg");
    EXPECT_TRUE(Form1->State().Busy);
}

TEST_F(PhotoIntake, AbortOnlyRaisesTheRequest) {
    Form1->BitBtn11->Click();
    EXPECT_TRUE(Form1->State().AbortRequested);
    EXPECT_FALSE(Form1->State().Busy);
}
