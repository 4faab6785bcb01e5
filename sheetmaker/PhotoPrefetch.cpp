#include "PhotoPrefetch.h"

#include <cstring>

#include "AreaShrink.h"
#include "Jpeg.h"
#include "ViewGeometry.h"

namespace {

// Threads of a reduction made ahead: the rest of the machine stays for the face search that runs meanwhile.
constexpr int kPrefetchShrinkThreads = 4;

ImageView ViewOf(TBitmap& Bitmap) {
    return {Bitmap.Width(), Bitmap.Height(), Bitmap.RowBytes(), Bitmap.Bits()};
}

// The photo's pixel steps of the loading, as the window takes them: false where the window would do
// something this cannot (a refused reduction falls back to a stretch through the window's scratch bitmap).
bool Prepare(const std::string& Path, const PhotoPrefetch::Settings& S, PhotoPrefetch::Result& R) {
    TBitmap decoded;
    try {
        LoadJpegFile(Path, &decoded);
    } catch (const std::exception&) {
        return false;
    }
    int w = decoded.Width(), h = decoded.Height();
    R.DecodedWidth = w;
    R.DecodedHeight = h;
    if (S.ReduceOnLoad && view::NeedsLoadReduction(w, h)) {
        int rw, rh;
        view::LoadReducedSize(w, h, rw, rh);
        const int code = ShrinkRefusal(w, h, rw, rh);
        if (code == 0) {
            R.Photo.SetPixelFormat(pf24bit);
            R.Photo.SetSizeForOverwrite(rw, rh);
            AreaShrink(ViewOf(decoded), ViewOf(R.Photo), kPrefetchShrinkThreads);
        } else if (code == ShrinkSameSize) {
            R.Photo.SwapPixels(decoded);
        } else {
            return false;
        }
        w = rw;
        h = rh;
    } else {
        R.Photo.SwapPixels(decoded);
    }
    R.Photo.SetPixelFormat(pf24bit);

    // Black, with the photo centred on the short axis.
    const int side = w > h ? w : h;
    int ox, oy;
    view::SquareOffset(w, h, ox, oy);
    R.Square.SetPixelFormat(pf24bit);
    R.Square.SetSizeForOverwrite(side, side);
    for (int y = 0; y < side; ++y) std::memset(R.Square.ScanLine(y), 0, 3 * static_cast<size_t>(side));
    for (int y = 0; y < h; ++y)
        std::memcpy(R.Square.ScanLine(oy + y) + 3 * ox, R.Photo.ScanLine(y), 3 * static_cast<size_t>(w));

    int fw, fh;
    view::FittedSize(w, h, S.ViewSide, fw, fh);
    if (S.ViewSide > 0 && ShrinkRefusal(w, h, fw, fh) == 0) {
        R.View.SetPixelFormat(pf24bit);
        R.View.SetSizeForOverwrite(fw, fh);
        AreaShrink(ViewOf(R.Photo), ViewOf(R.View), kPrefetchShrinkThreads);
        R.ViewReady = true;
    }
    try {
        R.TempJpeg = EncodeJpeg(R.Square, S.Quality);
    } catch (const std::exception&) {
        R.TempJpeg.clear();
    }
    return true;
}

}  // namespace

PhotoPrefetch::~PhotoPrefetch() { Join(); }

void PhotoPrefetch::Join() {
    if (Worker.joinable()) Worker.join();
}

void PhotoPrefetch::Start(const std::string& NewPath, const Settings& S) {
    // The same photo asked for again (a retried recognition): what runs or ran already serves.
    if (Prepared && NewPath == Path && S == Made) return;
    Cancel();
    Path = NewPath;
    Made = S;
    Version = FileVersionOf(Path);
    Prepared = std::make_unique<Result>();
    Prepared->Made = S;
    Ok = false;
    Worker = std::thread([this] { Ok = Prepare(Path, Made, *Prepared); });
}

void PhotoPrefetch::Cancel() {
    Join();
    Prepared.reset();
    Ok = false;
}

PhotoPrefetch::Result* PhotoPrefetch::Take(const std::string& WantedPath, const Settings& S) {
    if (!Prepared) return nullptr;
    Join();
    // The view and the temporary image are checked where they are used; the photo itself depends on the
    // file and on the reduction setting.
    if (!Ok || WantedPath != Path || S.ReduceOnLoad != Made.ReduceOnLoad ||
        !(FileVersionOf(WantedPath) == Version)) {
        Cancel();
        return nullptr;
    }
    return Prepared.get();
}
