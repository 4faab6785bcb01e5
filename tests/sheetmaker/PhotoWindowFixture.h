#pragma once
// The main window, offscreen, with scripted boxes and dialogs, and photos generated on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Forms.h"
#include "MainWindowForms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "SysUtils.h"
#include "TestSeams.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace photo_test {

// A folder of its own under the test temporary folder, apart from those of any other test process (two
// suites running at once would otherwise write each other's photos); gone when the process ends.
inline std::string TempFolder(const std::string& name) {
    struct ProcessFolder {
        std::string Path =
            std::string(::testing::TempDir()) + "lumora-photo-" + std::to_string(getpid()) + "/";
        ~ProcessFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    };
    static const ProcessFolder root;
    const std::string folder = root.Path + name + "/";
    ForceDirectories(folder);
    return folder;
}

inline std::unique_ptr<TBitmap> Decode(const std::string& path) {
    TJPEGImage jpeg;
    jpeg.LoadFromFile(path);
    auto bitmap = std::make_unique<TBitmap>();
    jpeg.AssignTo(bitmap.get());
    return bitmap;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A w x h JPEG: a horizontal red ramp, a vertical green ramp and blue 128.
inline std::string MakeJpeg(const std::string& path, int w, int h) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        unsigned char* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = 128;
            row[3 * x + 1] = static_cast<unsigned char>(y * 255 / (h > 1 ? h - 1 : 1));
            row[3 * x + 2] = static_cast<unsigned char>(x * 255 / (w > 1 ? w - 1 : 1));
        }
    }
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SaveToFile(path);
    return path;
}

// The program's forms, started and shown as the program starts them.
class MainWindowTest : public MainWindowForms {
  protected:
    void SetUp() override {
        MainWindowForms::SetUp();
        StartForms();
        Application->ProcessMessages();
        TestSeams::ClearMessageBoxes();
    }
};

// A grab of the main window under the build's screenshots folder.
inline void SaveGrab(const std::string& name) {
    EXPECT_TRUE(TestSeams::SaveControlGrab(Form1, std::string(LUMORA_SCREENSHOT_DIR) + "/" + name)) << name;
}

}  // namespace photo_test
