#include "PhotoPrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

#include "AreaShrink.h"
#include "BitmapView.h"
#include "Jpeg.h"
#include "ViewGeometry.h"

namespace {

// Threads of a reduction made ahead: the rest of the machine stays for the face search that runs meanwhile.
constexpr int kPrefetchShrinkThreads = 4;

// Thrown by a row source when the window dropped the job: it ends between two rows.
struct Stopped {};

// How many rows of the photo are finished, told by the reading to the encoding that follows it. Told in
// steps of some rows: a wake-up per row would cost more than the rows.
class RowProgress {
  public:
    explicit RowProgress(int Total) : Total(Total) {}
    void Finished(int Rows) {
        if (Rows - Told < kStep && Rows < Total) return;
        Told = Rows;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Done = Rows;
        }
        Changed.notify_all();
    }
    // The reading is over, however it ended: whoever waits for rows that did not come stops waiting.
    void End() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Ended = true;
        }
        Changed.notify_all();
    }
    // Waits until row Y is finished; false when it never will be.
    bool WaitFor(int Y) {
        std::unique_lock<std::mutex> lock(Mutex);
        Changed.wait(lock, [&] { return Done > Y || Ended; });
        return Done > Y;
    }

  private:
    static constexpr int kStep = 32;
    const int Total;
    int Told = 0;  // the reader's own
    std::mutex Mutex;
    std::condition_variable Changed;
    int Done = 0;
    bool Ended = false;
};

// The photo's pixel steps of the loading, as the window takes them: the photo is read row by row and
// reduced as it comes, so that no more than the reduced photo is held, and the recognition's image is
// encoded on a second thread right behind the rows. False where the window would do something this
// cannot (a refused reduction falls back to a stretch through the window's scratch bitmap), the file does
// not decode or the job was dropped; the window then loads as usual.
bool MakePictures(const std::string& Path, const PhotoPrefetch::Settings& S, const std::atomic<bool>& Stop,
                  PhotoPrefetch::Result& R) {
    if (Stop.load()) return false;  // dropped before it had a thread
    std::unique_ptr<TJpegRowReader> reader;
    int pw = 0, ph = 0;
    bool reduce = false;
    try {
        reader = std::make_unique<TJpegRowReader>(Path);
        const int w = reader->Width(), h = reader->Height();
        R.DecodedWidth = w;
        R.DecodedHeight = h;
        pw = w;
        ph = h;
        if (S.ReduceOnLoad && view::NeedsLoadReduction(w, h)) {
            view::LoadReducedSize(w, h, pw, ph);
            const int code = ShrinkRefusal(w, h, pw, ph);
            if (code != 0 && code != ShrinkSameSize) return false;
            reduce = code == 0;
        }
        R.Photo.SetPixelFormat(pf24bit);
        R.Photo.SetSizeForOverwrite(pw, ph);
    } catch (const std::exception&) {
        return false;
    }
    const ImageView photo = ViewOf(&R.Photo);

    // The recognition's image: the photo centred on a black square of its long side, encoded a row at a
    // time without the square itself. Each row waits for the photo row it shows (one above the photo for
    // its first row, one below for its last); a dropped job or a reading that ended short ends the
    // encoding, which then leaves no image.
    const int side = pw > ph ? pw : ph;
    int ox, oy;
    view::SquareOffset(pw, ph, ox, oy);
    RowProgress progress(ph);
    const auto encode = [&] {
        try {
            std::vector<uint8_t> row(3 * static_cast<size_t>(side), 0);
            R.TempJpeg = EncodeJpegRows(side, side, S.Quality, [&](int y) -> const unsigned char* {
                const int py = y - oy;
                if (Stop.load(std::memory_order_relaxed) || !progress.WaitFor(std::clamp(py, 0, ph - 1)))
                    return nullptr;
                std::fill(row.begin(), row.end(), 0);
                if (py >= 0 && py < ph)
                    std::memcpy(row.data() + 3 * ox, photo.Row(py), 3 * static_cast<size_t>(pw));
                return row.data();
            });
        } catch (const std::exception&) {
            R.TempJpeg.clear();
        }
    };
    HelperThread encoder;
    encoder.Start(std::ref(encode));

    bool read = false;
    try {
        const auto readRow = [&](uint8_t* row) {
            if (Stop.load(std::memory_order_relaxed)) throw Stopped();
            reader->ReadRows(&row, 1);
        };
        const auto rowsDone = [&](int rows) { progress.Finished(rows); };
        if (reduce) {
            AreaShrinkRows(reader->Width(), reader->Height(), readRow, photo, FastestShrinkKernel(),
                           rowsDone);
        } else {
            for (int y = 0; y < ph; ++y) {
                readRow(photo.Row(y));
                rowsDone(y + 1);
            }
        }
        reader.reset();

        int fw, fh;
        view::FittedSize(pw, ph, S.ViewSide, fw, fh);
        if (!Stop.load() && S.ViewSide > 0 && ShrinkRefusal(pw, ph, fw, fh) == 0) {
            R.View.SetPixelFormat(pf24bit);
            R.View.SetSizeForOverwrite(fw, fh);
            AreaShrink(photo, ViewOf(&R.View), kPrefetchShrinkThreads);
            R.ViewReady = true;
        }
        read = true;
    } catch (...) {  // Stopped, a photo that does not decode, no memory
    }
    progress.End();
    encoder.Join();  // (the encoding runs here when it had no thread of its own)
    return read && !Stop.load();
}

}  // namespace

PhotoPrefetch::~PhotoPrefetch() { Cancel(); }

void PhotoPrefetch::Join() {
    // The job catches every failure of its own; anything else only means that nothing was made.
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
    Worker.Start([job, path = NewPath, settings = S] {
        job->Ok = MakePictures(path, settings, job->Stop, *job->Pictures);
    });
    Job = std::move(job);
}

void PhotoPrefetch::Cancel() {
    if (!Job) return;
    Job->Stop = true;
    Join();
    Job.reset();
}

std::unique_ptr<PhotoPrefetch::Result> PhotoPrefetch::Take(const std::string& WantedPath, const Settings& S) {
    if (!Job) return nullptr;
    // The view and the temporary image are checked where they are used; the photo itself depends on the
    // file and on the reduction setting.
    if (WantedPath != Path || S.ReduceOnLoad != Made.ReduceOnLoad) {
        Cancel();
        return nullptr;
    }
    Join();
    std::shared_ptr<Work> job = std::move(Job);
    if (!job->Ok || !(FileVersionOf(WantedPath) == Version)) return nullptr;
    return std::move(job->Pictures);
}
