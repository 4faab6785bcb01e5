// Faces found by the library on the fixture photos, loaded and called the way the program does.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <opencv2/imgcodecs.hpp>

#include "support_library.h"

namespace {

const char kAstronaut[] = "astronaut.jpg";
const char kPortrait[] = "portrait-oval-office.jpg";
// Rows of the portrait fixture; a face centre at or above half of it lies in the upper half.
const int kPortraitHeight = 1137;

class FaceLibFacesTest : public FaceLibraryTest {
  protected:
    // Sets the same minimum for width and height before each call, so the size filter is square;
    // mode 0 is the normal pass and mode 1 the finer one.
    int Detect(const std::string& photo, int minSize, int mode, const char* cascade = kFaceCascade) {
        lib.setMinSize(minSize, minSize);
        return lib.facedetect(FixtureFile(photo).c_str(), 0, cascade, mode, 3);
    }
};

TEST_F(FaceLibFacesTest, AstronautFaceIsFoundOnce) {
    ASSERT_EQ(0, Detect(kAstronaut, 50, 0));
    // With -1 for both arguments, getRect gives the number of rectangles, so exactly one face
    // means the suit's false face is not reported.
    EXPECT_EQ(1, lib.getRect(-1, -1));
    const FaceRect face = lib.Rects().at(0);
    EXPECT_NEAR(178, face.left, 3);
    EXPECT_NEAR(67, face.top, 3);
    EXPECT_NEAR(93, face.Width(), 3);
    EXPECT_NEAR(93, face.Height(), 3);
}

TEST_F(FaceLibFacesTest, PngIsSearchedLikeJpeg) {
    TempFolder temp;
    const std::string png = temp.File("astronaut.png");
    // The fixture is re-encoded as PNG, which is lossless, so the box should match the JPEG's
    // within the same 3 pixels.
    ASSERT_TRUE(cv::imwrite(png, cv::imread(FixtureFile(kAstronaut))));
    lib.setMinSize(50, 50);
    ASSERT_EQ(0, lib.facedetect(png.c_str(), 0, kFaceCascade, 0, 3));
    const FaceRect face = lib.Rects().at(0);
    EXPECT_NEAR(178, face.left, 3);
    EXPECT_NEAR(67, face.top, 3);
}

TEST_F(FaceLibFacesTest, AstronautFaceIsFoundByAnLbpCascade) {
    const std::string lbp = "/usr/share/opencv4/lbpcascades/lbpcascade_frontalface_improved.xml";
    if (!std::filesystem::exists(lbp)) GTEST_SKIP() << "opencv-data without LBP cascades";
    ASSERT_EQ(0, Detect(kAstronaut, 50, 0, lbp.c_str()));
    const FaceRect face = lib.Rects().at(0);
    // An LBP cascade draws a box of its own size, so only the centre is compared, to the Haar
    // box's centre: 178 + 46 = 224 across and 67 + 46 = 113 down, within 10 pixels.
    EXPECT_NEAR(178 + 93 / 2, face.CentreX(), 10);
    EXPECT_NEAR(67 + 93 / 2, face.CentreY(), 10);
}

TEST_F(FaceLibFacesTest, PortraitFaceIsRectangleZeroInTheUpperHalf) {
    ASSERT_EQ(0, Detect(kPortrait, 200, 0));
    // Rectangles come largest first, so rectangle 0 is the portrait's face.
    const FaceRect face = lib.Rects().at(0);
    EXPECT_LE(face.CentreY(), kPortraitHeight / 2);
    EXPECT_GE(face.Width(), 200);
}

struct MinSizeCase {
    const char* photo;
    int minSize;
};

// Lets gtest print a case as its photo and minimum in failure messages.
void PrintTo(const MinSizeCase& c, std::ostream* out) { *out << c.photo << ", minimum " << c.minSize; }

class FaceLibMinimumSizeTest : public FaceLibFacesTest, public ::testing::WithParamInterface<MinSizeCase> {};

// Nothing smaller than the minimum is ever reported, in either mode, and rectangle 0 is the largest.
TEST_P(FaceLibMinimumSizeTest, NoRectangleIsSmallerAndTheLargestComesFirst) {
    for (int mode : {0, 1}) {
        const int status = Detect(GetParam().photo, GetParam().minSize, mode);
        const std::vector<FaceRect> rects = lib.Rects();
        // -7 is the status for a search that ran but found nothing; any rectangle means 0.
        EXPECT_EQ(rects.empty() ? -7 : 0, status) << "mode " << mode;
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].Width(), GetParam().minSize) << "mode " << mode << " rectangle " << i;
            EXPECT_GE(rects[i].Height(), GetParam().minSize) << "mode " << mode << " rectangle " << i;
            if (i > 0) {
                // Areas must not grow down the list; equal areas are allowed.
                EXPECT_GE(rects[i - 1].Width() * rects[i - 1].Height(), rects[i].Width() * rects[i].Height());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FaceLibMinimumSizeTest,
                         ::testing::Values(MinSizeCase{kAstronaut, 0}, MinSizeCase{kAstronaut, 100},
                                           MinSizeCase{kPortrait, 0}, MinSizeCase{kPortrait, 50},
                                           MinSizeCase{kPortrait, 200}),
                         [](const ::testing::TestParamInfo<MinSizeCase>& info) {
                             const std::string photo = info.param.photo;
                             // Cuts the photo name at its first '-' or '.', so
                             // "portrait-oval-office.jpg" with 200 becomes "portrait_min200" and
                             // "astronaut.jpg" with 0 becomes "astronaut_min0".
                             return photo.substr(0, photo.find_first_of("-.")) + "_min" +
                                    std::to_string(info.param.minSize);
                         });

// A minimum larger than the face: success without rectangles (-7), and rectangle 0 reads as zeros.
TEST_F(FaceLibFacesTest, MinimumSizeLargerThanTheFaceGivesNoRectangle) {
    const MinSizeCase cases[] = {{kAstronaut, 120}, {kPortrait, 400}};
    for (const MinSizeCase& c : cases) {
        // A search at 50 first shows the face is there, so the -7 that follows comes from the
        // minimum alone.
        ASSERT_EQ(0, Detect(c.photo, 50, 0)) << c.photo;
        EXPECT_EQ(-7, Detect(c.photo, c.minSize, 0)) << c.photo;
        EXPECT_EQ(0, lib.getRect(-1, -1)) << c.photo;
        // The first argument picks one of rectangle 0's four values and the second picks the
        // rectangle; all four must read as zero.
        for (int which = 0; which < 4; ++which) EXPECT_EQ(0, lib.getRect(which, 0)) << c.photo;
    }
}

TEST_F(FaceLibFacesTest, FinerModeGivesAtLeastAsManyCandidates) {
    for (const char* photo : {kAstronaut, kPortrait}) {
        for (int minSize : {0, 100, 200}) {
            // Statuses are not checked here, only the counts the two modes leave behind.
            Detect(photo, minSize, 0);
            const int normal = lib.getRect(-1, -1);
            Detect(photo, minSize, 1);
            EXPECT_GE(lib.getRect(-1, -1), normal) << photo << " minimum " << minSize;
        }
    }
}

// Pictures smaller than the cascade's window: no face. The chin search always predicts a jaw, so on such
// a strip it may report one; it must not fail.
TEST_F(FaceLibFacesTest, TinyPicturesAreSearchedWithoutFailing) {
    TempFolder temp;
    // All three sides are below the cascade's window, so the face search must come back empty.
    for (int side : {1, 2, 23}) {
        const std::string tiny = temp.File("tiny" + std::to_string(side) + ".jpg");
        ASSERT_TRUE(cv::imwrite(tiny, cv::Mat(side, side, CV_8UC3, cv::Scalar(90, 120, 200))));
        lib.setMinSize(0, 0);
        EXPECT_EQ(-7, lib.facedetect(tiny.c_str(), 0, kFaceCascade, 0, 3)) << side;
        EXPECT_EQ(0, lib.getRect(-1, -1));
        const int chin = lib.facedetect(tiny.c_str(), 0, kChinFile, 0, 3);
        EXPECT_TRUE(chin == 0 || chin == -7) << side << ": " << chin;
        // A chin status of 0 must leave exactly one rectangle, and -7 none.
        EXPECT_EQ(chin == 0 ? 1 : 0, lib.getRect(-1, -1)) << side;
    }
}

TEST_F(FaceLibFacesTest, GetRectGivesZeroOutsideTheList) {
    ASSERT_EQ(0, Detect(kAstronaut, 50, 0));
    const int count = lib.getRect(-1, -1);
    // Rectangle indices at the count, negative or huge, and value indices past 3 or negative, all
    // give 0; only (-1, -1) gives the count.
    const int pairs[][2] = {{0, count}, {3, count}, {4, 0}, {-2, 0}, {0, -1}, {-1, 0}, {0, 1000000}};
    for (const auto& p : pairs) EXPECT_EQ(0, lib.getRect(p[0], p[1])) << p[0] << ", " << p[1];
}

// The program passes bare names, resolved against the current directory; the cached cascade must follow
// the directory and changes of the file.
TEST_F(FaceLibFacesTest, BareNamesFollowTheCurrentDirectory) {
    TempFolder good, bad;
    // Both folders hold a photo under the same bare name, so only the folder's cascade differs.
    std::filesystem::copy_file(FixtureFile(kAstronaut), good.File("lumora_temp.jpg"));
    std::filesystem::copy_file(kFaceCascade, good.File("haarcascade_frontalface_default.xml"));
    std::filesystem::copy_file(FixtureFile(kAstronaut), bad.File("lumora_temp.jpg"));
    std::ofstream(bad.File("haarcascade_frontalface_default.xml")) << "not a cascade\n";
    const std::filesystem::path before = std::filesystem::current_path();

    lib.setMinSize(50, 50);
    std::filesystem::current_path(good.File(""));
    EXPECT_EQ(0, lib.facedetect("lumora_temp.jpg", 0, "haarcascade_frontalface_default.xml", 0, 3));
    std::filesystem::current_path(bad.File(""));
    // The broken cascade in the other folder gives -5, so a cascade cached from the first folder
    // is not reused here.
    EXPECT_EQ(-5, lib.facedetect("lumora_temp.jpg", 0, "haarcascade_frontalface_default.xml", 0, 3));
    std::filesystem::current_path(good.File(""));
    // Back in the good folder the search succeeds again, so the failed load left nothing behind.
    EXPECT_EQ(0, lib.facedetect("lumora_temp.jpg", 0, "haarcascade_frontalface_default.xml", 0, 3));
    std::ofstream(good.File("haarcascade_frontalface_default.xml"), std::ios::trunc) << "changed\n";
    // Overwriting the good cascade must be noticed although its name and folder are unchanged.
    EXPECT_EQ(-5, lib.facedetect("lumora_temp.jpg", 0, "haarcascade_frontalface_default.xml", 0, 3));
    // EXPECT failures do not stop the test, so this line always runs and later tests start in the
    // first directory.
    std::filesystem::current_path(before);
}

}  // namespace
