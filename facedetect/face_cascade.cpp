/*
 * Loads an OpenCV cascade into a cache kept across calls and searches a grey image with it.
 * LoadFaceCascade must succeed before DetectFaces, which uses the cached classifier. The search
 * equalises the histogram, drops rectangles below the minimum size and sorts the rest largest
 * first.
 */
#include "face_cascade.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "file_cache.h"
#include "no_memory.h"
#include "regular_file.h"

namespace facedetect_lib {
namespace {

// One cache for the process, created on first use. Object() dereferences it, so a classifier must
// have loaded before any search.
FileCache<cv::CascadeClassifier>& Cache() {
    static FileCache<cv::CascadeClassifier> cache;
    return cache;
}

}  // namespace

bool LoadFaceCascade(const std::string& path) {
    return Cache().Refresh(path, [](const std::string& file, cv::CascadeClassifier& classifier) {
        const RegularFile cascade(file);
        if (!cascade.IsOpen() || cascade.Size() > kMaxDataFileBytes) return false;
        return LoadUnlessNoMemory(cascade.Size(),
                                  [&] { return classifier.load(cascade.Path()) && !classifier.empty(); });
    });
}

std::vector<cv::Rect> DetectFaces(const cv::Mat& grey, int mode, int minNeighbours, cv::Size minSize) {
    cv::Mat equalised;
    cv::equalizeHist(grey, equalised);
    std::vector<cv::Rect> faces;
    // Any mode other than 1 takes the normal step of 1.1.
    const double step = mode == 1 ? kFineScaleStep : kNormalScaleStep;
    Cache().Object().detectMultiScale(equalised, faces, step, minNeighbours, 0, minSize);
    // Callers rely on the minimum size as a hard bound; do not leave it to the grouping's averaging.
    faces.erase(std::remove_if(
                    faces.begin(), faces.end(),
                    [&](const cv::Rect& r) { return r.width < minSize.width || r.height < minSize.height; }),
                faces.end());
    // Identical rectangles tie and keep the detector's order. For example, areas 400 and 900 put
    // the 900 first.
    std::stable_sort(faces.begin(), faces.end(), [](const cv::Rect& a, const cv::Rect& b) {
        if (a.area() != b.area()) return a.area() > b.area();
        if (a.y != b.y) return a.y < b.y;
        return a.x < b.x;
    });
    return faces;
}

}  // namespace facedetect_lib
