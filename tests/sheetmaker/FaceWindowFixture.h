#pragma once
// The main window over a program folder that holds the face-detection library and its data, as the build
// puts them beside the program; photos from the fixtures or generated, opened into the view.

#include <filesystem>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "PhotoWindowFixture.h"
#include "SysUtils.h"

namespace face_test {

// What recognition needs in the program folder.
inline const std::vector<std::string>& ProgramFiles() {
    static const std::vector<std::string> files{"libfacedetect.so", "haarcascade_frontalface_default.xml",
                                                "ago.xml", "お読み下さい.txt"};
    return files;
}

inline std::string Fixture(const std::string& name) { return std::string(LUMORA_FIXTURE_DIR) + "/" + name; }

inline std::string StatusText(int panel) { return Form1->StatusBar1->Panels()->Items(panel)->Text(); }

inline std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& r : TestSeams::MessageBoxes()) texts.push_back(r.Text);
    return texts;
}

// A copy of a JPEG scaled by Factor (nearest neighbour) and turned a quarter to the left Turns times.
inline std::string ScaledCopy(const std::string& source, const std::string& target, int factor,
                              int turns = 0) {
    TBitmap in;
    {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(source);
        jpeg.AssignTo(&in);
    }
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    const int w = in.Width() * factor;
    const int h = in.Height() * factor;
    const bool turned = turns % 2 == 1;
    out.SetSize(turned ? h : w, turned ? w : h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = in.ScanLine(y / factor);
        for (int x = 0; x < w; ++x) {
            // A quarter turn to the left: column x of the source becomes row w - 1 - x.
            const int tx = turned ? y : x;
            const int ty = turned ? w - 1 - x : y;
            unsigned char* p = out.ScanLine(ty) + 3 * tx;
            const unsigned char* s = row + 3 * (x / factor);
            p[0] = s[0];
            p[1] = s[1];
            p[2] = s[2];
        }
    }
    TJPEGImage jpeg;
    jpeg.Assign(&out);
    jpeg.SaveToFile(target);
    return target;
}

class FaceWindowTest : public photo_test::MainWindowTest {
  protected:
    // Links to the built files, so every test loads the same library file.
    void PrepareFolder() override {
        for (const std::string& name : ProgramFiles())
            std::filesystem::create_symlink(std::string(LUMORA_PROGRAM_DIR) + "/" + name, Folder() + name);
    }

    void Open(const std::string& path) {
        ASSERT_EQ(0, Form1->OpenPhoto(path, true)) << path;
        TestSeams::ClearMessageBoxes();
    }

    std::string LogText() const { return ReadFileBytes(Folder() + "自動認識エラーログ.txt"); }
};

}  // namespace face_test
