// Chins by a face-landmark model on the chin strip below a face's middle.
#ifndef LUMORA_FACEDETECT_CHIN_LANDMARKS_H
#define LUMORA_FACEDETECT_CHIN_LANDMARKS_H

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace facedetect_lib {

// True when the file names a landmark model (our chin file) rather than being an OpenCV cascade.
bool IsChinFile(const std::string& path);

// Reads the model path named by the chin file; false when the file names none.
bool ReadChinFile(const std::string& path, std::string& modelPath);

// Loads the landmark model (cached while the file is unchanged); false when it is not a usable model.
bool LoadLandmarkModel(const std::string& modelPath);

// The chin rectangle on a strip whose top edge is the face's vertical middle, or nothing.
std::vector<cv::Rect> FindChin(const cv::Mat& grey, cv::Size minSize);

}  // namespace facedetect_lib

#endif
