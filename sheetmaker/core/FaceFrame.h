#pragma once
// Arithmetic of automatic recognition: the choice of a face among the library's rectangles, the chin
// strip, the head-top scan and the crop frame fitted so that head top and chin fall on the first slot's
// margins. Every division cuts toward zero and every product is taken before the division it feeds.

#include <functional>
#include <string>
#include <vector>

class TBitmap;

namespace face {

// A rectangle as the face-detection library reports it: left, top, right, bottom.
struct Box {
    int L = 0, T = 0, R = 0, B = 0;
    int CentreX() const { return (R - L) / 2 + L; }
    int CentreY() const { return (B - T) / 2 + T; }
};

// Kinds of the error-log lines (two blanks, the kind, a colon, two blanks).
extern const char* const kLogInternal;    // the library reported a failure
extern const char* const kLogNotFound;    // no face
extern const char* const kLogOversized;   // the fitted frame covers most of the photo
extern const char* const kLogNotWritten;  // the recognition image or the face crop could not be written

// The image handed to the library by the window that holds Number among the windows of one program
// folder: "lumora_temp.jpg" for the first (0, or none held), then "lumora_temp_2.jpg", "lumora_temp_3.jpg".
std::string RecognitionImageName(int Number);

// "date time" + kind + photo path.
std::string ErrorLogLine(const std::string& DateTime, const char* Kind, const std::string& PhotoPath);
// The face-sample line: the name is written as it stands, "%" included.
std::string SampleLine(const std::string& Name, int Width, int Height);

// A second pass is asked for when nothing was found, when the face lies in the lower half while only the
// upper half counts, when its frame would be too large, or when it sits more than a tenth of the width off
// the centre line.
bool NeedsSecondPass(int Count, const Box& Face, int W, int H, bool UpperHalfOnly, bool FrameValid);
// The candidate nearest the vertical centre line among those whose frame is valid (and, with
// UpperHalfOnly, whose centre lies in the upper half); the lower index wins a tie; -1 when none
// qualifies. Valid is asked for every candidate, in order.
int ChooseCandidate(const std::vector<Box>& Candidates, int W, int H, bool UpperHalfOnly,
                    const std::function<bool(const Box&)>& Valid);
// Nothing usable: an all-zero box, no count, or a box both wider and taller than half the image.
bool NothingFound(const Box& Face, int Count, int W, int H);

// Top row of the chin strip: the face's size with its top at the face's middle, moved up to end at the
// image's bottom edge when it would pass it.
int ChinStripTop(const Box& Face, int H);
// Row of the chin box's centre in photo pixels.
inline int ChinCentre(int StripTop, int ChinTop, int ChinBottom) {
    return StripTop + ChinTop + (ChinBottom - ChinTop) / 2;
}
// A chin counts when its centre lies on or below the face's bottom edge.
inline bool ChinAccepted(int StripTop, const Box& ChinBox, int FaceBottom) {
    return ChinCentre(StripTop, ChinBox.T, ChinBox.B) >= FaceBottom;
}
// The chin of a recognition: its box on the chin strip whose top is row StripTop of the photo; Count 0 when
// none was found or accepted.
struct Chin {
    int Count = 0;
    int StripTop = 0;
    face::Box Box;
};

// The search band: the face's columns widened by half the face width on each side.
void SearchBand(const Box& Face, int LongSide, int& X1, int& X2);
// The first column of the scan and its sample row, kept inside a Width x Height bitmap.
void ScanStart(int X1, int YStart, int Width, int Height, int& Px, int& Py);
// Scans rows YStart, YStart - 1, ... for the head top: a row ends it when no column of the band matches
// the reference colour, or when more than Share percent of the band's N columns do. A dark reference ends
// it at once with YStart. 0 when no row ends it.
int ScanHeadTop(const TBitmap& Bitmap, int Px, int N, int YStart, int RefR, int RefG, int RefB, int Tolerance,
                int Share);

// The first slot of the layout as the fitting uses it, in sheet pixels.
struct SlotShape {
    int Height = 0;  // L0, outer frame height
    int Width = 0;   // W0, outer frame width
    int Hny = 0;     // head-top margin
    int Bny = 0;     // chin margin
};

// Which rule lets the head top correct the frame: the detection corrects when the face top lies below the
// head top, the frame check when the widened margin top does.
enum class Correction { Off, WhenFaceTopBelow, WhenMarginTopBelow };

// The frame in photo pixels and the intermediate rows the diagnostic boxes draw.
struct PhotoFrame {
    int HeadTop = 0;
    int MarginTop = 0, MarginBottom = 0;
    int CorrectedBottom = 0;
    int ChinBottom = 0;
    int Y1 = 0, Y2 = 0;  // frame top and bottom
    int Hf = 0, Wf = 0;  // frame height and width
    int Cx = 0;          // frame centre column
};

// The frame for a face: widened by the face ratios, corrected by the head-top row, ended at the chin when
// one is given (ChinY >= 0), then grown by the slot's head-top and chin margins.
PhotoFrame FitFrame(const Box& Face, int HeadTop, Correction Rule, int ChinY, int HaarTop, int HaarBottom,
                    const SlotShape& Slot);
// True when the frame covers more than 90 % of the photo's width or height.
bool TooLarge(int Wf, int Hf, int W, int H);

// Everything a head-top search and the frame check read of the window, taken at one moment, so that they
// can run where the window is not at hand.
struct HeadTopSetup {
    int Tolerance = 0, Share = 0;  // "背景色とする色範囲(±）", "頭頂部の背景色比率"
    bool UseSwatch = false;        // "背景色を指定": the swatch colour instead of a sample of the photo
    int SwatchR = 0, SwatchG = 0, SwatchB = 0;
    bool CorrectByHeadTop = false;  // "背景色で頭頂位置を補正する"
    int HaarTop = 0, HaarBottom = 0;
    SlotShape Slot;
    int LongSide = 0;
};

// Where a head-top search took its colour sample from the photo (X < 0: from the swatch, or none).
struct SamplePoint {
    int X = -1, Y = -1;
};

// The head-top row of the band X1..X2 from YStart up on the bitmap, and where its colour was sampled.
int FindHeadTop(const HeadTopSetup& Setup, const TBitmap& Bitmap, int X1, int X2, int YStart,
                SamplePoint& Sample);
// The frame check of a face rectangle on a W x H photo (the bitmap), with the sample of its search.
bool FrameValid(const HeadTopSetup& Setup, const TBitmap& Bitmap, const Box& Face, int W, int H,
                SamplePoint& Sample);

// The view and what the frame placed on it needs of the layout.
struct ViewSetup {
    int ViewSide = 0, LongSide = 0;           // view scale
    int ScrollX = 0, ScrollY = 0;             // scroll positions of the view's scroll box
    int ViewWidth = 0, ViewHeight = 0;        // size of the view image
    int MaxSlotWidth = 0, MaxSlotHeight = 0;  // sheet pixels
    int AspectWidth = 0, AspectHeight = 0;
};

struct ViewRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The crop frame on the view: Placed before the clamps to the view (what the status shows), Final after.
void ViewFrame(const PhotoFrame& Frame, const ViewSetup& View, ViewRect& Placed, ViewRect& Final);

// The view point of a photo pixel, clamped to the view, packed as X * 65536 + Y.
int PackViewPoint(int X, int Y, const ViewSetup& View);

}  // namespace face
