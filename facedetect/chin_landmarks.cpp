#include "chin_landmarks.h"

#include <algorithm>
#include <filesystem>

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/core/persistence.hpp>

#include "chin_box.h"
#include "file_cache.h"
#include "no_memory.h"
#include "regular_file.h"

namespace facedetect_lib {
namespace {

const char kModelTag[] = "landmark_model";

// Points of dlib's 68-point model: 0..16 run along the jaw, 8 is its lowest point.
constexpr unsigned long kChinPoint = 8;
constexpr unsigned long kJawFirst = 6;
constexpr unsigned long kJawLast = 10;

FileCache<dlib::shape_predictor>& Cache() {
    static FileCache<dlib::shape_predictor> cache;
    return cache;
}

}  // namespace

bool IsChinFile(const std::string& path) {
    // A chin file is a few lines; a cascade is hundreds of kilobytes, so only its start is read.
    RegularFile file(path);
    std::string start;
    if (!file.Read(4096, start)) return false;
    return start.find(std::string("<") + kModelTag + ">") != std::string::npos;
}

bool ReadChinFile(const std::string& path, std::string& modelPath) {
    const RegularFile chinFile(path);
    if (!chinFile.IsOpen() || chinFile.Size() > kMaxDataFileBytes) return false;
    std::filesystem::path model;
    const bool read = LoadUnlessNoMemory(chinFile.Size(), [&] {
        cv::FileStorage storage(chinFile.Path(), cv::FileStorage::READ | cv::FileStorage::FORMAT_XML);
        if (!storage.isOpened()) return false;
        const cv::FileNode node = storage[kModelTag];
        if (!node.isString()) return false;
        model = node.string();
        return true;
    });
    if (!read || model.empty()) return false;
    if (model.is_relative()) model = std::filesystem::path(path).parent_path() / model;
    modelPath = model.string();
    return true;
}

bool LoadLandmarkModel(const std::string& modelPath) {
    return Cache().Refresh(modelPath, [](const std::string& file, dlib::shape_predictor& predictor) {
        const RegularFile model(file);
        if (!model.IsOpen()) return false;
        return LoadUnlessNoMemory(model.Size(), [&] {
            dlib::deserialize(model.Path()) >> predictor;
            return predictor.num_parts() == 68;
        });
    });
}

std::vector<cv::Rect> FindChin(const cv::Mat& grey, cv::Size minSize) {
    const int width = grey.cols;
    const int height = grey.rows;
    if (width < minSize.width || height < minSize.height) return {};

    // The Haar face box is as large as the strip, with its middle on the strip's top edge (rounded as the
    // caller cuts the strip); the model gets the box its own detector would have drawn on that face.
    const LandmarkBox box = LandmarkBoxFromHaar(0, -(height / 2), width, height);
    const dlib::rectangle face(box.left, box.top, box.right, box.bottom);
    const dlib::cv_image<unsigned char> image(grey);
    const dlib::full_object_detection shape = Cache().Object()(image, face);

    const dlib::point chin = shape.part(kChinPoint);
    if (chin.x() < 0 || chin.x() >= width || chin.y() < 0 || chin.y() >= height) return {};
    long left = chin.x();
    long right = chin.x();
    for (unsigned long i = kJawFirst; i <= kJawLast; ++i) {
        left = std::min(left, shape.part(i).x());
        right = std::max(right, shape.part(i).x());
    }
    const int boxWidth = std::max(1, int(right - left));
    const int boxHeight = std::max(1, height / 10);
    // Centre on point 8 so that the caller's centre (top + height/2) lands on it exactly.
    return {cv::Rect(int(chin.x()) - boxWidth / 2, int(chin.y()) - boxHeight / 2, boxWidth, boxHeight)};
}

}  // namespace facedetect_lib
