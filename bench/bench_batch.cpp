// The whole automatic batch of the sheet maker: its own work beyond the waits the program prescribes, and
// the same batch with those waits made zero beside a plain OpenCV pipeline doing the same job.
//
// Photos: 24 portraits whose long side, padding included, is 3000 to 4000 pixels, some mirrored, some
// off-centre, some turned a quarter (Portraits.h). The batch: the photos dropped as a folder on the main
// window with the default settings and the built-in layout, and worked through by "自動連続処理を行う":
// each photo opened (reduced to a 3000-pixel long side), recognised by the face library, cropped and
// composed onto a sheet of its own, with trimmed copy, face crop and preview. Each run is a child process
// of its own that has already worked through one photo (the library's models are loaded), so that its
// memory high-water mark is the run's own.
//
// The prescribed waits (500 ms after loading the library for each recognition, 50 ms before saving each
// face crop) go through the platform's sleeps, which add up what they waited: each wait counts whole, the
// work that runs in it (the library's passes, the face crop's saving) included, but never beyond its
// length. With --no-waits they return at once instead, and the outputs stay the same.
//
// The plain pipeline, per photo, with OpenCV on as many threads as the batch has processors: decode,
// reduce to a 3000-pixel long side (INTER_AREA), the same face cascade with the batch's minimum face size,
// scale step and neighbours on the equalised grey picture, a crop with the layout's head-top and chin
// margins (the centre of the photo when no face is found), a resize to the 378 x 496 slot (INTER_AREA),
// a white 1051 x 1500 sheet with the slot photo in its four slots, and the sheet, the face crop and the
// slot photo encoded at quality 90 into files. No chin pass.
//
// After the table, per photo:
//   BEYOND_WAITS_MS batch <batch minus the waits it slept, median of its runs>
//   BEYOND_WAITS_MS batch-2cores <the same with the batch child pinned to two processors>
//   PIPELINE_MS opencv <the plain pipeline>
//   RATIO batch-nowait-over-opencv <median batch without waits / median pipeline>
//   PEAK_RSS_MB batch <median high-water mark of the batch with its waits>
//   PEAK_RSS_MB opencv <the same of the pipeline>

#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "CoreSeams.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "MedianReporter.h"
#include "Messages.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSeams.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 24;
const fs::path kFolder = fs::temp_directory_path() / "lumora-bench-batch";
const fs::path kPhotoFolder = kFolder / "photos";
const fs::path kWarmFolder = kFolder / "warm-up";
const fs::path kPipelineOut = kFolder / "opencv";

std::string PhotoName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    return name;
}

void PreparePhotos() {
    fs::remove_all(kFolder);
    fs::create_directories(kPhotoFolder);
    fs::create_directories(kWarmFolder);
    for (const char* name : {"libfacedetect.so", "haarcascade_frontalface_default.xml", "ago.xml"})
        fs::create_symlink(fs::path(LUMORA_PROGRAM_DIR) / name, kFolder / name);
    const std::vector<portraits::Spec> specs = portraits::BenchmarkSet(kPhotos);
    for (int i = 0; i < kPhotos; ++i)
        portraits::Write(LUMORA_FIXTURE_DIR, specs[i], (kPhotoFolder / PhotoName(i)).string());
    portraits::Write(LUMORA_FIXTURE_DIR, specs[1], (kWarmFolder / "w.jpg").string());
}

// ---- what every child does

long StatusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Keeps the first Count processors of those the process may run on.
void PinToProcessors(int Count) {
    cpu_set_t allowed, pinned;
    CPU_ZERO(&pinned);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < Count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &pinned);
            ++kept;
        }
    sched_setaffinity(0, sizeof pinned, &pinned);
}

int ProcessorsAllowed() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
    return std::max(1, CPU_COUNT(&allowed));
}

// Runs Job once to warm up, then timed from a fresh high-water mark; prints "<ms> <high-water kB> <slept
// ms>".
template <typename Warm, typename Job>
int TimedChild(Warm warm, Job job) {
    warm();
    // From here the high-water mark counts the run alone (on top of what is resident already).
    std::ofstream("/proc/self/clear_refs") << "5";
    const double sleptBefore = CoreSeams::SleptMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    job();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld %.3f\n", ms, StatusKilobytes("VmHWM:"),
                CoreSeams::SleptMilliseconds() - sleptBefore);
    std::fflush(stdout);
    std::_Exit(0);  // nothing needs tidying; the parent only reads the line
}

// ---- the batch

void ClearOutputs() {
    for (const char* name : {"写真シート", "トリミング画像", "認識画像", "自動認識エラーログ.txt"})
        fs::remove_all(kFolder / name);
}

void RunFolder(const fs::path& folder) {
    DeliverFileDrop(Form1->ScrollBox1, {folder.string()}, TPoint(20, 20));
    Form1->CheckBox3->SetChecked(true);
    Form1->BitBtn3->Click();
}

int BatchChild(bool noWaits) {
    CoreSeams::SkipSleeps(noWaits);
    TestSeams::SetProgramFilePath((kFolder / "Lumora").string());
    TestSeams::InstallMessageBoxResponder(IDNO);
    TestSeams::RecordShellOpens(true);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Form1->Show();
    Application->ProcessMessages();
    return TimedChild(
        [] {
            RunFolder(kWarmFolder);
            ClearOutputs();
        },
        [] { RunFolder(kPhotoFolder); });
}

// ---- the plain pipeline

struct SlotLayout {
    int sheetWidth = 1051, sheetHeight = 1500;
    int width = 378, height = 496, headTop = 59, chin = 118;  // slot 0 of the built-in layout
    int haarTop = 30, haarBottom = 7;                         // percent of the face height
    cv::Point centres[4] = {{301, 366}, {750, 366}, {301, 935}, {750, 935}};
};

// The slot-proportioned part of Photo that puts head top and chin on the layout's margins, black where it
// leaves the photo; the largest centred one when there is no face.
cv::Mat CropForSlot(const cv::Mat& photo, const std::vector<cv::Rect>& faces, const SlotLayout& L) {
    cv::Rect crop;
    if (faces.empty()) {
        const double s = std::min(photo.cols / double(L.width), photo.rows / double(L.height));
        crop = cv::Rect(0, 0, int(L.width * s), int(L.height * s));
        crop.x = (photo.cols - crop.width) / 2;
        crop.y = (photo.rows - crop.height) / 2;
    } else {
        const cv::Rect& f = faces[0];
        const double top = f.y - f.height * L.haarTop / 100.0;
        const double chin = f.y + f.height + f.height * L.haarBottom / 100.0;
        const double s = (chin - top) / (L.height - L.headTop - L.chin);
        crop = cv::Rect(int(f.x + f.width / 2.0 - L.width * s / 2), int(top - L.headTop * s),
                        int(L.width * s), int(L.height * s));
    }
    cv::Mat out(crop.size(), photo.type(), cv::Scalar::all(0));
    const cv::Rect inside = crop & cv::Rect(0, 0, photo.cols, photo.rows);
    if (!inside.empty()) photo(inside).copyTo(out(inside - crop.tl()));
    return out;
}

struct Pipeline {
    cv::CascadeClassifier cascade;
    SlotLayout layout;
    int minFace = 0, neighbours = 0, quality = 0;

    Pipeline() {
        cascade.load((kFolder / "haarcascade_frontalface_default.xml").string());
        // The settings dialog's defaults, as the batch runs with them.
        Application->CreateForm(Form2);
        minFace = Form2->SmallestFace();
        neighbours = Form2->DetectionStrictness();
        quality = Form2->JpegQuality();
    }

    void Photo(const fs::path& file, const fs::path& out) {
        cv::Mat photo = cv::imread(file.string(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        const int longSide = std::max(photo.cols, photo.rows);
        if (longSide > 3000) {
            cv::Mat reduced;
            cv::resize(photo, reduced, cv::Size(photo.cols * 3000 / longSide, photo.rows * 3000 / longSide),
                       0, 0, cv::INTER_AREA);
            photo = reduced;
        }
        cv::Mat grey, equalised;
        cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
        cv::equalizeHist(grey, equalised);
        std::vector<cv::Rect> faces;
        cascade.detectMultiScale(equalised, faces, 1.1, neighbours, 0, cv::Size(minFace, minFace));
        std::sort(faces.begin(), faces.end(),
                  [](const cv::Rect& a, const cv::Rect& b) { return a.area() > b.area(); });

        cv::Mat slot;
        cv::resize(CropForSlot(photo, faces, layout), slot, cv::Size(layout.width, layout.height), 0, 0,
                   cv::INTER_AREA);
        cv::Mat sheet(layout.sheetHeight, layout.sheetWidth, CV_8UC3, cv::Scalar::all(255));
        for (const cv::Point& c : layout.centres)
            slot.copyTo(sheet(
                cv::Rect(c.x - layout.width / 2, c.y - layout.height / 2, layout.width, layout.height)));
        const std::vector<int> params = {cv::IMWRITE_JPEG_QUALITY, quality};
        const std::string name = file.filename().string();
        cv::imwrite((out / "sheets" / name).string(), sheet, params);
        cv::imwrite((out / "trimmed" / name).string(), slot, params);
        if (!faces.empty()) cv::imwrite((out / "faces" / name).string(), photo(faces[0]), params);
    }

    void Folder(const fs::path& folder) {
        fs::remove_all(kPipelineOut);
        for (const char* sub : {"sheets", "trimmed", "faces"}) fs::create_directories(kPipelineOut / sub);
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) Photo(f, kPipelineOut);
    }
};

int PipelineChild() {
    cv::setNumThreads(ProcessorsAllowed());
    Pipeline pipeline;
    return TimedChild([&] { pipeline.Folder(kWarmFolder); }, [&] { pipeline.Folder(kPhotoFolder); });
}

// ---- the parent

struct ChildRun {
    double ms = 0;
    long hwmKb = 0;
    double sleptMs = 0;
};

std::map<std::string, std::vector<ChildRun>> childRuns;

void Child(benchmark::State& state, const std::string& name, const std::string& arguments) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (auto _ : state) {
        FILE* child = popen((self + " " + arguments).c_str(), "r");
        ChildRun run;
        if (!child || std::fscanf(child, "%lf %ld %lf", &run.ms, &run.hwmKb, &run.sleptMs) != 3) {
            if (child) pclose(child);
            state.SkipWithError("the child failed");
            return;
        }
        pclose(child);
        childRuns[name].push_back(run);
        state.SetIterationTime(run.ms / 1000.0);
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename Of>
double MedianOf(const std::string& name, Of of) {
    std::vector<double> values;
    for (const ChildRun& run : childRuns[name]) values.push_back(of(run));
    return Median(values);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // For profiling: --prepare makes the photos and leaves them; a child option then runs one batch.
    if (argc > 2 && std::string(argv[1]) == "--cores") PinToProcessors(std::atoi(argv[2]));
    const std::string mode = argc > 1 ? argv[argc - 1] : "";
    if (mode == "--batch-child") return BatchChild(false);
    if (mode == "--batch-child-no-waits") return BatchChild(true);
    if (mode == "--opencv-child") return PipelineChild();
    if (mode == "--prepare") {
        PreparePhotos();
        return 0;
    }
    PreparePhotos();
    const struct {
        const char* name;
        const char* arguments;
    } runs[] = {{"batch", "--batch-child"},
                {"batch-2cores", "--cores 2 --batch-child"},
                {"batch-nowait", "--batch-child-no-waits"},
                {"opencv", "--opencv-child"}};
    for (const auto& r : runs)
        benchmark::RegisterBenchmark((std::string(r.name) + "/24").c_str(), Child, std::string(r.name),
                                     std::string(r.arguments))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    MedianReporter reporter;
    RunInterleaved(argc, argv, reporter);
    std::fflush(stdout);
    const auto beyond = [](const ChildRun& r) { return (r.ms - r.sleptMs) / kPhotos; };
    const auto perPhoto = [](const ChildRun& r) { return r.ms / kPhotos; };
    const auto megabytes = [](const ChildRun& r) { return r.hwmKb / 1024.0; };
    if (!childRuns["batch"].empty()) std::printf("BEYOND_WAITS_MS batch %.0f\n", MedianOf("batch", beyond));
    if (!childRuns["batch-2cores"].empty())
        std::printf("BEYOND_WAITS_MS batch-2cores %.0f\n", MedianOf("batch-2cores", beyond));
    if (!childRuns["opencv"].empty()) std::printf("PIPELINE_MS opencv %.0f\n", MedianOf("opencv", perPhoto));
    if (!childRuns["batch-nowait"].empty() && !childRuns["opencv"].empty())
        std::printf("RATIO batch-nowait-over-opencv %.2f\n",
                    MedianOf("batch-nowait", perPhoto) / MedianOf("opencv", perPhoto));
    if (!childRuns["batch"].empty()) std::printf("PEAK_RSS_MB batch %.0f\n", MedianOf("batch", megabytes));
    if (!childRuns["opencv"].empty()) std::printf("PEAK_RSS_MB opencv %.0f\n", MedianOf("opencv", megabytes));
    benchmark::Shutdown();
    fs::remove_all(kFolder);
    return 0;
}
