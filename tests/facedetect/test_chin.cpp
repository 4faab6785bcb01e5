// Chins found on the strip below a face's middle, as the recognition hands it over.
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/imgcodecs.hpp>

#include "support_library.h"

namespace {

const char kModel[] = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

class FaceLibChinTest : public FaceLibraryTest {
  protected:
    void SetUp() override {
        FaceLibraryTest::SetUp();
        if (!std::filesystem::exists(kModel)) GTEST_SKIP() << "libdlib-data is not installed";
    }

    // Rectangle 0 of the normal pass, as the recognition's first pass takes it.
    FaceRect FindFace(const std::string& photo, int minSize) {
        lib.setMinSize(minSize, minSize);
        EXPECT_EQ(0, lib.facedetect(photo.c_str(), 0, kFaceCascade, 0, 3));
        const std::vector<FaceRect> faces = lib.Rects();
        return faces.empty() ? FaceRect{0, 0, 0, 0} : faces[0];
    }

    // Writes the strip of the face's width and height whose top is the face's middle, as the recognition
    // does; returns the strip's top in the photo.
    int WriteStrip(const std::string& photo, const FaceRect& face, const std::string& out) {
        const cv::Mat picture = cv::imread(photo, cv::IMREAD_COLOR);
        const int fh = face.Height();
        const int y0 = fh / 2 + face.top;
        EXPECT_LE(y0 + fh, picture.rows);
        cv::imwrite(out, picture(cv::Rect(face.left, y0, face.Width(), fh)), {cv::IMWRITE_JPEG_QUALITY, 90});
        return y0;
    }

    int FindChin(const std::string& strip, int minSize, const char* chinFile = kChinFile) {
        lib.setMinSize(minSize, minSize);
        return lib.facedetect(strip.c_str(), 0, chinFile, 0, 3);
    }

    TempFolder temp;
};

// Point 8 predicted on the whole photo from the same face box.
dlib::point ChinOnWholePhoto(const std::string& photo, const FaceRect& face) {
    dlib::shape_predictor predictor;
    dlib::deserialize(kModel) >> predictor;
    const cv::Mat grey = cv::imread(photo, cv::IMREAD_GRAYSCALE);
    const dlib::cv_image<unsigned char> image(grey);
    return predictor(image, dlib::rectangle(face.left, face.top, face.right - 1, face.bottom - 1)).part(8);
}

TEST_F(FaceLibChinTest, ChinOnTheStripMatchesTheChinOnTheWholePhoto) {
    const struct {
        const char* photo;
        int minSize;  // the face size setting; the chin search gets an eighth of it
    } cases[] = {{"portrait-oval-office.jpg", 200}, {"astronaut.jpg", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        const std::string photo = FixtureFile(c.photo);
        const FaceRect face = FindFace(photo, c.minSize);
        const std::string strip = temp.File("lumora_temp.jpg");
        const int y0 = WriteStrip(photo, face, strip);

        ASSERT_EQ(0, FindChin(strip, c.minSize / 8));
        const std::vector<FaceRect> chins = lib.Rects();
        ASSERT_EQ(1u, chins.size());
        const FaceRect chin = chins[0];
        const dlib::point reference = ChinOnWholePhoto(photo, face);
        EXPECT_NEAR(face.left + chin.CentreX(), reference.x(), 3);
        EXPECT_NEAR(y0 + chin.CentreY(), reference.y(), 3);
        // The recognition keeps a chin only when its centre is not above the face bottom.
        EXPECT_GE(y0 + chin.CentreY(), face.bottom);
        EXPECT_EQ(face.Height() / 10, chin.Height());
        EXPECT_GT(chin.Width(), face.Width() / 5);
        EXPECT_LT(chin.Width(), face.Width());
    }
}

TEST_F(FaceLibChinTest, StripSmallerThanTheMinimumGivesNoChin) {
    const std::string photo = FixtureFile("portrait-oval-office.jpg");
    const FaceRect face = FindFace(photo, 200);
    const std::string strip = temp.File("strip.jpg");
    WriteStrip(photo, face, strip);
    EXPECT_EQ(-7, FindChin(strip, face.Width() + 1));
    EXPECT_EQ(0, lib.getRect(-1, -1));
    EXPECT_EQ(0, FindChin(strip, face.Width()));
}

TEST_F(FaceLibChinTest, RelativeModelPathIsTakenFromTheChinFileFolder) {
    const std::string photo = FixtureFile("portrait-oval-office.jpg");
    const std::string strip = temp.File("strip.jpg");
    WriteStrip(photo, FindFace(photo, 200), strip);
    std::filesystem::create_directory_symlink("/usr/share/dlib", temp.File("models"));
    std::ofstream(temp.File("ago.xml")) << "<?xml version=\"1.0\"?>\n<opencv_storage>\n"
                                           "<landmark_model>models/shape_predictor_68_face_landmarks.dat"
                                           "</landmark_model>\n</opencv_storage>\n";
    EXPECT_EQ(0, FindChin(strip, 25, temp.File("ago.xml").c_str()));
}

// Milliseconds taken by f.
template <typename F>
long Milliseconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

// The program loads and frees the library for every photo; the model must be loaded only once.
TEST_F(FaceLibChinTest, LibraryStaysLoadedAndKeepsTheModel) {
    const std::string photo = FixtureFile("portrait-oval-office.jpg");
    const std::string strip = temp.File("strip.jpg");
    WriteStrip(photo, FindFace(photo, 200), strip);
    const long first = Milliseconds([&] { EXPECT_EQ(0, FindChin(strip, 25)); });
    lib.Close();

    void* resident = dlopen(FaceLibrary::Path().c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(nullptr, resident);
    if (resident != nullptr) dlclose(resident);

    ASSERT_TRUE(lib.Open());
    const long later = Milliseconds([&] { EXPECT_EQ(0, FindChin(strip, 25)); });
    // The first call loads the model (a large file); later ones only search the strip. When the model was
    // loaded before this test (all tests in one process), both are quick.
    if (first >= 100) {
        EXPECT_LT(later * 4, first) << "first " << first << " ms, later " << later << " ms";
    } else {
        EXPECT_LT(later, 100);
    }
}

}  // namespace
