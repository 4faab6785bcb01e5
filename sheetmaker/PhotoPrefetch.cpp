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

// Thrown by a row source when the window dropped the job: it ends between two rows.
struct Stopped {};

// The photo's pixel steps of the loading, as the window takes them: the photo is read row by row and
// reduced as it comes, so that no more than the reduced photo is held. False where the window would do
// something this cannot (a refused reduction falls back to a stretch through the window's scratch
// bitmap), the file does not decode or the job was dropped; the window then loads as usual.
bool MakePictures(const std::string& Path, const PhotoPrefetch::Settings& S, const std::atomic<bool>& Stop,
                  PhotoPrefetch::Result& R) {
    const auto checkStop = [&Stop] {
        if (Stop.load(std::memory_order_relaxed)) throw Stopped();
    };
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
        const auto readRow = [&](uint8_t* row) {
            checkStop();
            reader.ReadRows(&row, 1);
        };
        if (reduce) {
            AreaShrinkRows(w, h, readRow, photo);
        } else {
            for (int y = 0; y < ph; ++y) readRow(photo.Row(y));
        }

        checkStop();
        int fw, fh;
        view::FittedSize(pw, ph, S.ViewSide, fw, fh);
        if (S.ViewSide > 0 && ShrinkRefusal(pw, ph, fw, fh) == 0) {
            R.View.SetPixelFormat(pf24bit);
            R.View.SetSizeForOverwrite(fw, fh);
            AreaShrink(photo, ViewOf(R.View), kPrefetchShrinkThreads);
            R.ViewReady = true;
        }
    } catch (const Stopped&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }

    // The recognition's image: the photo centred on a black square of its long side, encoded a row at a
    // time without the square itself. A drop ends the encoding as a failed one.
    const int pw = R.Photo.Width(), ph = R.Photo.Height();
    const int side = pw > ph ? pw : ph;
    int ox, oy;
    view::SquareOffset(pw, ph, ox, oy);
    std::vector<uint8_t> row(3 * static_cast<size_t>(side), 0);
    try {
        R.TempJpeg = EncodeJpegRows(side, side, S.Quality, [&](int y) -> const unsigned char* {
            checkStop();
            std::fill(row.begin(), row.end(), 0);
            if (y >= oy && y < oy + ph)
                std::memcpy(row.data() + 3 * ox, R.Photo.ScanLine(y - oy), 3 * static_cast<size_t>(pw));
            return row.data();
        });
    } catch (const Stopped&) {
        return false;
    } catch (const std::exception&) {
        R.TempJpeg.clear();
    }
    // Written here too, unnamed: a file nobody else can reach, gone if it is never named. One that cannot
    // be written is left to the recognition, which writes it as usual.
    if (!S.TempFile.empty() && !R.TempJpeg.empty() && !Stop.load()) {
        try {
            R.TempWritten = std::make_unique<TPendingFile>(S.TempFile, R.TempJpeg.data(), R.TempJpeg.size(),
                                                           /*Durable=*/false);
        } catch (const std::exception&) {
        }
    }
    return !Stop.load();
}

}  // namespace

PhotoPrefetch::~PhotoPrefetch() { Cancel(); }

void PhotoPrefetch::Join() {
    // The job catches every failure of its own; one of the thread's start-up is not the window's either.
    try {
        Worker.Join();
    } catch (...) {
        if (Job) Job->Ok = false;
    }
}

void PhotoPrefetch::Start(const std::string& NewPath, const Settings& S) {
    // The same photo asked for again (a retried recognition): what runs or ran already serves.
    if (Job && NewPath == Path && S == Made) return;
    Cancel();
    Path = NewPath;
    Made = S;
    Version = FileVersionOf(Path);
    auto job = std::make_shared<Work>();
    job->Pictures = std::make_unique<Result>();
    job->Pictures->Made = S;
    // The thread keeps its own copies and its own share of the job: nothing it touches is the window's.
    const bool started = Worker.Start([job, path = NewPath, settings = S] {
        job->Ok = MakePictures(path, settings, job->Stop, *job->Pictures);
    });
    if (started) Job = std::move(job);
}

void PhotoPrefetch::Cancel() {
    if (!Job) return;
    Job->Stop = true;
    Join();
    Job.reset();
}

std::unique_ptr<PhotoPrefetch::Result> PhotoPrefetch::Take(const std::string& WantedPath, const Settings& S) {
    if (!Job) return nullptr;
    Join();
    std::shared_ptr<Work> job = std::move(Job);
    // The view and the temporary image are checked where they are used; the photo itself depends on the
    // file and on the reduction setting.
    if (!job->Ok || WantedPath != Path || S.ReduceOnLoad != Made.ReduceOnLoad ||
        !(FileVersionOf(WantedPath) == Version))
        return nullptr;
    return std::move(job->Pictures);
}
