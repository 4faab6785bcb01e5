#include "FaceFrame.h"

#include <algorithm>
#include <cstdlib>

#include "Graphics.h"
#include "SysUtils.h"

namespace face {

const char* const kLogInternal = "  自動顔認識エラー（内部エラー）:  ";
const char* const kLogNotFound = "  自動顔認識エラー(非検出):  ";
const char* const kLogOversized = "  自動顔認識エラー(誤検出):  ";
const char* const kLogNotWritten = "  自動顔認識エラー(保存失敗):  ";

namespace {

// Rows and lengths of the frame are held within this far of 0: far beyond any photo or view, yet the sum
// or difference of two of them stays an int. Only face margins of thousands of percent get near it.
constexpr long long kFrameReach = 1LL << 29;

int Saturated(long long V) { return static_cast<int>(std::clamp(V, -kFrameReach, kFrameReach)); }

// A product over a divisor in 64 bits, cut toward zero. A layout file may carry a zero or negative size
// (the reader takes slot values unchecked); such a divisor gives Fallback instead of a crash.
int MulDiv(long long A, long long B, long long Divisor, int Fallback) {
    if (Divisor <= 0) return Fallback;
    return Saturated(A * B / Divisor);
}

int Scaled(int V, const ViewSetup& View) { return MulDiv(V, View.ViewSide, View.LongSide, 0); }

}  // namespace

std::string ErrorLogLine(const std::string& DateTime, const char* Kind, const std::string& PhotoPath) {
    return DateTime + Kind + PhotoPath;
}

std::string RecognitionImageName(int Number) {
    if (Number <= 0) return "lumora_temp.jpg";
    return "lumora_temp_" + std::to_string(Number + 1) + ".jpg";
}

std::string SampleLine(const std::string& Name, int Width, int Height) {
    return Format("positive/%s 1 %d %d %d %d\n", Name.c_str(), 0, 0, Width, Height);
}

bool NeedsSecondPass(int Count, const Box& Face, int W, int H, bool UpperHalfOnly, bool FrameValid) {
    bool again = Count <= 0;
    if (UpperHalfOnly && Face.CentreY() > H / 2) again = true;
    if (!FrameValid) again = true;
    if (std::abs(Face.CentreX() - W / 2) > W / 10) again = true;
    return again;
}

int ChooseCandidate(const std::vector<Box>& Candidates, int W, int H, bool UpperHalfOnly,
                    const std::function<bool(const Box&)>& Valid) {
    int best = -1;
    int bestDistance = 100000;
    for (int i = 0; i < static_cast<int>(Candidates.size()); ++i) {
        const Box& c = Candidates[i];
        bool qualifies = Valid(c);
        if (UpperHalfOnly && c.CentreY() > H / 2) qualifies = false;
        if (!qualifies) continue;
        const int d = std::abs(c.CentreX() - W / 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool NothingFound(const Box& Face, int Count, int W, int H) {
    if (Face.L == 0 && Face.T == 0 && Face.R == 0 && Face.B == 0) return true;
    if (Count <= 0) return true;
    const long long w = Face.R - Face.L;
    const long long h = Face.B - Face.T;
    return w * 100 > static_cast<long long>(W) * 50 && h * 100 > static_cast<long long>(H) * 50;
}

int ChinStripTop(const Box& Face, int H) {
    const int fh = Face.B - Face.T;
    int y0 = fh / 2 + Face.T;
    if (H < fh / 2 + Face.B) y0 = H - fh;
    return y0;
}

void SearchBand(const Box& Face, int LongSide, int& X1, int& X2) {
    X1 = (3 * Face.L - Face.R) / 2;
    X2 = (3 * Face.R - Face.L) / 2;
    if (X1 < 0) X1 = 0;
    // Only a band passing the long side is pulled back; one ending exactly on it stays.
    if (X2 > LongSide) X2 = LongSide - 1;
}

void ScanStart(int X1, int YStart, int Width, int Height, int& Px, int& Py) {
    Px = X1 < 0 ? 0 : (X1 > Width - 1 ? Width - 1 : X1);
    Py = YStart < 0 ? 0 : (YStart > Height - 1 ? Height - 1 : YStart);
}

int ScanHeadTop(const TBitmap& Bitmap, int Px, int N, int YStart, int RefR, int RefG, int RefB, int Tolerance,
                int Share) {
    if (RefR < 64 && RefG < 64 && RefB < 64) return YStart;
    if (N <= 0) return YStart;
    const int bw = Bitmap.Width();
    const int bh = Bitmap.Height();
    auto near = [Tolerance](int v, int ref) { return ref - Tolerance < v && v < ref + Tolerance; };
    for (int y = YStart; y >= 0; --y) {
        int count = 0;
        if (y < bh) {
            const unsigned char* row = Bitmap.ScanLine(y);
            // Columns outside the bitmap match nothing but still count in N.
            const int from = Px < 0 ? 0 : Px;
            const int to = Px + N < bw ? Px + N : bw;
            for (int x = from; x < to; ++x) {
                const unsigned char* p = row + 3 * x;
                if (near(p[2], RefR) && near(p[1], RefG) && near(p[0], RefB)) ++count;
            }
        }
        if (count == 0 || count * 100 / N > Share) return y;
    }
    return 0;
}

int FindHeadTop(const HeadTopSetup& Setup, const TBitmap& Bitmap, int X1, int X2, int YStart,
                SamplePoint& Sample) {
    Sample = SamplePoint();
    const int bw = Bitmap.Width();
    const int bh = Bitmap.Height();
    if (bw <= 0 || bh <= 0) return YStart;
    int px, py;
    ScanStart(X1, YStart, bw, bh, px, py);
    int r = Setup.SwatchR, g = Setup.SwatchG, b = Setup.SwatchB;
    if (!Setup.UseSwatch) {
        const unsigned char* p = Bitmap.ScanLine(py) + 3 * px;
        r = p[2];
        g = p[1];
        b = p[0];
        Sample.X = px;
        Sample.Y = py;
    }
    return ScanHeadTop(Bitmap, px, X2 - X1 + 1, YStart, r, g, b, Setup.Tolerance, Setup.Share);
}

bool FrameValid(const HeadTopSetup& Setup, const TBitmap& Bitmap, const Box& Face, int W, int H,
                SamplePoint& Sample) {
    int x1, x2;
    SearchBand(Face, Setup.LongSide, x1, x2);
    const int ht = FindHeadTop(Setup, Bitmap, x1, x2, Face.T, Sample);
    const Correction rule = Setup.CorrectByHeadTop ? Correction::WhenMarginTopBelow : Correction::Off;
    const PhotoFrame f = FitFrame(Face, ht, rule, -1, Setup.HaarTop, Setup.HaarBottom, Setup.Slot);
    return !TooLarge(f.Wf, f.Hf, W, H);
}

PhotoFrame FitFrame(const Box& Face, int HeadTop, Correction Rule, int ChinY, int HaarTop, int HaarBottom,
                    const SlotShape& Slot) {
    const int L = Face.L, T = Face.T, R = Face.R, B = Face.B;
    PhotoFrame f;
    f.HeadTop = HeadTop;
    // The face margins are percentages of any size a layout holds.
    const long long faceHeight =
        std::clamp<long long>(static_cast<long long>(B) - T, -kFrameReach, kFrameReach);
    int y1 = Saturated(T - faceHeight * HaarTop / 100);
    int y2 = Saturated(B + faceHeight * HaarBottom / 100);
    f.MarginTop = y1;
    f.MarginBottom = y2;

    const bool headAbove = (Rule == Correction::WhenFaceTopBelow && T > HeadTop) ||
                           (Rule == Correction::WhenMarginTopBelow && f.MarginTop > HeadTop);
    if (headAbove) {
        // The part below the face middle is stretched by the factor that moved the top; a face too flat to
        // give a factor keeps its margins.
        const int mid = (B - T) / 2 + T;
        if (mid - f.MarginTop > 0) {
            y2 = MulDiv(f.MarginBottom - mid, mid - HeadTop, mid - f.MarginTop, 0) + mid;
            y1 = HeadTop;
        }
    }
    f.CorrectedBottom = y2;
    if (ChinY >= 0) y2 = ChinY;
    f.ChinBottom = y2;

    const long long inner = static_cast<long long>(Slot.Height) - Slot.Hny - Slot.Bny;
    if (Slot.Height > 0 && inner > 0) {
        const int hp = MulDiv(y2 - y1, Slot.Height, inner, 0);
        y1 = Saturated(static_cast<long long>(y1) - MulDiv(Slot.Hny, hp, Slot.Height, 0));
        y2 = Saturated(static_cast<long long>(y2) + MulDiv(Slot.Bny, hp, Slot.Height, 0));
    }
    // A slot without room between its margins places the head's own extent.
    f.Y1 = y1;
    f.Y2 = y2;
    f.Hf = y2 - y1;
    f.Wf = MulDiv(Slot.Width, f.Hf, Slot.Height, f.Hf);
    f.Cx = (R - L) / 2 + L;
    return f;
}

bool TooLarge(int Wf, int Hf, int W, int H) {
    return static_cast<long long>(Wf) * 100 > static_cast<long long>(W) * 90 ||
           static_cast<long long>(Hf) * 100 > static_cast<long long>(H) * 90;
}

void ViewFrame(const PhotoFrame& Frame, const ViewSetup& View, ViewRect& Placed, ViewRect& Final) {
    const int minH = Scaled(View.MaxSlotHeight, View) + 1;
    const int minW = Scaled(View.MaxSlotWidth, View) + 1;
    int vh = Scaled(Frame.Hf, View) + 1;
    if (minH > vh) vh = minH;
    const int cyv = Scaled(Frame.Hf / 2 + Frame.Y1, View) + 1;
    int top = cyv - vh / 2;
    int vw = MulDiv(View.AspectWidth, vh, View.AspectHeight, vh);
    if (minW > vw) vw = minW;
    const int cxv = Scaled(Frame.Cx, View) + 1;
    int left = cxv - vw / 2;
    left -= View.ScrollX;
    top -= View.ScrollY;
    Placed = ViewRect{left, top, vw, vh};

    if (top + vh > View.ViewHeight) {
        top = View.ViewHeight - vh;
        if (top < 0) {
            top = 0;
            vh = View.ViewHeight;
            vw = MulDiv(View.AspectWidth, vh, View.AspectHeight, vh);
            left = cxv - vw / 2;
        }
    }
    // The crop starts at row and column 0 at the most, so the frame does too: it shows what the sheet gets,
    // and its handles stay within reach.
    if (top < 0) top = 0;
    if (left < 0) left = 0;
    if (left + vw > View.ViewWidth) {
        left = View.ViewWidth - vw;
        if (left < 0) {
            left = 0;
            vw = View.ViewWidth;
            vh = MulDiv(View.AspectHeight, vw, View.AspectWidth, vw);
            top = std::max(0, cyv - vh / 2);
        }
    }
    Final = ViewRect{left, top, vw, vh};
}

int PackViewPoint(int X, int Y, const ViewSetup& View) {
    int x = Scaled(X, View) + 1 - View.ScrollX;
    int y = Scaled(Y, View) + 1 - View.ScrollY;
    // A value equal to the view's size stays; only one past it is pulled back.
    auto clamp = [](int v, int size) {
        if (v < 0) return 0;
        if (v > size) return size - 1 < 0 ? 0 : size - 1;
        return v;
    };
    x = clamp(x, View.ViewWidth);
    y = clamp(y, View.ViewHeight);
    return x * 65536 + y;
}

}  // namespace face
