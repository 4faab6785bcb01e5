// A stand-in for the face-detection library whose searches run out of memory (status -9): every search,
// or with LUMORA_FACE_FOUND only the chin's, after a face search that finds one face in the middle of the
// picture.
#include <cstring>

namespace {
bool faceFound = false;
}  // namespace

extern "C" void setMinSize(int, int) {}

extern "C" int facedetect(const char*, unsigned char, const char* cascade, int, int) {
#if LUMORA_FACE_FOUND
    faceFound = std::strstr(cascade, "ago.xml") == nullptr;
    if (faceFound) return 0;
#endif
    return -9;
}

extern "C" int getRect(int which, int index) {
    if (!faceFound) return 0;
    if (which == -1) return 1;
    // Left, top, right, bottom of a face in the upper middle of a picture of 1000 pixels or more.
    const int box[4] = {400, 150, 600, 350};
    return index == 0 && which >= 0 && which < 4 ? box[which] : 0;
}
