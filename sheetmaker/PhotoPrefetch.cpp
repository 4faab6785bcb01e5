#include "PhotoPrefetch.h"

#include <algorithm>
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

// The photo's pixel steps of the loading, as the window takes them: the photo is read row by row and
// reduced as it comes, so that no more than the reduced photo is held. False where the window would do
// something this cannot (a refused reduction falls back to a stretch through the window's scratch
// bitmap) or the file does not decode; the window then loads as usual.
bool Prepare(const std::string& Path, const PhotoPrefetch::Settings& S, PhotoPrefetch::Result& R) {
    try {
        TJpegRowReader reader(Path);
        const int w = reader.Width(), h = reader.Height();
        R.DecodedWidth = w;
        R.DecodedHeight = h;
        int pw = w, ph = h;
        bool reduce = false;
        if (S.ReduceOnLoad && view::NeedsLoadReduction(w, h)) {
            view::LoadReducedSize(w, h, pw, ph);
            const int code = ShrinkRefusal(w, h, pw, ph);
            if (code != 0 && code != ShrinkSameSize) return false;
            reduce = code == 0;
        }
        R.Photo.SetPixelFormat(pf24bit);
        R.Photo.SetSizeForOverwrite(pw, ph);
        const ImageView photo = ViewOf(R.Photo);
        if (reduce) {
            AreaShrinkRows(
                w, h, [&reader](uint8_t* row) { reader.ReadRows(&row, 1); }, photo);
        } else {
            for (int y = 0; y < ph; ++y) {
                uint8_t* row = photo.Row(y);
                reader.ReadRows(&row, 1);
            }
        }

        int fw, fh;
        view::FittedSize(pw, ph, S.ViewSide, fw, fh);
        if (S.ViewSide > 0 && ShrinkRefusal(pw, ph, fw, fh) == 0) {
            R.View.SetPixelFormat(pf24bit);
            R.View.SetSizeForOverwrite(fw, fh);
            AreaShrink(photo, ViewOf(R.View), kPrefetchShrinkThreads);
            R.ViewReady = true;
        }

    } catch (const std::exception&) {
        return false;
    }

    // The recognition's image: the photo centred on a black square of its long side, encoded a row at a
    // time without the square itself.
    const int pw = R.Photo.Width(), ph = R.Photo.Height();
    const int side = pw > ph ? pw : ph;
    int ox, oy;
    view::SquareOffset(pw, ph, ox, oy);
    std::vector<uint8_t> row(3 * static_cast<size_t>(side), 0);
    try {
        R.TempJpeg = EncodeJpegRows(side, side, S.Quality, [&](int y) -> const unsigned char* {
            std::fill(row.begin(), row.end(), 0);
            if (y >= oy && y < oy + ph)
                std::memcpy(row.data() + 3 * ox, R.Photo.ScanLine(y - oy), 3 * static_cast<size_t>(pw));
            return row.data();
        });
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
    Worker = std::thread([this] {
        try {
            Ok = Prepare(Path, Made, *Prepared);
        } catch (...) {
            Ok = false;
        }
    });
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
