// Sheets and trimmed copies that must not or cannot be written: never over the photo they were made
// from, never over a numbered sheet another window wrote meanwhile, a partial last sheet kept until it can
// be saved once, a trimmed copy that fails its step, and a disk that fills up under a batch.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "CoreSeams.h"
#include "Unit2.h"
#include "Watchdog.h"

namespace {

namespace fs = std::filesystem;
using batch_test::Decode;
using batch_test::Near;
using batch_test::ReadBytes;

// One colour a person, so that each can be counted on a sheet.
const TColor kPersons[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};

// A written sheet kept under the build's screenshots folder, to be looked at.
void Keep(const std::string& file, const std::string& name) {
    fs::copy_file(file, std::string(LUMORA_SCREENSHOT_DIR) + "/" + name,
                  fs::copy_options::overwrite_existing);
}

// Files whose names start with the encoder's temporary prefix, left in a folder.
int TemporaryFiles(const std::string& folder) {
    int n = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".lumora-", 0) == 0) ++n;
    return n;
}

class SheetSaving : public batch_test::BatchWindowTest {
  protected:
    void TearDown() override {
        SetCurrentDir(Folder());
        batch_test::BatchWindowTest::TearDown();
    }

    void Press() { ClickMakeSheet(); }

    int Count(const std::string& text) {
        const std::vector<std::string> texts = BoxTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    // Six slots of the built-in slot's size, three to a row.
    void SixSlots(int perPerson) {
        PAPAER_INFO& paper = Arrange(Form1).PaperInfo[0];
        const LAYOUT_INFO slot = Form1->State().LayoutInfo[0];
        paper.photo_ct = 6;
        paper.photo_ct_per_person = perPerson;
        paper.width = 10 + 3 * (slot.width + 10);
        paper.height = 10 + 2 * (slot.height + 10);
        for (int i = 0; i < 6; ++i) {
            LAYOUT_INFO& s = Arrange(Form1).LayoutInfo[i];
            s = slot;
            s.cx = 10 + slot.width / 2 + (i % 3) * (slot.width + 10);
            s.cy = 10 + slot.height / 2 + (i / 3) * (slot.height + 10);
        }
        Form1->ComputeSlotLimits();
    }

    std::string Refusal(const std::string& path) {
        return "シートの保存先が元の写真と同じファイルです。\n別の保存先フォルダを指定して下さい。\n" + path;
    }
};

}  // namespace

TEST_F(SheetSaving, ASheetNeverReplacesThePhotoItWasMadeFrom) {
    // The relative rows lie under the program folder, wherever the current folder stands.
    Form2->CheckBox10->SetChecked(false);
    const std::string photos = MakeFolder("photos");
    MakeFolder("photos/sub");
    const std::string photo = Photo(photos + "a.jpg");
    const std::string original = ReadBytes(photo);
    ASSERT_EQ(symlink(photos.c_str(), (Folder() + "link").c_str()), 0);

    const struct {
        const char* why;
        std::string saveFolder, dropped, currentFolder, target;
    } cases[] = {
        {"the photo's own folder", photos, photo, "", photos + "a.jpg"},
        {"spelled with /./", photos + "./", photo, "", photos + "./a.jpg"},
        {"spelled with /../", photos + "sub/../", photo, "", photos + "sub/../a.jpg"},
        {"relative to the program folder", "photos/", photo, photos + "sub/", photos + "a.jpg"},
        {"relative, spelled with /./", "photos/./", photo, photos, photos + "./a.jpg"},
        {"a link to the folder", Folder() + "link/", photo, "", Folder() + "link/a.jpg"},
        {"the photo dropped through a link", photos, Folder() + "link/a.jpg", "", photos + "a.jpg"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestSeams::ClearMessageBoxes();
        Form1->Edit3->SetText(c.saveFolder);
        Drop({c.dropped});
        ASSERT_EQ(Form1->State().PhotoPath, c.dropped);
        if (!c.currentFolder.empty()) {
            ASSERT_TRUE(SetCurrentDir(c.currentFolder));
        }
        Press();
        EXPECT_EQ(ReadBytes(photo), original);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Refusal(c.target)});
        // The composed sheet and the cursor stay for another press into another folder.
        EXPECT_EQ(Form1->State().SheetBitmap->Width(), 1051);
        EXPECT_EQ(Form1->State().SlotCursor, 0);
        EXPECT_TRUE(Form1->BitBtn3->Enabled());
        EXPECT_FALSE(Form1->State().Busy);

        const std::string out = MakeFolder("out" + std::to_string(row++));
        Form1->Edit3->SetText(out);
        Press();
        EXPECT_TRUE(FileExists(out + "a.jpg"));
        EXPECT_EQ(BoxTexts().back(), "保存しました。");
        EXPECT_EQ(ReadBytes(photo), original);
        if (row == 1) Keep(out + "a.jpg", "lumora-sheet-saved-elsewhere-not-over-its-photo.jpg");
    }

    // Nor is the photo taken for its own sheet when sheets are not to be overwritten.
    Form2->CheckBox8->SetChecked(true);
    Form1->Edit3->SetText(photos);
    TestSeams::ClearMessageBoxes();
    Drop({Folder() + "photos"});
    EXPECT_EQ(Form1->State().PhotoPath, photo);
    EXPECT_TRUE(BoxTexts().empty());
}

// A second window saving into the same folder takes the free number after this one found it free: its
// sheet stays as it was, and this one goes under the next number, with its density, and nothing else.
TEST_F(SheetSaving, ANumberedSheetNeverReplacesOneWrittenMeanwhile) {
    Form2->CheckBox10->SetChecked(false);
    PhotosPerPerson(2);
    const std::string batch = MakeFolder("batch");
    for (int i = 0; i < 2; ++i) Photo(batch + "p" + std::to_string(i) + ".jpg", kPersons[i]);
    const std::string out = MakeFolder("out");
    Form1->Edit3->SetText(out);
    Drop({Folder() + "batch"});
    const std::string theirs = "the other window's sheet";
    std::vector<std::string> named;
    CoreSeams::SetBeforeNaming([&](const std::string& name) {
        named.push_back(name);
        if (named.size() == 1) std::ofstream(name, std::ios::binary) << theirs;
    });
    Press();
    Press();
    CoreSeams::SetBeforeNaming(nullptr);

    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front(), out + "Index_0000.jpg");
    EXPECT_TRUE(ReadBytes(out + "Index_0000.jpg") == theirs) << "the other sheet was replaced";
    const std::string ours = out + "Index_0001.jpg";
    ASSERT_TRUE(FileExists(ours));
    EXPECT_EQ(Status(0), "保存しました。:" + ours);
    EXPECT_EQ(ReadBytes(ours).substr(13, 5), std::string("\x01\x01\x2C\x01\x2C", 5));
    const auto sheet = Decode(ours);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(SlotColour(sheet.get(), i), kPersons[i / 2])) << "slot " << i;
    EXPECT_FALSE(FileExists(out + "Index_0002.jpg"));
    EXPECT_EQ(TemporaryFiles(out), 0);
}

// A want of memory while a file is encoded or written is told as such, not as a failed write; the file is
// not written, and nothing of it is left.
TEST_F(SheetSaving, AWantOfMemoryWhileWritingIsToldAsSuch) {
    const struct {
        const char* what;
        bool trimmed;
        int perPerson, presses;
    } cases[] = {{"trimmed copy", true, 1, 1},
                 {"sheet named after the photo", false, 1, 1},
                 {"numbered sheet", false, 2, 2}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form2->CheckBox10->SetChecked(c.trimmed);
        PhotosPerPerson(c.perPerson);
        const std::string batch = MakeFolder("batch" + std::to_string(row));
        for (int i = 0; i < c.presses; ++i) Photo(batch + "p" + std::to_string(i) + ".jpg", kPersons[i]);
        const std::string out = MakeFolder("out" + std::to_string(row++));
        Form1->Edit3->SetText(out);
        Drop({batch});
        TestSeams::ClearMessageBoxes();
        CoreSeams::SetBeforeNaming([](const std::string&) { throw std::bad_alloc(); });
        for (int i = 0; i < c.presses; ++i) Press();
        CoreSeams::SetBeforeNaming(nullptr);
        EXPECT_GE(Count("作業用のメモリが足りません。メモリを増設して下さい。"), 1);
        for (const std::string& text : BoxTexts())
            EXPECT_EQ(text.find("保存に失敗"), std::string::npos) << text;
        EXPECT_EQ(TemporaryFiles(out), 0);
    }
}

TEST_F(SheetSaving, APartialLastSheetThatFailsIsSavedOnceLater) {
    Form2->CheckBox10->SetChecked(false);  // a trimmed copy would fail first, in the same folder
    const struct {
        int perPerson, photos;
        bool automatic;
    } cases[] = {{1, 4, false}, {2, 2, false}, {4, 1, false}, {1, 4, true}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("photos per person " + std::to_string(c.perPerson) + (c.automatic ? ", automatic" : ""));
        TestSeams::ClearMessageBoxes();
        Form2->CheckBox4->SetChecked(c.automatic);  // the automatic loop runs with recognition on loading
        SixSlots(c.perPerson);
        const std::string name = "batch" + std::to_string(row);
        const std::string folder = MakeFolder(name);
        for (int i = 0; i < c.photos; ++i) Photo(folder + "p" + std::to_string(i) + ".jpg", kPersons[i]);
        const std::string out = Folder() + "out" + std::to_string(row++) + "/";
        Form1->Edit3->SetText(out);
        Drop({Folder() + name});
        ASSERT_EQ(Form1->State().PhotoPath, folder + "p0.jpg");

        // The save folder cannot be made when the last person is composed: a file stands in its place.
        const auto breakFolder = [&] {
            fs::remove_all(ExcludeTrailingPathDelimiter(out));
            std::ofstream(ExcludeTrailingPathDelimiter(out)) << "in the way";
        };
        if (c.automatic) {
            Form1->CheckBox3->SetChecked(true);
            WhenRotationShown(c.photos - 1, breakFolder);
            Press();
            Form1->Edit4->OnChange = nullptr;
        } else {
            for (int i = 0; i + 1 < c.photos; ++i) Press();
            breakFolder();
            Press();
        }
        EXPECT_EQ(Count("保存先フォルダを作成出来ません。\n" + ExcludeTrailingPathDelimiter(out)), 1);
        EXPECT_EQ(Count("保存しました。"), 0);
        EXPECT_EQ(Form1->State().SlotCursor, 4);
        EXPECT_TRUE(Form1->BitBtn3->Enabled());
        EXPECT_FALSE(Form1->State().Busy);

        // The folder can be made again: the next press saves that sheet, composing nothing again.
        fs::remove(ExcludeTrailingPathDelimiter(out));
        Press();
        const std::string sheetPath = out + "Index_0000.jpg";
        ASSERT_TRUE(FileExists(sheetPath));
        EXPECT_FALSE(FileExists(out + "Index_0001.jpg"));
        EXPECT_EQ(Count("保存しました。"), 1);
        EXPECT_EQ(Status(0), "保存しました。:" + sheetPath);
        EXPECT_EQ(Form1->State().SlotCursor, 0);
        EXPECT_FALSE(Form1->BitBtn3->Enabled());
        const auto sheet = Decode(sheetPath);
        for (int i = 0; i < 6; ++i) {
            const TColor expected = i < 4 ? kPersons[i / c.perPerson] : clWhite;
            EXPECT_TRUE(Near(SlotColour(sheet.get(), i), expected))
                << "slot " << i << ": " << std::hex << SlotColour(sheet.get(), i);
        }
        if (row == 1) Keep(sheetPath, "lumora-partial-sheet-saved-later.jpg");
    }
}

TEST_F(SheetSaving, ATrimmedCopyThatCannotBeWrittenFailsItsStep) {
    const std::string photos = MakeFolder("photos");
    const std::string inTrimmed = MakeFolder("copies/トリミング画像");
    const struct {
        const char* why;
        std::string photo, saveFolder;
        std::string box;
        std::function<void()> mend;
    } cases[] = {
        {"a file where its folder should be", Photo(photos + "a.jpg"), Folder() + "out/",
         "トリミング画像の保存に失敗しました。\n" + Folder() + "out/トリミング画像/a.jpg",
         [&] { fs::remove(Folder() + "out/トリミング画像"); }},
        {"the copy would replace the photo", Photo(inTrimmed + "b.jpg"), Folder() + "copies/",
         "トリミング画像の保存先が元の写真と同じファイルです。\n別の保存先フォルダを指定して下さい。\n" +
             inTrimmed + "b.jpg",
         [&] { Form1->Edit3->SetText(Folder() + "out/"); }},
    };
    MakeFolder("out");
    std::ofstream(Folder() + "out/トリミング画像") << "in the way";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestSeams::ClearMessageBoxes();
        const std::string original = ReadBytes(c.photo);
        Form1->Edit3->SetText(c.saveFolder);
        Drop({c.photo});
        Press();
        // Reported as a failed sheet is: the box, no sheet, no success, the step to be done again.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_FALSE(FileExists(c.saveFolder + ExtractFileName(c.photo)));
        EXPECT_EQ(ReadBytes(c.photo), original);
        EXPECT_TRUE(Form1->BitBtn3->Enabled());

        c.mend();
        Press();
        EXPECT_EQ(BoxTexts().back(), "保存しました。");
        EXPECT_TRUE(FileExists(Form1->Edit3->Text() + ExtractFileName(c.photo)));
        EXPECT_TRUE(FileExists(Form1->Edit3->Text() + "トリミング画像/" + ExtractFileName(c.photo)));
    }

    // In an automatic batch the loop stops at the failed copy, before the next photo.
    const std::string batch = MakeFolder("batch");
    for (int i = 0; i < 3; ++i) Photo(batch + "p" + std::to_string(i) + ".jpg");
    fs::remove_all(Folder() + "out/トリミング画像");
    std::ofstream(Folder() + "out/トリミング画像") << "in the way again";
    Form1->Edit3->SetText(Folder() + "out/");
    PhotosPerPerson(1);
    Drop({Folder() + "batch"});
    Form1->CheckBox3->SetChecked(true);
    Form2->CheckBox4->SetChecked(true);
    Form2->CheckBox9->SetChecked(true);
    TestSeams::ClearMessageBoxes();
    Press();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"トリミング画像の保存に失敗しました。\n" + Folder() +
                                                   "out/トリミング画像/p0.jpg"});
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
}

TEST_F(SheetSaving, ASaveFolderThatVanishesMidBatchIsMadeAgain) {
    const std::string batch = MakeFolder("batch");
    for (int i = 0; i < 6; ++i) Photo(batch + "p" + std::to_string(i) + ".jpg", kPersons[i]);
    PhotosPerPerson(1);
    const std::string out = MakeFolder("out");
    Form1->Edit3->SetText(out);
    Drop({Folder() + "batch"});
    Form1->CheckBox3->SetChecked(true);
    Form2->CheckBox4->SetChecked(true);
    Form2->CheckBox9->SetChecked(true);
    // The folder goes, with the trimmed copies in it and the current folder inside, as photo 2 opens.
    WhenRotationShown(2, [&] { fs::remove_all(out); });
    TestSeams::ClearMessageBoxes();
    Press();
    Form1->Edit4->OnChange = nullptr;

    EXPECT_EQ(Count("保存しました。"), 1);
    EXPECT_EQ(BoxTexts().back(), "保存しました。");
    ASSERT_TRUE(FileExists(out + "Index_0000.jpg"));
    ASSERT_TRUE(FileExists(out + "Index_0001.jpg"));
    // Copies from photo 2 on are in the folder made again; the first two went with the old one.
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(FileExists(out + "トリミング画像/p" + std::to_string(i) + ".jpg")) << i;
    const auto full = Decode(out + "Index_0000.jpg");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(SlotColour(full.get(), i), kPersons[i])) << "slot " << i;
}

// The save folder fills up in the middle of an automatic batch: the disk is a small file system of its
// own, or the process may write no file beyond a size.
TEST_F(SheetSaving, AFullDiskLosesNothingAndSaysSo) {
    enum class Disk { SizeLimit, SmallFileSystem };
    for (const Disk disk : {Disk::SizeLimit, Disk::SmallFileSystem}) {
        const bool limit = disk == Disk::SizeLimit;
        SCOPED_TRACE(limit ? "file-size limit" : "small file system");
        const std::string out = MakeFolder(limit ? "limited" : "small");
        const std::string log = out + "自動認識エラーログ.txt";
        if (!limit && mount("lumora-test", out.c_str(), "tmpfs", 0, "size=256k") != 0) {
            std::printf("small file system skipped: mounting a tmpfs needs root\n");
            continue;
        }
        struct Unmount {
            std::string at;
            ~Unmount() {
                if (!at.empty()) umount2(at.c_str(), MNT_DETACH);
            }
        } unmount{limit ? "" : out};

        TestSeams::ClearMessageBoxes();
        Form2->CheckBox10->SetChecked(false);  // the sheets are what fills the disk here
        const std::string batch = MakeFolder(limit ? "batch-limited" : "batch-small");
        for (int i = 0; i < 6; ++i) Photo(batch + "p" + std::to_string(i) + ".jpg", kPersons[i]);
        PhotosPerPerson(1);
        Form1->Edit3->SetText(out);
        // The log ends 20 bytes before a 4 KiB page: the separator line finds room for only part of itself.
        const std::string earlier(4096 - 20 - 1, 'x');
        std::ofstream(log, std::ios::binary) << earlier << "\n";
        Drop({Folder() + (limit ? "batch-limited" : "batch-small")});
        Form1->CheckBox3->SetChecked(true);
        Form2->CheckBox4->SetChecked(true);
        Form2->CheckBox9->SetChecked(true);

        // Full from the start of the press: no file may grow past 4 KiB, or the small disk is filled.
        struct rlimit before;
        getrlimit(RLIMIT_FSIZE, &before);
        const auto fill = [&] {
            if (limit) {
                struct rlimit rl = before;
                rl.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &rl);
            } else {
                std::ofstream filler(out + "filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), block.size())) {
                }
            }
        };
        const auto makeRoom = [&] {
            if (limit)
                setrlimit(RLIMIT_FSIZE, &before);
            else
                fs::remove(out + "filler");
        };
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        TestSeams::ClearMessageBoxes();
        fill();
        Press();
        makeRoom();
        signal(SIGXFSZ, oldHandler);

        // The separator could not be added whole: the log is as it was, and the operator was told.
        EXPECT_EQ(ReadBytes(log), earlier + "\n");
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], "エラーログの書き込みに失敗しました。\n" + log);
        EXPECT_EQ(Count("保存に失敗しました。"), 1);
        EXPECT_EQ(Count("保存しました。"), 0);
        EXPECT_EQ(TemporaryFiles(out), 0);
        EXPECT_EQ(TemporaryFiles(out + "トリミング画像/"), 0);
        EXPECT_TRUE(Form1->BitBtn3->Enabled());
        EXPECT_FALSE(Form1->State().Busy);
        // The file-size limit holds for the recognition image too: every photo after the first, recognised
        // under it, was a failed recognition named in its box and passed over, never composed.
        const int composed = limit ? 1 : 6;
        EXPECT_EQ(Count("一時保存ファイルの保存に失敗しました。\n" + Folder() + "lumora_temp.jpg"),
                  6 - composed);

        // Room again: the same press goes on from the photo it stopped at, and nothing is doubled.
        TestSeams::ClearMessageBoxes();
        Press();
        EXPECT_EQ(Count("保存しました。"), 1) << (BoxTexts().empty() ? "" : BoxTexts()[0]);
        const int sheets = (composed + 3) / 4;
        for (int n = 0; n < sheets; ++n) ASSERT_TRUE(FileExists(out + Format("Index_%04d.jpg", n))) << n;
        EXPECT_FALSE(FileExists(out + Format("Index_%04d.jpg", sheets)));
        for (int n = 0; n < sheets; ++n) {
            const auto sheet = Decode(out + Format("Index_%04d.jpg", n));
            for (int i = 0; i < 4; ++i) {
                const int person = 4 * n + i;
                const TColor expected = person < composed ? kPersons[person] : clWhite;
                EXPECT_TRUE(Near(SlotColour(sheet.get(), i), expected)) << "sheet " << n << ", slot " << i;
            }
        }
        Keep(out + Format("Index_%04d.jpg", sheets - 1), limit ? "lumora-partial-sheet-after-size-limit.jpg"
                                                               : "lumora-partial-sheet-after-full-disk.jpg");
        const std::string text = ReadBytes(log);
        ASSERT_EQ(text.rfind(earlier + "\n" + std::string(32, '-') + "( ", 0), 0u)
            << text.substr(earlier.size());
        EXPECT_EQ(text.back(), '\n');
    }
}
