// Chins found on the strip below a face's middle, as the recognition hands it over.
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_processing/shape_predictor.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/imgcodecs.hpp>

#include "chin_box.h"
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

using facedetect_lib::LandmarkBox;
using facedetect_lib::LandmarkBoxFromHaar;

dlib::rectangle ToDlib(const LandmarkBox& box) { return {box.left, box.top, box.right, box.bottom}; }

// Point 8 predicted on the whole photo from a face box.
dlib::point ChinOnWholePhoto(const cv::Mat& grey, const dlib::rectangle& face) {
    static dlib::shape_predictor predictor;
    if (predictor.num_parts() == 0) dlib::deserialize(kModel) >> predictor;
    return predictor(dlib::cv_image<unsigned char>(grey), face).part(8);
}

// The box dlib's own face detector draws on the face the cascade found: of its detections, the one that
// overlaps the cascade's box most (the astronaut's suit holds a false face).
dlib::rectangle DetectorBox(const cv::Mat& grey, const FaceRect& face) {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    const dlib::rectangle haar(face.left, face.top, face.right - 1, face.bottom - 1);
    dlib::rectangle best;
    for (const dlib::rectangle& r : detector(dlib::cv_image<unsigned char>(grey)))
        if (r.intersect(haar).area() > best.intersect(haar).area()) best = r;
    return best;
}

const struct ChinCase {
    const char* photo;
    int minSize;  // the face size setting; the chin search gets an eighth of it
} kChinCases[] = {{"portrait-oval-office.jpg", 200}, {"astronaut.jpg", 50}};

// The landmark model was trained on the detector's boxes, which sit lower and tighter than the cascade's.
TEST_F(FaceLibChinTest, MappedBoxIsWhereTheLandmarkModelsOwnDetectorPutsIt) {
    for (const ChinCase& c : kChinCases) {
        SCOPED_TRACE(c.photo);
        const std::string photo = FixtureFile(c.photo);
        const FaceRect face = FindFace(photo, c.minSize);
        const dlib::rectangle detector = DetectorBox(cv::imread(photo, cv::IMREAD_GRAYSCALE), face);
        ASSERT_FALSE(detector.is_empty());
        const dlib::rectangle mapped =
            ToDlib(LandmarkBoxFromHaar(face.left, face.top, face.Width(), face.Height()));
        const double tolerance = face.Width() / 10.0;
        EXPECT_NEAR(dlib::center(detector).x(), dlib::center(mapped).x(), tolerance);
        EXPECT_NEAR(dlib::center(detector).y(), dlib::center(mapped).y(), tolerance);
        EXPECT_NEAR(detector.width(), mapped.width(), tolerance);
        EXPECT_NEAR(detector.height(), mapped.height(), tolerance);
    }
}

TEST_F(FaceLibChinTest, ChinOnTheStripIsTheChinOfTheWholePhoto) {
    for (const ChinCase& c : kChinCases) {
        SCOPED_TRACE(c.photo);
        const std::string photo = FixtureFile(c.photo);
        const FaceRect face = FindFace(photo, c.minSize);
        const std::string strip = temp.File("lumora_temp.jpg");
        const int y0 = WriteStrip(photo, face, strip);

        ASSERT_EQ(0, FindChin(strip, c.minSize / 8));
        const std::vector<FaceRect> chins = lib.Rects();
        ASSERT_EQ(1u, chins.size());
        const FaceRect chin = chins[0];
        const int x = face.left + chin.CentreX();
        const int y = y0 + chin.CentreY();

        const cv::Mat grey = cv::imread(photo, cv::IMREAD_GRAYSCALE);
        // The same mapped box on the whole photo: the strip loses nothing the model needs.
        const dlib::point same = ChinOnWholePhoto(
            grey, ToDlib(LandmarkBoxFromHaar(face.left, face.top, face.Width(), face.Height())));
        EXPECT_NEAR(same.x(), x, 3);
        EXPECT_NEAR(same.y(), y, 3);
        // The model on the box it was trained on.
        const dlib::rectangle detector = DetectorBox(grey, face);
        ASSERT_FALSE(detector.is_empty());
        const dlib::point reference = ChinOnWholePhoto(grey, detector);
        EXPECT_NEAR(reference.x(), x, 4);
        EXPECT_NEAR(reference.y(), y, 4);

        // The recognition keeps a chin only when its centre is not above the face bottom.
        EXPECT_GE(y, face.bottom);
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
