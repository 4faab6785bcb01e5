#pragma once
// The next photo of a folder batch made ahead on a helper thread while the window thread waits (the
// recognition's fixed pauses): decoded and reduced on load as the settings ask, reduced to the view, and
// encoded on its black square as the recognition's temporary image. The thread computes only on a job it
// owns; the window takes the pictures over by value, and only when the very file and every setting they
// were made with are still the same; otherwise it works as if nothing had been made ahead. Without a
// thread the job is made when it is taken, on the window thread.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"
#include "HelperThread.h"
#include "SysUtils.h"

class PhotoPrefetch {
  public:
    // What the pictures depend on besides the file.
    struct Settings {
        bool ReduceOnLoad = true;  // "長辺が3000pixel以上の画像は縮小してから自動認識する"
        int ViewSide = 0;          // side of the square view
        int Quality = 90;          // "Jpeg画質"
        bool operator==(const Settings& O) const {
            return ReduceOnLoad == O.ReduceOnLoad && ViewSide == O.ViewSide && Quality == O.Quality;
        }
    };

    struct Result {
        Settings Made;  // what they were made with
        int DecodedWidth = 0, DecodedHeight = 0;
        TBitmap Photo;  // after the reduction on load
        bool ViewReady = false;
        TBitmap View;                         // the photo reduced to the view (when the reduction takes it)
        std::vector<unsigned char> TempJpeg;  // the photo on its black square as the recognition writes it
    };

    PhotoPrefetch() = default;
    ~PhotoPrefetch();
    PhotoPrefetch(const PhotoPrefetch&) = delete;
    PhotoPrefetch& operator=(const PhotoPrefetch&) = delete;

    // Starts making Path ahead, dropping whatever was made or running before.
    void Start(const std::string& Path, const Settings& S);
    // Stops a running job at its next row and drops what it made.
    void Cancel();
    // The pictures of Path, handed over, when they were made from the very file now at Path with the same
    // reduction setting; otherwise null (the caller loads as usual). Waits for the thread (or makes them
    // now, when no thread could be had); the prefetch holds nothing afterwards.
    std::unique_ptr<Result> Take(const std::string& Path, const Settings& S);
    // Whether a job was started and neither taken nor dropped since.
    bool Pending() const { return Job != nullptr; }

  private:
    // Shared by the window thread and the helper: the thread writes Pictures and Ok, and reads Stop.
    struct Work {
        std::atomic<bool> Stop{false};
        bool Ok = false;
        std::unique_ptr<Result> Pictures;
    };
    // Waits for the thread; afterwards Job is the window thread's alone.
    void Join();

    HelperThread Worker;
    std::string Path;
    TFileVersion Version;
    Settings Made;
    std::shared_ptr<Work> Job;
};
