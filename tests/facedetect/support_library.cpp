/*
 * Test helpers. They open libfacedetect with dlopen and resolve its three exports, read the
 * rectangles back through getRect, build paths from the compile-time program and fixture folders,
 * and make temporary folders unique per process and per object.
 */
#include "support_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

const char kFaceCascade[] = LUMORA_PROGRAM_DIR "/haarcascade_frontalface_default.xml";
const char kChinFile[] = LUMORA_PROGRAM_DIR "/ago.xml";

std::string FaceLibrary::Path() { return ProgramFile("libfacedetect.so"); }

bool FaceLibrary::Open() {
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here.
    // RTLD_LOCAL keeps its symbols from other loaded libraries.
    handle_ = dlopen(Path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return false;
    setMinSize = reinterpret_cast<SetMinSizeFn>(dlsym(handle_, "setMinSize"));
    getRect = reinterpret_cast<GetRectFn>(dlsym(handle_, "getRect"));
    facedetect = reinterpret_cast<FacedetectFn>(dlsym(handle_, "facedetect"));
    // The handle stays open when an export is missing; Close, also called by the destructor,
    // releases it.
    return setMinSize != nullptr && getRect != nullptr && facedetect != nullptr;
}

void FaceLibrary::Close() {
    // A second Close, as from the destructor after an explicit one, finds the handle null and does
    // not call dlclose again.
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    setMinSize = nullptr;
    facedetect = nullptr;
    getRect = nullptr;
}

std::vector<FaceRect> FaceLibrary::Rects() const {
    std::vector<FaceRect> rects;
    // getRect(-1, -1) gives the count. Then getRect(field, i), with fields 0 to 3, fills left,
    // top, right and bottom in the braced order.
    const int count = getRect(-1, -1);
    for (int i = 0; i < count; ++i)
        rects.push_back({getRect(0, i), getRect(1, i), getRect(2, i), getRect(3, i)});
    return rects;
}

std::string ProgramFile(const std::string& name) { return std::string(LUMORA_PROGRAM_DIR) + "/" + name; }

std::string FixtureFile(const std::string& name) { return std::string(LUMORA_FIXTURE_DIR) + "/" + name; }

TempFolder::TempFolder() {
    // The serial, combined with the process id, keeps the names apart. For example, process 1234's
    // second folder ends in _1234_1.
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("lumora_facedetect_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
