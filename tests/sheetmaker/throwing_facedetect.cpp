// A stand-in for the face-detection library whose search raises instead of returning a status: for the
// recognition's handling of an error raised while the library is in use. Built twice: raising
// std::bad_alloc (LUMORA_THROW_BAD_ALLOC) and raising a plain error.
#include <new>
#include <stdexcept>

extern "C" void setMinSize(int, int) {}

extern "C" int facedetect(const char*, unsigned char, const char*, int, int) {
#if LUMORA_THROW_BAD_ALLOC
    throw std::bad_alloc();
#else
    throw std::runtime_error("the search failed");
#endif
}

extern "C" int getRect(int, int) { return 0; }
