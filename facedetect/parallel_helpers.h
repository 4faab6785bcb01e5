// OpenCV's parallel loops (the cascade's scan, the histogram, the scalings) on threads of the library's
// own. OpenCV's own back end on this system (oneTBB) starts its workers when work comes, and when the
// system refuses one it throws from inside its workers, ending the process, or leaves the search to fail
// halfway. Here the calling thread always takes part and takes every piece no helper took: a helper that
// cannot be started costs speed, never a wait or a result.
#ifndef LUMORA_FACEDETECT_PARALLEL_HELPERS_H
#define LUMORA_FACEDETECT_PARALLEL_HELPERS_H

namespace facedetect_lib {

// Makes the helpers OpenCV's back end for the whole process; once, before the first search.
void UseParallelHelpers();

}  // namespace facedetect_lib

#endif
