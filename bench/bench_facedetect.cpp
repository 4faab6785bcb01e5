// One facedetect call of the library on a 3000 x 3000 JPEG beside what a user of OpenCV would write
// instead (imread + equalizeHist + detectMultiScale, same cascade and parameters, cascade loaded once),
// with OpenCV on one thread on both sides. After the table: RATIO facedetect 3000 <median library / median
// OpenCV>, and the time of a chin call after the first (which loads the landmark model).

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include "MedianReporter.h"

namespace {

constexpr int kSide = 3000;
constexpr int kMinSize = 200;       // the program's default smallest face
constexpr int kNeighbours = 3;      // the program's default strictness
constexpr double kScaleStep = 1.1;  // the library's normal pass
const std::string kCascade = std::string(LUMORA_PROGRAM_DIR) + "/haarcascade_frontalface_default.xml";
const std::string kChinFile = std::string(LUMORA_PROGRAM_DIR) + "/ago.xml";

struct Library {
    void* handle = nullptr;
    void (*setMinSize)(int, int) = nullptr;
    int (*facedetect)(const char*, unsigned char, const char*, int, int) = nullptr;
    int (*getRect)(int, int) = nullptr;

    bool Open() {
        handle = dlopen((std::string(LUMORA_PROGRAM_DIR) + "/libfacedetect.so").c_str(), RTLD_NOW);
        if (handle == nullptr) return false;
        setMinSize = reinterpret_cast<decltype(setMinSize)>(dlsym(handle, "setMinSize"));
        facedetect = reinterpret_cast<decltype(facedetect)>(dlsym(handle, "facedetect"));
        getRect = reinterpret_cast<decltype(getRect)>(dlsym(handle, "getRect"));
        return setMinSize && facedetect && getRect;
    }
};

Library lib;
std::string bigPhoto;   // 3000 x 3000 JPEG
std::string chinStrip;  // the strip below the face's middle in it

// The portrait scaled up to 3000 pixels high and centred on a black square, as the program hands it over.
void WriteBigPhoto(const std::filesystem::path& folder) {
    const cv::Mat portrait = cv::imread(std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg");
    cv::Mat scaled;
    cv::resize(portrait, scaled, cv::Size(portrait.cols * kSide / portrait.rows, kSide), 0, 0,
               cv::INTER_CUBIC);
    cv::Mat square(kSide, kSide, CV_8UC3, cv::Scalar::all(0));
    scaled.copyTo(square(cv::Rect((kSide - scaled.cols) / 2, 0, scaled.cols, kSide)));
    bigPhoto = (folder / "big.jpg").string();
    cv::imwrite(bigPhoto, square, {cv::IMWRITE_JPEG_QUALITY, 90});
}

bool WriteChinStrip(const std::filesystem::path& folder) {
    lib.setMinSize(kMinSize, kMinSize);
    if (lib.facedetect(bigPhoto.c_str(), 0, kCascade.c_str(), 0, kNeighbours) != 0) return false;
    const int l = lib.getRect(0, 0), t = lib.getRect(1, 0), r = lib.getRect(2, 0), b = lib.getRect(3, 0);
    const int fh = b - t, y0 = fh / 2 + t;
    const cv::Mat photo = cv::imread(bigPhoto);
    chinStrip = (folder / "strip.jpg").string();
    return cv::imwrite(chinStrip, photo(cv::Rect(l, y0, r - l, std::min(fh, kSide - y0))),
                       {cv::IMWRITE_JPEG_QUALITY, 90});
}

void LibraryFacedetect(benchmark::State& state) {
    lib.setMinSize(kMinSize, kMinSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.facedetect(bigPhoto.c_str(), 0, kCascade.c_str(), 0, kNeighbours));
    state.counters["faces"] = lib.getRect(-1, -1);
}

void OpenCvDetect(benchmark::State& state) {
    static cv::CascadeClassifier cascade(kCascade);
    std::vector<cv::Rect> faces;
    for (auto _ : state) {
        cv::Mat grey = cv::imread(bigPhoto, cv::IMREAD_GRAYSCALE);
        cv::equalizeHist(grey, grey);
        cascade.detectMultiScale(grey, faces, kScaleStep, kNeighbours, 0, cv::Size(kMinSize, kMinSize));
    }
    state.counters["faces"] = double(faces.size());
}

void LibraryChin(benchmark::State& state) {
    lib.setMinSize(kMinSize / 8, kMinSize / 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.facedetect(chinStrip.c_str(), 0, kChinFile.c_str(), 0, kNeighbours));
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    if (!lib.Open()) {
        std::fprintf(stderr, "cannot load libfacedetect.so from %s\n", LUMORA_PROGRAM_DIR);
        return 1;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumora_bench_facedetect_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WriteBigPhoto(folder);
    if (!WriteChinStrip(folder)) {
        std::fprintf(stderr, "no face found in the 3000 x 3000 picture\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    // The first chin call loads the landmark model; the benchmark below times the calls after it.
    lib.setMinSize(kMinSize / 8, kMinSize / 8);
    const auto start = std::chrono::steady_clock::now();
    const int firstChin = lib.facedetect(chinStrip.c_str(), 0, kChinFile.c_str(), 0, kNeighbours);
    const double firstChinMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    for (auto [name, fn] : {std::make_pair("facedetect/3000", &LibraryFacedetect),
                            std::make_pair("OpenCV/3000/facedetect", &OpenCvDetect),
                            std::make_pair("facedetect/chin", &LibraryChin)})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);

    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const auto ours = reporter.medians.find("facedetect/3000"),
               theirs = reporter.medians.find("OpenCV/3000/facedetect");
    if (ours != reporter.medians.end() && theirs != reporter.medians.end())
        std::printf("RATIO facedetect 3000 %.2f\n", ours->second / theirs->second);
    const auto chin = reporter.medians.find("facedetect/chin");
    std::printf("TIME facedetect chin first %.1f ms (status %d, loads the landmark model)\n", firstChinMs,
                firstChin);
    if (chin != reporter.medians.end()) std::printf("TIME facedetect chin later %.2f ms\n", chin->second);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
