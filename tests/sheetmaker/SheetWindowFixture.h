#pragma once
// The main window offscreen, with a photo folder of its own and crops cut from the fixture photos, for
// tests of the composed sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "PhotoWindowFixture.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSeams.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace sheet_test {

using photo_test::Decode;
using photo_test::ReadBytes;

// The five density bytes a sheet at 300 dpi carries at file offsets 13 to 17.
inline std::string DensityBytes(const std::string& path) { return ReadBytes(path).substr(13, 5); }

// Pixels of a rectangle, row after row, as bytes to compare.
inline std::string Region(TBitmap* b, int x, int y, int w, int h) {
    std::string out;
    for (int r = y; r < y + h; ++r)
        out.append(reinterpret_cast<const char*>(b->ScanLine(r)) + 3 * x, static_cast<size_t>(3 * w));
    return out;
}

inline bool AllWhite(const std::string& region) {
    return region.find_first_not_of('\xFF') == std::string::npos;
}

inline TColor PixelAt(TBitmap* b, int x, int y) { return b->Canvas()->Pixels(x, y); }

class SheetWindow : public photo_test::MainWindowTest {
  protected:
    void SetUp() override {
        photo_test::MainWindowTest::SetUp();
        photos_ = photo_test::TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(photos_);
        ForceDirectories(photos_);
        Arrange(Form1).PhotoFolder = photos_;
        portrait_ = Decode(std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg");
        astronaut_ = Decode(std::string(LUMORA_FIXTURE_DIR) + "/astronaut.jpg");
    }

    void TearDown() override {
        photo_test::MainWindowTest::TearDown();
        std::filesystem::remove_all(photos_);
    }

    // A copy of a fixture photo in the photo folder, as the photo in the workspace.
    std::string UsePhoto(const std::string& name, const char* fixture = "portrait-oval-office.jpg") {
        const std::string path = photos_ + name;
        std::filesystem::copy_file(std::string(LUMORA_FIXTURE_DIR) + "/" + fixture, path,
                                   std::filesystem::copy_options::overwrite_existing);
        Arrange(Form1).PhotoPath = path;
        return path;
    }

    // The crop of the make-sheet step: part of a picture at its own size.
    void SetCrop(TBitmap* source, int x, int y, int w, int h) {
        TBitmap* crop = Arrange(Form1).PhotoBitmap.get();
        crop->SetPixelFormat(pf24bit);
        crop->SetSize(w, h);
        crop->Canvas()->CopyRect(Rect(0, 0, w, h), source->Canvas(), Rect(x, y, x + w, y + h));
    }
    // The portrait's crop in the built-in slot's proportions (378 : 496), 866 x 1137.
    void SetPortraitCrop() { SetCrop(portrait_.get(), 22, 0, 866, 1137); }

    // A layout of `count` slots of w x h on a paper, in rows of `perRow`, 10 pixels apart.
    void SetGridLayout(int paperW, int paperH, int count, int perPerson, int w, int h, int perRow) {
        PAPAER_INFO& p = Arrange(Form1).PaperInfo[0];
        p.width = paperW;
        p.height = paperH;
        p.photo_ct = count;
        p.photo_ct_per_person = perPerson;
        for (int i = 0; i < count; ++i) {
            LAYOUT_INFO& s = Arrange(Form1).LayoutInfo[i];
            s = LAYOUT_INFO();
            s.width = w;
            s.height = h;
            s.widthIn = w - 10;
            s.heightIn = h - 10;
            s.cx = 10 + w / 2 + (i % perRow) * (w + 10);
            s.cy = 10 + h / 2 + (i / perRow) * (h + 10);
        }
        Form1->ComputeSlotLimits();
    }

    void MarksOff() {
        Form2->CheckBox1->SetChecked(false);
        Form2->CheckBox2->SetChecked(false);
        Form2->CheckBox5->SetChecked(false);
    }

    // The rectangle slot i covers on the sheet.
    std::string SlotRegion(int i) {
        const LAYOUT_INFO& s = Form1->State().LayoutInfo[i];
        return Region(Form1->State().SheetBitmap.get(), s.cx - s.width / 2, s.cy - s.height / 2, s.width,
                      s.height);
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& r : TestSeams::MessageBoxes()) texts.push_back(r.Text);
        return texts;
    }

    std::string photos_;
    std::unique_ptr<TBitmap> portrait_;
    std::unique_ptr<TBitmap> astronaut_;
};

inline void KeepOutput(const std::string& file, const std::string& name) {
    std::filesystem::copy_file(file, std::string(LUMORA_SCREENSHOT_DIR) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace sheet_test
