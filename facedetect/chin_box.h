// The face box the landmark model expects, from a face box of the Haar cascade.
#ifndef LUMORA_FACEDETECT_CHIN_BOX_H
#define LUMORA_FACEDETECT_CHIN_BOX_H

#include <cmath>

namespace facedetect_lib {

// Inclusive pixel bounds, as dlib counts a rectangle.
struct LandmarkBox {
    long left, top, right, bottom;
};

// dlib's landmark model was trained on the boxes of dlib's own frontal face detector. On the same face a
// Haar box is larger and sits higher: measured on the test portraits (scaled, padded and mirrored), the
// detector's box is 0.88 of the Haar box's size (0.81 to 1.00), centred on the same column (within 0.04
// of the width) and a tenth of the Haar box's height lower (0.06 to 0.16).
constexpr double kLandmarkBoxScale = 0.88;
constexpr double kLandmarkBoxDrop = 0.10;

inline LandmarkBox LandmarkBoxFromHaar(int left, int top, int width, int height) {
    const double centreX = left + width / 2.0;
    const double centreY = top + height / 2.0 + kLandmarkBoxDrop * height;
    const long boxWidth = std::lround(kLandmarkBoxScale * width);
    const long boxHeight = std::lround(kLandmarkBoxScale * height);
    const long boxLeft = std::lround(centreX - boxWidth / 2.0);
    const long boxTop = std::lround(centreY - boxHeight / 2.0);
    return {boxLeft, boxTop, boxLeft + boxWidth - 1, boxTop + boxHeight - 1};
}

}  // namespace facedetect_lib

#endif
