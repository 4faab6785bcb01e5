#pragma once
// Camera-size portraits made from the small fixture portraits, the same bytes on every run: the batch
// benchmark and the batch-output test work through the same kinds of photo. Each is the fixture scaled
// (nearest neighbour) to a long side of 3000 pixels or more, so that loading reduces it, sometimes
// mirrored, sometimes set off-centre on a canvas of its own corner colour so that the recognition looks
// a second time; a photo without a face gives the error log its lines.

#include <algorithm>
#include <string>
#include <vector>

#include "Graphics.h"
#include "Jpeg.h"

namespace portraits {

struct Spec {
    std::string fixture;  // file in the fixture folder; empty: a ramp picture with no face
    int longSide = 3000;
    bool mirrored = false;
    int padPercent = 0;   // canvas this much wider than the portrait, which stands at its right edge
    bool turned = false;  // the whole photo turned a quarter clockwise, as a camera held sideways leaves it
};

namespace detail {
inline void TurnQuarterClockwise(TBitmap& picture) {
    TBitmap turned;
    turned.SetPixelFormat(pf24bit);
    const int w = picture.Width(), h = picture.Height();
    turned.SetSizeForOverwrite(h, w);
    for (int y = 0; y < w; ++y) {
        unsigned char* row = turned.ScanLine(y);
        for (int x = 0; x < h; ++x) {
            const unsigned char* p = picture.ScanLine(h - 1 - x) + 3 * y;
            row[3 * x] = p[0];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[2];
        }
    }
    picture.SwapPixels(turned);
}
}  // namespace detail

// Writes the photo of Spec as a JPEG (quality 90) at Path.
inline void Write(const std::string& FixtureFolder, const Spec& S, const std::string& Path) {
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    if (S.fixture.empty()) {
        const int w = S.longSide, h = S.longSide * 2 / 3;
        out.SetSize(w, h);
        for (int y = 0; y < h; ++y) {
            unsigned char* row = out.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                row[3 * x] = 128;
                row[3 * x + 1] = static_cast<unsigned char>(y * 255 / (h - 1));
                row[3 * x + 2] = static_cast<unsigned char>(x * 255 / (w - 1));
            }
        }
    } else {
        TBitmap in;
        {
            TJPEGImage jpeg;
            jpeg.LoadFromFile(FixtureFolder + "/" + S.fixture);
            jpeg.AssignTo(&in);
        }
        const int longest = std::max(in.Width(), in.Height());
        const int w = in.Width() * S.longSide / longest, h = in.Height() * S.longSide / longest;
        const int canvas = w * (100 + S.padPercent) / 100, left = canvas - w;
        out.SetSize(canvas, h);
        const unsigned char* corner = in.ScanLine(0);
        for (int y = 0; y < h; ++y) {
            const unsigned char* src = in.ScanLine(y * in.Height() / h);
            unsigned char* row = out.ScanLine(y);
            for (int x = 0; x < canvas; ++x) {
                const unsigned char* p = corner;
                if (x >= left) {
                    const int sx = (x - left) * in.Width() / w;
                    p = src + 3 * (S.mirrored ? in.Width() - 1 - sx : sx);
                }
                row[3 * x] = p[0];
                row[3 * x + 1] = p[1];
                row[3 * x + 2] = p[2];
            }
        }
    }
    if (S.turned) detail::TurnQuarterClockwise(out);
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(90);
    jpeg.Assign(&out);
    jpeg.SaveToFile(Path);
}

// The benchmark's batch: Count portraits of both fixtures with long sides spread over 3000..4000 pixels,
// every third one off-centre, every other pair mirrored.
inline std::vector<Spec> BatchSet(int Count) {
    std::vector<Spec> specs;
    for (int i = 0; i < Count; ++i) {
        Spec s;
        s.fixture = i % 2 == 0 ? "portrait-oval-office.jpg" : "astronaut.jpg";
        s.longSide = 3000 + (Count > 1 ? i * 1000 / (Count - 1) : 0);
        s.mirrored = (i / 2) % 2 == 1;
        s.padPercent = i % 3 == 2 ? 40 : 0;
        specs.push_back(s);
    }
    return specs;
}

// The batch benchmark's photos: Count portraits whose long side, padding included, is spread over 3000..4000
// pixels; every sixth one off-centre on a canvas 20 % wider (the portrait fixture is tall enough for that
// to stay within its height), every other pair mirrored, every fourth turned a quarter.
inline std::vector<Spec> BenchmarkSet(int Count) {
    std::vector<Spec> specs = BatchSet(Count);
    for (int i = 0; i < Count; ++i) {
        specs[i].padPercent = i % 6 == 2 ? 20 : 0;
        specs[i].turned = i % 4 == 3;
    }
    return specs;
}

// A few photos for the suite, one of each kind: plain, mirrored and off-centre, and one with no face.
inline std::vector<Spec> SmallSet() {
    return {{"portrait-oval-office.jpg", 3000, false, 0},
            {"astronaut.jpg", 3100, true, 40},
            {"portrait-oval-office.jpg", 3200, true, 40},
            {"", 3000, false, 0}};
}

}  // namespace portraits
