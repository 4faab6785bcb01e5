#pragma once
// The next photo of a folder batch prepared on a thread of its own while the window thread waits (the
// recognition's fixed pauses): decoded and reduced on load as the settings ask, reduced to the view, and
// encoded on its black square as the recognition's temporary image. Only pure computation on its own
// bitmaps runs there; the window takes the results over, step by step in its own order, only when the file
// and every setting they were made with are still the same, and otherwise works as if nothing had been
// prepared.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"

class PhotoPrefetch {
  public:
    // What the results depend on besides the file.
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

    // Starts preparing Path, dropping whatever was prepared before.
    void Start(const std::string& Path, const Settings& S);
    // Waits for the thread and drops what it prepared.
    void Cancel();
    // The prepared photo of Path, when it was made from the file as it is now with the same settings;
    // otherwise null (the caller loads as usual). Waits for the thread. The result is the caller's until
    // the next Start, Take or Cancel.
    Result* Take(const std::string& Path, const Settings& S);

  private:
    void Join();

    std::thread Worker;
    std::string Path;
    TFileVersion Version;
    Settings Made;
    bool Ok = false;
    std::unique_ptr<Result> Prepared;
};
