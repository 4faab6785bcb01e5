// The pixel kernels beside the OpenCV operation a user would pick instead, on the same pictures, with
// OpenCV on as many threads as ours (one, unless a case says otherwise). Each case runs once before it is
// timed, so that no case pays for first touches of fresh memory. After the table, one line per pair: RATIO
// <ours> <size> <median ours / median OpenCV>.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AreaShrink.h"
#include "Rotate.h"
#include "Sharpen.h"
#include "MedianReporter.h"

namespace {

// A photo-like picture: smooth gradients with noise, rows padded to 4 bytes as the bitmaps are.
cv::Mat TestPhoto(int w, int h) {
    cv::Mat padded(h, (3 * w + 3) & ~3, CV_8UC1);
    cv::Mat view = padded(cv::Rect(0, 0, 3 * w, h)).reshape(3);
    cv::RNG rng(12345);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = view.ptr<uint8_t>(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<uint8_t>((x * 255 / w + rng.uniform(0, 16)) & 255);
            row[3 * x + 1] = static_cast<uint8_t>((y * 255 / h + rng.uniform(0, 16)) & 255);
            row[3 * x + 2] = static_cast<uint8_t>(((x + y) * 128 / (w + h) + rng.uniform(0, 64)) & 255);
        }
    }
    return view;
}

ImageView ViewOf(cv::Mat& m) { return {m.cols, m.rows, static_cast<std::ptrdiff_t>(m.step), m.data}; }
ConstImageView ViewOf(const cv::Mat& m) {
    return {m.cols, m.rows, static_cast<std::ptrdiff_t>(m.step), m.data};
}

struct ShrinkCase {
    int sw, sh, w, h;
    int threads;  // ours and OpenCV alike
};
// The load, view and slot reductions on one thread; the load reduction also as the program runs it.
const ShrinkCase ShrinkCases[] = {{4000, 3000, 3000, 2250, 1},
                                  {3000, 2250, 533, 400, 1},
                                  {3000, 2000, 378, 252, 1},
                                  {4000, 3000, 3000, 2250, 8}};

std::string SizeName(const ShrinkCase& c) {
    return std::to_string(c.sw) + "x" + std::to_string(c.sh) + "->" + std::to_string(c.w) + "x" +
           std::to_string(c.h) + (c.threads > 1 ? "/" + std::to_string(c.threads) + "threads" : "");
}

void OursShrink(benchmark::State& state, ShrinkCase c) {
    cv::Mat src = TestPhoto(c.sw, c.sh);
    cv::Mat dst = TestPhoto(c.w, c.h);
    const auto run = [&] { AreaShrink(ViewOf(src), ViewOf(dst), c.threads); };
    run();
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
}

void OpenCvShrink(benchmark::State& state, ShrinkCase c) {
    cv::Mat src = TestPhoto(c.sw, c.sh);
    cv::Mat dst;
    cv::setNumThreads(c.threads);
    cv::resize(src, dst, cv::Size(c.w, c.h), 0, 0, cv::INTER_AREA);
    for (auto _ : state) {
        cv::resize(src, dst, cv::Size(c.w, c.h), 0, 0, cv::INTER_AREA);
        benchmark::ClobberMemory();
    }
    cv::setNumThreads(1);
}

void OursSharpen(benchmark::State& state, int side) {
    const cv::Mat photo = TestPhoto(side, side);
    cv::Mat work = TestPhoto(side, side);
    for (auto _ : state) {
        state.PauseTiming();
        photo.copyTo(work);
        state.ResumeTiming();
        SharpenPixels(ViewOf(work));
        benchmark::ClobberMemory();
    }
}

// The same step in OpenCV: a 3 x 3 Gaussian blur, the luma of picture and blur, and each pixel scaled
// by its moved luma over its luma.
void OpenCvSharpen(benchmark::State& state, int side) {
    const cv::Mat photo = TestPhoto(side, side);
    const cv::Matx13f lumaWeights(151 / 255.f, 77 / 255.f, 28 / 255.f);
    cv::Mat blur, pictureF, blurF, luma, blurLuma, moved, scale, scale3, outF, out;
    const auto run = [&] {
        cv::GaussianBlur(photo, blur, cv::Size(3, 3), 0);
        photo.convertTo(pictureF, CV_32F);
        blur.convertTo(blurF, CV_32F);
        cv::transform(pictureF, luma, lumaWeights);
        cv::transform(blurF, blurLuma, lumaWeights);
        cv::addWeighted(luma, 1.5, blurLuma, -0.5, 0, moved);
        cv::divide(moved, luma, scale);
        cv::merge(std::vector<cv::Mat>{scale, scale, scale}, scale3);
        cv::multiply(pictureF, scale3, outF);
        outF.convertTo(out, CV_8U);
    };
    run();
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
}

void OursRotate(benchmark::State& state, int side) {
    const cv::Mat photo = TestPhoto(side, side);
    cv::Mat target = TestPhoto(side, side);
    const auto run = [&] { RotatePixels(ViewOf(photo), ViewOf(target), 123); };
    run();
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
}

// The same step in OpenCV, which has no single call for it: the 3 x 3 Gaussian blur of the picture, then
// each target pixel taken from the turned position without interpolation.
void OpenCvRotate(benchmark::State& state, int side) {
    const cv::Mat photo = TestPhoto(side, side);
    const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(side / 2.f, side / 2.f), -12.3, 1.0);
    cv::Mat smooth, target;
    const auto run = [&] {
        cv::GaussianBlur(photo, smooth, cv::Size(3, 3), 0);
        cv::warpAffine(smooth, target, turn, photo.size(), cv::INTER_NEAREST);
    };
    run();
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
}

struct Pair {
    std::string ours, size, oursName, openCvName;
};

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    std::vector<Pair> pairs;
    const auto add = [&](const std::string& ours, const std::string& size, auto oursFn, auto cvFn, auto arg) {
        const std::string a = ours + "/" + size, b = "OpenCV/" + size + "/" + ours;
        benchmark::RegisterBenchmark(a.c_str(), oursFn, arg)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(b.c_str(), cvFn, arg)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        pairs.push_back({ours, size, a, b});
    };
    for (const ShrinkCase& c : ShrinkCases)
        add("HighQualityShrink", SizeName(c), OursShrink, OpenCvShrink, c);
    add("SharpenBitmap", "3000x3000", OursSharpen, OpenCvSharpen, 3000);
    add("RotateBitmapSmooth", "3000x3000", OursRotate, OpenCvRotate, 3000);

    MedianReporter reporter;
    RunInterleaved(argc, argv, reporter);
    for (const Pair& p : pairs) {
        const auto a = reporter.medians.find(p.oursName), b = reporter.medians.find(p.openCvName);
        if (a == reporter.medians.end() || b == reporter.medians.end()) continue;
        std::fflush(stdout);
        std::printf("RATIO %s %s %.2f\n", p.ours.c_str(), p.size.c_str(), a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
