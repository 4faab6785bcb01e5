// The three exports. Everything below them is C++; nothing thrown may cross this boundary.
#include "facedetect.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "chin_landmarks.h"
#include "face_cascade.h"
#include "image_file.h"
#include "no_memory.h"
#include "parallel_helpers.h"

namespace facedetect_lib {
namespace {

struct State {
    std::mutex lock;
    cv::Size minSize{0, 0};
    std::vector<cv::Rect> rects;
};

State& Shared() {
    static State state;
    return state;
}

// The caller frees the library after every photo; staying loaded keeps the landmark model (about
// 100 MB, slow to load) and the cascade for the next photo. Only a library that stays may hand OpenCV
// its own threads for the parallel loops.
void KeepResident() {
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info;
        if (dladdr(reinterpret_cast<void*>(&KeepResident), &info) != 0 && info.dli_fname != nullptr &&
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
            UseParallelHelpers();
    });
}

int Detect(State& state, const char* image, unsigned char flag, const char* cascade, int mode,
           int minNeighbours) {
    if (image == nullptr || cascade == nullptr || *image == '\0' || *cascade == '\0' || flag != 0 ||
        (mode != 0 && mode != 1) || minNeighbours < 0)
        return FACEDETECT_BAD_ARGUMENT;

    std::string modelPath;
    const bool chin = IsChinFile(cascade);
    if (chin) {
        if (!ReadChinFile(cascade, modelPath)) return FACEDETECT_CASCADE_INVALID;
        if (!LoadLandmarkModel(modelPath)) return FACEDETECT_MODEL_INVALID;
    } else if (!LoadFaceCascade(cascade)) {
        return FACEDETECT_CASCADE_INVALID;
    }

    cv::Mat grey;
    const int status = LoadGreyImage(image, grey);
    if (status != 0) return status;

    state.rects =
        chin ? FindChin(grey, state.minSize) : DetectFaces(grey, mode, minNeighbours, state.minSize);
    return state.rects.empty() ? FACEDETECT_NOTHING_FOUND : FACEDETECT_OK;
}

}  // namespace
}  // namespace facedetect_lib

using facedetect_lib::Shared;
using facedetect_lib::State;

extern "C" void setMinSize(int width, int height) {
    try {
        facedetect_lib::KeepResident();
        State& state = Shared();
        std::lock_guard<std::mutex> guard(state.lock);
        state.minSize = cv::Size(width > 0 ? width : 0, height > 0 ? height : 0);
    } catch (...) {
    }
}

extern "C" int facedetect(const char* image, unsigned char flag, const char* cascade, int mode,
                          int minNeighbours) {
    try {
        facedetect_lib::KeepResident();
        State& state = Shared();
        std::lock_guard<std::mutex> guard(state.lock);
        state.rects.clear();  // only a finished search replaces them, so a throw leaves none
        return facedetect_lib::Detect(state, image, flag, cascade, mode, minNeighbours);
    } catch (const std::bad_alloc&) {
        return FACEDETECT_OUT_OF_MEMORY;
    } catch (const cv::Exception& error) {
        return facedetect_lib::IsNoMemory(error) ? FACEDETECT_OUT_OF_MEMORY : FACEDETECT_INTERNAL_ERROR;
    } catch (...) {
        return FACEDETECT_INTERNAL_ERROR;
    }
}

extern "C" int getRect(int which, int index) {
    try {
        State& state = Shared();
        std::lock_guard<std::mutex> guard(state.lock);
        if (which == -1 && index == -1) return int(state.rects.size());
        if (which < 0 || which > 3 || index < 0 || size_t(index) >= state.rects.size()) return 0;
        const cv::Rect& r = state.rects[size_t(index)];
        const int values[4] = {r.x, r.y, r.x + r.width, r.y + r.height};
        return values[which];
    } catch (...) {
        return 0;
    }
}
