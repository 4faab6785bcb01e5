// The whole automatic batch of the sheet maker: a folder of six camera-size portraits dropped on the main
// window, each opened (reduced to a 3000-pixel long side), recognised by the face library, cropped and
// composed one person a slot into the 2 x 2 sheet, one full sheet and one partial sheet written. Beside it
// the floor: decoding the same six photos and encoding the same two sheets. After the table:
// RATIO batch 6 <median batch / median floor>.
//
// Each recognition waits half a second after loading the library, as the program always has; that fixed
// wait is part of the batch and is printed on its own line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "MedianReporter.h"
#include "Messages.h"
#include "StdCtrls.h"
#include "TestSeams.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 6;
constexpr int kScale = 3;  // 910 x 1137 -> 2730 x 3411, reduced on opening
const fs::path kFolder = fs::temp_directory_path() / "lumora-bench-batch";
const fs::path kPhotoFolder = kFolder / "photos";

void MakePhotos() {
    TBitmap in;
    {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg");
        jpeg.AssignTo(&in);
    }
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(in.Width() * kScale, in.Height() * kScale);
    out.Canvas()->StretchDraw(TRect(0, 0, out.Width(), out.Height()), &in);
    TJPEGImage jpeg;
    jpeg.Assign(&out);
    fs::create_directories(kPhotoFolder);
    for (int i = 0; i < kPhotos; ++i)
        jpeg.SaveToFile((kPhotoFolder / ("p" + std::to_string(i) + ".jpg")).string());
}

void StartProgram() {
    fs::remove_all(kFolder);
    fs::create_directories(kFolder);
    for (const char* name : {"libfacedetect.so", "haarcascade_frontalface_default.xml", "ago.xml"})
        fs::create_symlink(fs::path(LUMORA_PROGRAM_DIR) / name, kFolder / name);
    MakePhotos();
    TestSeams::SetProgramFilePath((kFolder / "Lumora").string());
    TestSeams::InstallMessageBoxResponder();
    TestSeams::RecordShellOpens(true);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Form1->Show();
    Application->ProcessMessages();
    Form1->PaperInfo[0].photo_ct_per_person = 1;
}

void Batch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(kFolder / "写真シート");
        fs::remove(kFolder / "自動認識エラーログ.txt");
        TestSeams::ClearMessageBoxes();
        state.ResumeTiming();
        DeliverFileDrop(Form1->ScrollBox1, {kPhotoFolder.string()}, TPoint(20, 20));
        Form1->CheckBox3->SetChecked(true);
        Form1->BitBtn3->Click();
    }
    if (!fs::exists(kFolder / "写真シート" / "Index_0001.jpg"))
        state.SkipWithError("the partial sheet is missing");
}

void Floor(benchmark::State& state) {
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    sheet.SetSize(1051, 1500);
    for (auto _ : state) {
        for (int i = 0; i < kPhotos; ++i) {
            TJPEGImage jpeg;
            jpeg.LoadFromFile((kPhotoFolder / ("p" + std::to_string(i) + ".jpg")).string());
            TBitmap photo;
            jpeg.AssignTo(&photo);
            benchmark::DoNotOptimize(photo.ScanLine(0));
        }
        for (int i = 0; i < 2; ++i) {
            TJPEGImage jpeg;
            jpeg.Assign(&sheet);
            jpeg.SetCompressionQuality(90);
            jpeg.SaveToFile((kFolder / ("floor" + std::to_string(i) + ".jpg")).string());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartProgram();
    benchmark::RegisterBenchmark("batch/6", Batch)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor/6", Floor)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto batch = reporter.medians.find("batch/6"), floor = reporter.medians.find("floor/6");
    if (batch != reporter.medians.end() && floor != reporter.medians.end()) {
        std::fflush(stdout);
        std::printf("RATIO batch %d %.2f\n", kPhotos, batch->second / floor->second);
        std::printf("RATIO batch-without-recognition-wait %d %.2f\n", kPhotos,
                    (batch->second - 500.0 * kPhotos) / floor->second);
    }
    benchmark::Shutdown();
    delete Form3;
    delete Form2;
    delete Form1;
    fs::remove_all(kFolder);
    return 0;
}
