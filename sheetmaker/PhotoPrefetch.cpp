#include "PhotoPrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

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
    // The reading ended without its rows: whoever waits for them stops.
    void Fail() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Failed = true;
        }
        Changed.notify_all();
    }
    // Waits until row Y is finished; false when it never will be.
    bool WaitFor(int Y) {
        std::unique_lock<std::mutex> lock(Mutex);
        Changed.wait(lock, [&] { return Done > Y || Failed; });
        return Done > Y;
    }

  private:
    static constexpr int kStep = 32;
    const int Total;
    int Told = 0;  // the reader's own
    std::mutex Mutex;
    std::condition_variable Changed;
    int Done = 0;
    bool Failed = false;
};

// Tells the encoding that the reading is over, however it ended; Finished before it has told all rows.
struct FailUnlessFinished {
    RowProgress& Progress;
    ~FailUnlessFinished() { Progress.Fail(); }
};

// The photo's pixel steps of the loading, as the window takes them: the photo is read row by row and
// reduced as it comes, so that no more than the reduced photo is held, and the recognition's image is
// encoded on a second thread right behind the rows. False where the window would do something this
// cannot (a refused reduction falls back to a stretch through the window's scratch bitmap), the file does
// not decode or the job was dropped; the window then loads as usual.
bool MakePictures(const std::string& Path, const PhotoPrefetch::Settings& S, const std::atomic<bool>& Stop,
                  PhotoPrefetch::Result& R) {
    const auto checkStop = [&Stop] {
        if (Stop.load(std::memory_order_relaxed)) throw Stopped();
    };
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
    const ImageView photo = ViewOf(R.Photo);

    // The recognition's image: the photo centred on a black square of its long side, encoded a row at a
    // time without the square itself. A drop or a failed reading ends the encoding as a failed one.
    const int side = pw > ph ? pw : ph;
    int ox, oy;
    view::SquareOffset(pw, ph, ox, oy);
    RowProgress progress(ph);
    bool encodingStopped = false;
    const auto encode = [&] {
        try {
            std::vector<uint8_t> row(3 * static_cast<size_t>(side), 0);
            R.TempJpeg = EncodeJpegRows(side, side, S.Quality, [&](int y) -> const unsigned char* {
                checkStop();
                std::fill(row.begin(), row.end(), 0);
                if (y >= oy && y < oy + ph) {
                    if (!progress.WaitFor(y - oy)) throw Stopped();
                    std::memcpy(row.data() + 3 * ox, photo.Row(y - oy), 3 * static_cast<size_t>(pw));
                }
                return row.data();
            });
        } catch (const Stopped&) {
            encodingStopped = true;
        } catch (const std::exception&) {
            R.TempJpeg.clear();
        }
    };
    // Declared in this order so that the encoding hears of any end of the reading before it is joined.
    HelperThread encoder;
    const bool encodingAlong = encoder.Start(std::ref(encode));
    FailUnlessFinished readingOver{progress};

    try {
        const auto readRow = [&](uint8_t* row) {
            checkStop();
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
    if (encodingAlong) {
        encoder.Join();
    } else {
        encode();
    }
    if (encodingStopped) return false;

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
