// Loads libfacedetect the way Lumora does: by full path from the program folder, three exports by name.
#ifndef LUMORA_TESTS_FACEDETECT_SUPPORT_LIBRARY_H
#define LUMORA_TESTS_FACEDETECT_SUPPORT_LIBRARY_H

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct FaceRect {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int CentreX() const { return (right - left) / 2 + left; }
    int CentreY() const { return (bottom - top) / 2 + top; }
};

class FaceLibrary {
  public:
    using SetMinSizeFn = void (*)(int, int);
    using FacedetectFn = int (*)(const char*, unsigned char, const char*, int, int);
    using GetRectFn = int (*)(int, int);

    static std::string Path();
    bool Open();  // false when the library or one of its exports is missing
    void Close();
    ~FaceLibrary() { Close(); }

    SetMinSizeFn setMinSize = nullptr;
    FacedetectFn facedetect = nullptr;
    GetRectFn getRect = nullptr;

    // The rectangles of the last facedetect call, read back through getRect.
    std::vector<FaceRect> Rects() const;

  private:
    void* handle_ = nullptr;
};

std::string ProgramFile(const std::string& name);
std::string FixtureFile(const std::string& name);
extern const char kFaceCascade[];  // program folder + face cascade
extern const char kChinFile[];     // program folder + ago.xml

// A fresh folder under the system temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Opens the library for every test.
class FaceLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(lib.Open()) << FaceLibrary::Path(); }
    FaceLibrary lib;
};

#endif
