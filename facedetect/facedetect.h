/*
 * libfacedetect: finds faces (and chins) in an image file.
 *
 * Loaded at run time by full path (dlopen) and called through the three exports below, which have C
 * linkage. No C++ exception ever leaves an export, and no input ends the process.
 *
 * Calls
 *   setMinSize(w, h)      objects smaller than w x h pixels are not reported by later facedetect calls
 *                         (negative values count as 0; 0 x 0, the start value, means no limit). The value
 *                         stays until the next setMinSize.
 *   facedetect(image, flag, cascade, mode, minNeighbours) -> status
 *                         searches the image file with the cascade file and keeps the rectangles found
 *                         until the next facedetect call (a failed call keeps none).
 *   getRect(which, index) -> int
 *                         getRect(-1, -1) is the number of rectangles of the last facedetect call;
 *                         getRect(k, i) with k = 0, 1, 2, 3 is the left, top, right, bottom of rectangle i
 *                         in pixels of the image file (right and bottom lie one past the object, so the
 *                         width is right - left). Any other pair, and any rectangle that does not exist,
 *                         gives 0.
 *
 * File names are used as given: a name without a folder is taken from the current directory. Every file
 * (image, cascade, chin file, landmark model) is opened without blocking and read only when it is a
 * regular file: a FIFO, a device, a folder or a broken link counts as a file that cannot be read.
 *
 * Image file: a JPEG (baseline or progressive) or PNG file. Its size is checked on the header the decoder
 * itself reads, before any pixel memory is taken; images of 100,000,000 pixels or more and files over
 * 1 GiB are refused. A JPEG file without its end marker (a cut-off file) counts as damaged. The pixels are
 * searched as stored: an orientation tag in the file is ignored, so coordinates are those of the stored
 * pixel rows.
 *
 * flag: reserved; must be 0.
 *
 * Cascade file, two kinds:
 *   - an OpenCV cascade (Haar or LBP, e.g. haarcascade_frontalface_default.xml): faces. The grey image is
 *     histogram-equalised and searched by OpenCV's CascadeClassifier with the minimum size of setMinSize
 *     and the given minimum neighbours (0 reports every raw hit).
 *       mode 0: the normal pass, scale step 1.1.
 *       mode 1: a finer pass, scale step 1.05, meant for a second look whose caller picks among the
 *               candidates; it tries about twice as many window sizes, so more hits pass the minimum
 *               neighbours and it usually reports more candidates, weaker ones among them.
 *     Rectangles are listed largest first (ties: higher first, then further left), so rectangle 0 is the
 *     best face.
 *   - a chin file (ago.xml): a small XML file of our own naming a dlib 68-point face-landmark model:
 *         <?xml version="1.0"?>
 *         <opencv_storage>
 *         <landmark_model>/usr/share/dlib/shape_predictor_68_face_landmarks.dat</landmark_model>
 *         </opencv_storage>
 *     A relative model path is taken from the folder of the chin file. The image is a chin strip: a
 *     strip as wide and as high as the face whose top edge is the face's vertical middle. The face box
 *     is taken as the strip's width and height with its middle on the strip's top edge (its upper half
 *     lies outside the strip). The model was trained on the boxes of dlib's own frontal face detector,
 *     which on the same face are smaller and lower than a cascade's box, so the box is first mapped to
 *     where that detector would put it: 0.88 of the face box's size, centred on the same column and a
 *     tenth of the face height lower (chin_box.h). The landmarks are then predicted, and one rectangle
 *     is reported: centred on the lowest jaw point (point 8), as wide as jaw points 6 to 10 and a tenth
 *     of the strip height high. It may reach past the strip's edge; its centre is always inside the
 *     strip. No chin is reported when point 8 falls outside the strip, or when the strip (the face) is
 *     smaller than the minimum size of setMinSize. mode and minNeighbours are checked but otherwise
 *     unused.
 *
 * Status of facedetect
 *    0  success, at least one rectangle
 *   -7  success, nothing found (count 0)
 *   -1  bad argument: no or empty file name, flag not 0, mode not 0 or 1, minNeighbours negative
 *   -2  the image file cannot be opened or read
 *   -3  the image file is not a complete JPEG or PNG image (other format, damaged, cut off)
 *   -4  the image is too large (100,000,000 pixels or more, or a file over 1 GiB)
 *   -5  the cascade file is missing, unreadable, over 64 MiB or neither an OpenCV cascade nor a chin file
 *   -6  the landmark model named by the chin file is missing, unreadable or not a landmark model
 *   -8  internal error (an unexpected failure inside OpenCV or dlib)
 *   -9  out of memory: no room for the image, the cascade, the landmark model or the search (a damaged
 *       data file that claims absurd sizes is not taken for this: it gives -5 or -6)
 *
 * Residency: loading the landmark model takes about a second, and the caller loads and frees this library
 * for every photo. So the first call of setMinSize or facedetect marks the library as never to be
 * unloaded (dlopen of itself with RTLD_NOLOAD | RTLD_NODELETE); dlclose then leaves it in memory, and the
 * loaded model and cascade, kept in statics, serve every later load in the same process. Each is loaded
 * again only when its file's path, size or modification time changes.
 *
 * The calls are serialised by a lock; they may come from any thread.
 */
#ifndef LUMORA_FACEDETECT_H
#define LUMORA_FACEDETECT_H

#ifdef __cplusplus
extern "C" {
#endif

enum {
    FACEDETECT_OK = 0,
    FACEDETECT_NOTHING_FOUND = -7,
    FACEDETECT_BAD_ARGUMENT = -1,
    FACEDETECT_IMAGE_UNREADABLE = -2,
    FACEDETECT_IMAGE_INVALID = -3,
    FACEDETECT_IMAGE_TOO_LARGE = -4,
    FACEDETECT_CASCADE_INVALID = -5,
    FACEDETECT_MODEL_INVALID = -6,
    FACEDETECT_INTERNAL_ERROR = -8,
    FACEDETECT_OUT_OF_MEMORY = -9
};

#define FACEDETECT_EXPORT __attribute__((visibility("default")))

FACEDETECT_EXPORT void setMinSize(int width, int height);
FACEDETECT_EXPORT int facedetect(const char* image, unsigned char flag, const char* cascade, int mode,
                                 int minNeighbours);
FACEDETECT_EXPORT int getRect(int which, int index);

#ifdef __cplusplus
}
#endif

#endif
