// The whole automatic batch of the sheet maker against what any program must do for the same photos.
//
// Batch: 24 portraits of 3000 to 4000 pixels, made from the fixtures, dropped as a folder on the main
// window with the default settings and the built-in layout, and worked through by "自動連続処理を行う":
// each photo opened (reduced to a 3000-pixel long side), recognised by the face library, cropped and
// composed onto a sheet of its own, with trimmed copy, face crop and preview. Each batch runs in a child
// process of its own that has already worked through one photo (the library's models are loaded), so that
// its memory high-water mark is the batch's own.
//
// Floor, per photo: decoding it, the library's first face pass over the photo file, and encoding a sheet
// of the layout's size; plus the waits the program prescribes (500 ms after loading the library for each
// recognition, 50 ms before saving each face crop). After the table:
//   RATIO batch-over-waits-and-floor <median batch / (waits + median floor)>
//   PEAK_RSS_MB batch <median high-water mark of the batch>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FloorCodec.h"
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

std::string PhotoPath(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    return (kPhotoFolder / name).string();
}

void PreparePhotos() {
    fs::remove_all(kFolder);
    fs::create_directories(kPhotoFolder);
    fs::create_directories(kWarmFolder);
    for (const char* name : {"libfacedetect.so", "haarcascade_frontalface_default.xml", "ago.xml"})
        fs::create_symlink(fs::path(LUMORA_PROGRAM_DIR) / name, kFolder / name);
    const std::vector<portraits::Spec> specs = portraits::BatchSet(kPhotos);
    for (int i = 0; i < kPhotos; ++i) portraits::Write(LUMORA_FIXTURE_DIR, specs[i], PhotoPath(i));
    portraits::Write(LUMORA_FIXTURE_DIR, specs[1], (kWarmFolder / "w.jpg").string());
}

// ---- the batch, in a child process

void ClearOutputs() {
    for (const char* name : {"写真シート", "トリミング画像", "認識画像", "自動認識エラーログ.txt"})
        fs::remove_all(kFolder / name);
}

void RunFolder(const fs::path& folder) {
    DeliverFileDrop(Form1->ScrollBox1, {folder.string()}, TPoint(20, 20));
    Form1->CheckBox3->SetChecked(true);
    Form1->BitBtn3->Click();
}

long StatusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Prints "<batch ms> <high-water kB> <recognitions> <face crops>".
int BatchChild() {
    TestSeams::SetProgramFilePath((kFolder / "Lumora").string());
    TestSeams::InstallMessageBoxResponder(IDNO);
    TestSeams::RecordShellOpens(true);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Form1->Show();
    Application->ProcessMessages();

    RunFolder(kWarmFolder);
    ClearOutputs();
    // From here the high-water mark counts the batch alone (on top of what is resident already).
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto start = std::chrono::steady_clock::now();
    RunFolder(kPhotoFolder);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long hwm = StatusKilobytes("VmHWM:");

    int crops = 0;
    std::ifstream samples(kFolder / "認識画像" / "positive.txt");
    for (std::string line; std::getline(samples, line);) ++crops;
    std::printf("%.3f %ld %d %d\n", ms, hwm, Form1->State().BatchList->Count(), crops);
    std::fflush(stdout);
    std::_Exit(0);  // the forms need no tidying; the parent only reads the line
}

struct ChildRun {
    double ms = 0;
    long hwmKb = 0;
    int recognitions = 0;
    int crops = 0;
};

std::vector<ChildRun> childRuns;

void Batch(benchmark::State& state) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (auto _ : state) {
        FILE* child = popen((self + " --batch-child").c_str(), "r");
        ChildRun run;
        if (!child ||
            std::fscanf(child, "%lf %ld %d %d", &run.ms, &run.hwmKb, &run.recognitions, &run.crops) != 4) {
            if (child) pclose(child);
            state.SkipWithError("the batch child failed");
            return;
        }
        pclose(child);
        childRuns.push_back(run);
        state.SetIterationTime(run.ms / 1000.0);
    }
}

// ---- the floor

using SetMinSizeFn = void (*)(int, int);
using FacedetectFn = int (*)(const char*, unsigned char, const char*, int, int);
using GetRectFn = int (*)(int, int);

void Floor(benchmark::State& state) {
    void* library = dlopen((fs::path(LUMORA_PROGRAM_DIR) / "libfacedetect.so").c_str(), RTLD_NOW);
    if (!library) {
        state.SkipWithError("no face library");
        return;
    }
    const auto setMinSize = reinterpret_cast<SetMinSizeFn>(dlsym(library, "setMinSize"));
    const auto facedetect = reinterpret_cast<FacedetectFn>(dlsym(library, "facedetect"));
    const auto getRect = reinterpret_cast<GetRectFn>(dlsym(library, "getRect"));
    const std::string cascade = (kFolder / "haarcascade_frontalface_default.xml").string();
    for (auto _ : state) {
        for (int i = 0; i < kPhotos; ++i) {
            int w = 0, h = 0;
            const std::vector<unsigned char> photo = floor_codec::Decode(ReadFileBytes(PhotoPath(i)), w, h);
            // The program's default minimum face size and accuracy.
            setMinSize(200, 200);
            facedetect(PhotoPath(i).c_str(), 0, cascade.c_str(), 0, 3);
            benchmark::DoNotOptimize(getRect(-1, -1));
            benchmark::DoNotOptimize(
                floor_codec::EncodeSheet(photo, w, h, 1051, 1500));  // the built-in paper
        }
    }
    dlclose(library);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // For profiling: --prepare makes the photos and leaves them; --batch-child then runs one batch.
    if (argc > 1 && std::string(argv[1]) == "--batch-child") return BatchChild();
    if (argc > 1 && std::string(argv[1]) == "--prepare") {
        PreparePhotos();
        return 0;
    }
    PreparePhotos();
    benchmark::RegisterBenchmark("batch/24", Batch)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor/24", Floor)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto batch = reporter.medians.find("batch/24"), floor = reporter.medians.find("floor/24");
    if (batch != reporter.medians.end() && floor != reporter.medians.end() && !childRuns.empty()) {
        std::vector<double> hwm, waits;
        for (const ChildRun& run : childRuns) {
            hwm.push_back(run.hwmKb / 1024.0);
            waits.push_back(500.0 * run.recognitions + 50.0 * run.crops);
        }
        const double wait = Median(waits);
        std::fflush(stdout);
        std::printf("per photo: batch %.0f ms, floor %.0f ms, waits %.0f ms\n", batch->second / kPhotos,
                    floor->second / kPhotos, wait / kPhotos);
        std::printf("RATIO batch-over-waits-and-floor %.2f\n", batch->second / (wait + floor->second));
        std::printf("PEAK_RSS_MB batch %.0f\n", Median(hwm));
    }
    benchmark::Shutdown();
    fs::remove_all(kFolder);
    return 0;
}
