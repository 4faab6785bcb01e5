// Faces by an OpenCV cascade (Haar or LBP) over a grey image.
#ifndef LUMORA_FACEDETECT_FACE_CASCADE_H
#define LUMORA_FACEDETECT_FACE_CASCADE_H

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace facedetect_lib {

// Scale steps of the two modes; the benchmark and the tests compare against plain OpenCV with these.
constexpr double kNormalScaleStep = 1.1;
constexpr double kFineScaleStep = 1.05;

// Loads the cascade (cached while the file is unchanged); false when it is not a usable cascade.
bool LoadFaceCascade(const std::string& path);

// Searches with the cascade last loaded; rectangles largest first.
std::vector<cv::Rect> DetectFaces(const cv::Mat& grey, int mode, int minNeighbours, cv::Size minSize);

}  // namespace facedetect_lib

#endif
