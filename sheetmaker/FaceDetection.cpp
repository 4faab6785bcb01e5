// Automatic recognition: the photo goes to the face-detection library as a JPEG file, the face (and the
// chin) it reports become the crop frame, failures are logged and the face is kept as a sample.

#include <chrono>
#include <exception>
#include <vector>

#include "BusyScope.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FaceFrame.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "ResultCodes.h"
#include "RotationMath.h"
#include "SheetNames.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TResizeCtrl.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WinApi.h"

namespace {

using SetMinSizeFn = void (*)(int, int);
using FacedetectFn = int (*)(const char*, unsigned char, const char*, int, int);
using GetRectFn = int (*)(int, int);

// Beside the program: which window of its folder holds which recognition image.
const char kImageLockFile[] = ".lumora_temp.lock";
const char kFaceCascade[] = "haarcascade_frontalface_default.xml";
const char kChinFile[] = "ago.xml";
const char kLibraryFile[] = "libfacedetect.so";
const char kReadme[] = "お読み下さい.txt";
const char kRecognitionFolder[] = "認識画像";
const char kFailedStatus[] = "自動認識失敗";
const char kTempWriteFailed[] = "一時保存ファイルの保存に失敗しました。";

// The library's status of a search that found nothing: a success.
constexpr int kNothingFound = -7;
// Its status of a search that ran out of memory.
constexpr int kNoMemory = -9;

// Candidates of the second pass that are looked at.
constexpr int kMaxCandidates = 10;

// The pause of every recognition after the library is loaded, and the one before a face crop is saved.
constexpr DWORD kRecognitionWaitMs = 500;
constexpr DWORD kFaceSampleWaitMs = 50;

// The library's input, the only place it is written: a file read back at once and of no use after the
// run, so not forced to disk.
void WriteRecognitionImage(const std::string& Name, const std::vector<unsigned char>& Jpeg) {
    WriteScratchFile(Name, Jpeg.data(), Jpeg.size());
}

// A Width x Height piece of the square photo from (Left, Top) into Target.
void CutPiece(TBitmap& Target, TBitmap& Square, int Left, int Top, int Width, int Height) {
    Target.SetPixelFormat(pf24bit);
    Target.SetSize(Width, Height);
    Target.Canvas()->CopyRect(TRect(0, 0, Width, Height), Square.Canvas(),
                              TRect(Left, Top, Left + Width, Top + Height));
}

face::Box ReadRect(GetRectFn GetRect, int Index) {
    return face::Box{GetRect(0, Index), GetRect(1, Index), GetRect(2, Index), GetRect(3, Index)};
}

// Unloads the library when the recognition leaves, on every path.
class LibraryHold {
  public:
    explicit LibraryHold(HMODULE Module) : module_(Module) {}
    ~LibraryHold() { Free(); }
    LibraryHold(const LibraryHold&) = delete;
    LibraryHold& operator=(const LibraryHold&) = delete;
    void Free() {
        if (module_ != nullptr) FreeLibrary(module_);
        module_ = nullptr;
    }

  private:
    HMODULE module_;
};

// The library's passes of one recognition: the first face pass, the second when the first is doubtful,
// the chin; run at the start of the recognition's wait, whose rest is slept afterwards. What they would
// show is kept for the window to show after the wait, in their order.
struct FaceSearch {
    SetMinSizeFn SetMinSize = nullptr;
    FacedetectFn Facedetect = nullptr;
    GetRectFn GetRect = nullptr;
    int MinSize = 0, Neighbours = 0, Quality = 90, W = 0, H = 0;
    bool UpperHalf = false, Chin = false;
    face::HeadTopSetup HeadTop;
    TBitmap* Square = nullptr;  // the photo on its square
    TBitmap* Strip = nullptr;   // the scratch bitmap, where the chin strip is cut
    std::string Image;          // the recognition image, in the program folder

    int Status = 0, Count = 0;
    face::Box Face;
    face::Chin ChinFound;
    bool SecondPass = false, StripWriteFailed = false;
    bool NoMemory = false;       // a pass ran out of memory: the search stops there
    std::exception_ptr Failure;  // what the passes raised, reported after the wait
    std::vector<face::SamplePoint> FirstDots, CandidateDots;

    bool Valid(const face::Box& b, std::vector<face::SamplePoint>& dots) {
        face::SamplePoint dot;
        const bool valid = face::FrameValid(HeadTop, *Square, b, W, H, dot);
        dots.push_back(dot);
        return valid;
    }

    void Run() {
        try {
            Passes();
        } catch (...) {
            Failure = std::current_exception();
        }
    }

    void Passes() {
        SetMinSize(MinSize, MinSize);
        Status = Facedetect(Image.c_str(), 0, kFaceCascade, 0, Neighbours);
        if (Status == kNothingFound) Status = 0;
        if (Status == kNoMemory) {
            NoMemory = true;
            return;
        }
        Count = GetRect(-1, -1);
        Face = ReadRect(GetRect, 0);

        const bool valid = Valid(Face, FirstDots);
        if (face::NeedsSecondPass(Count, Face, W, H, UpperHalf, valid)) {
            SecondPass = true;
            const int second = Facedetect(Image.c_str(), 0, kFaceCascade, 1, Neighbours);
            if (second == kNothingFound) Status = 0;
            if (second == kNoMemory) {
                NoMemory = true;
                return;
            }
            int m = GetRect(-1, -1);
            if (m > 0) {
                if (m > kMaxCandidates) m = kMaxCandidates;
                std::vector<face::Box> candidates;
                for (int i = 0; i < m; ++i) candidates.push_back(ReadRect(GetRect, i));
                const int best =
                    face::ChooseCandidate(candidates, W, H, UpperHalf,
                                          [this](const face::Box& b) { return Valid(b, CandidateDots); });
                if (best >= 0) {
                    Face = candidates[best];
                    Status = 0;
                    Count = m;
                }
            }
        }

        // A face box with no area gives no strip to search: without a face the recognition goes on to
        // report that nothing was found instead of a strip that cannot be written.
        if (!Chin || Face.R <= Face.L || Face.B <= Face.T) return;
        ChinFound.StripTop = face::ChinStripTop(Face, H);
        const int fh = Face.B - Face.T;
        CutPiece(*Strip, *Square, Face.L, ChinFound.StripTop, Face.R - Face.L, fh);
        try {
            WriteRecognitionImage(Image, EncodeJpeg(*Strip, Quality));
        } catch (const std::exception&) {
            if (IsOutOfMemory(std::current_exception()))
                NoMemory = true;
            else
                StripWriteFailed = true;
            return;
        }
        SetMinSize(MinSize / 8, MinSize / 8);
        // The chin's status is not looked at, but for a want of memory: a frame fitted without the chin
        // it could not search for would be another frame.
        if (Facedetect(Image.c_str(), 0, kChinFile, 0, Neighbours) == kNoMemory) {
            NoMemory = true;
            return;
        }
        ChinFound.Count = GetRect(-1, -1);
        if (ChinFound.Count > 0) {
            ChinFound.Box = ReadRect(GetRect, 0);
            if (!face::ChinAccepted(ChinFound.StripTop, ChinFound.Box, Face.B)) ChinFound.Count = 0;
        } else {
            ChinFound.Count = 0;
        }
    }
};

}  // namespace

void TForm1::BitBtn9Click(TObject* Sender) { DetectFaceWithRetry(Sender); }

int TForm1::DetectFaceWithRetry(TObject* Sender) {
    int r = DetectFace(Sender);
    // Two more tries, a quarter turn each way from where the photo stood; the last one tried stays. A
    // recognition that found its face, that has no cascade to look with, that could not write its files or
    // that ran out of memory is not tried again.
    for (int step : {900, -1800}) {
        if (r == result::Ok || r == result::NoFaceCascade || FState.RecognitionNotWritten ||
            FState.RecognitionOutOfMemory || !Form2->RetryTurned())
            break;
        FState.RotationTenths = rotation::Stepped(FState.RotationTenths, step);
        {
            // The turn pumps messages; the flag keeps other long operations out meanwhile.
            BusyScope busy(FState.Busy);
            RotatePhoto(FState.RotationTenths);
            Edit4->SetText(rotation::DisplayText(FState.RotationTenths));
        }
        r = DetectFace(Sender);
    }
    return result::Ok;
}

void TForm1::DrawDiagnosticBox(int L, int T, int R, int B, int Adjust, TColor Colour) {
    const int topLeft = PhotoToViewPoint(L, T);
    const int bottomRight = PhotoToViewPoint(R, B);
    const TRect box = SetOverlayRect(
        topLeft / 65536 - Image3->Left() - Adjust, topLeft % 65536 - Image3->Top() - Adjust,
        bottomRight / 65536 - Image3->Left() + Adjust, bottomRight % 65536 - Image3->Top() + Adjust);
    TCanvas* canvas = Image3->Picture()->Bitmap()->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Colour);
    canvas->FrameRect(box);
}

void TForm1::DrawRecognitionResults(const face::Box& F, const face::PhotoFrame& Fit, const face::Chin& C) {
    DrawDiagnosticBox(F.L, F.T, F.R, F.B, 0, static_cast<TColor>(0x00FFFF));
    DrawDiagnosticBox(F.L, Fit.MarginTop, F.R, Fit.MarginBottom, -1, static_cast<TColor>(0x008000));
    if (Form2->CorrectHeadTop())
        DrawDiagnosticBox(F.L, Fit.HeadTop, F.R, Fit.CorrectedBottom, 1, static_cast<TColor>(0xFFFF00));
    if (C.Count > 0) {
        DrawDiagnosticBox(F.L + C.Box.L, C.StripTop + C.Box.T, F.L + C.Box.R, C.StripTop + C.Box.B, 0,
                          static_cast<TColor>(0xFF0404));
        DrawDiagnosticBox(F.L, Fit.HeadTop, F.R, Fit.ChinBottom, 2, static_cast<TColor>(0x66CCFF));
    }
    TBitmap* overlay = Image3->Picture()->Bitmap();
    overlay->Canvas()->SetPixel(0, overlay->Height() - 1, clBlue);
    Image3->SetTransparent(true);
}

std::string TForm1::RecognitionImage() {
    // Each window of one program folder hands the library an image that no other window writes: the
    // first window running takes the usual name, another one the next number. The kernel holds the
    // numbers, so a window that ended in a crash leaves its number free.
    const std::string lockFile = FState.AppFolder + kImageLockFile;
    if (!RecognitionImageHold.Holds(lockFile)) RecognitionImageHold.Take(lockFile);
    return face::RecognitionImageName(RecognitionImageHold.Number());
}

bool TForm1::SilentBatch() const {
    return FState.BatchMode && CheckBox3->Checked() && Form2->SkipUnrecognised();
}

std::string TForm1::ErrorLogPath() { return sheet::ErrorLogPath(SaveFolder(), FState.PhotoFolder); }

int TForm1::AppendErrorLog(TObject* Sender, const std::string& Text) {
    // Resolved before its folder is entered: a relative save folder must not name a folder inside itself.
    const std::string path = ExpandFileName(ErrorLogPath());
    // The log is where failures are kept for later; one that cannot be written is said at once.
    const int entered = EnterOutputFolder(ExtractFileDir(path));
    if (entered != result::Ok) return entered;
    // A line is written whole or not at all, so a full disk never leaves half a line behind.
    if (!AppendToFile(path, Text + "\n")) {
        Application->MessageBox(Format("エラーログの書き込みに失敗しました。\n%s", path.c_str()),
                                FState.MessageTitle, MB_OK);
        return result::NotWritten;
    }
    return result::Ok;
}

int TForm1::DetectFace(TObject* Sender) {
    if (FState.Busy) return result::Ok;
    BusyScope busy(FState.Busy);
    FState.RecognitionNotWritten = false;
    FState.RecognitionOutOfMemory = false;

    ResizeFrame->SetControl(nullptr);
    Image3->Hide();
    Image1->SetShowHint(false);
    SetWorkButtonsEnabled(false);
    TStatusPanel* status = StatusBar1->Panels()->Items(2);
    status->SetText("自動認識中...");
    Application->ProcessMessages();

    auto closing = [this]() {
        SetWorkButtonsEnabled(true);
        Image3->Show();
        ResizeFrame->SetControl(Image3);
    };
    // Log line, box (left out in a silent batch), status text and pump, closing steps.
    auto fail = [&](const char* Kind, const std::string& Box, int Code) {
        AppendErrorLog(Sender, face::ErrorLogLine(DateTimeToStr(Now()), Kind, FState.PhotoPath));
        if (!SilentBatch()) Application->MessageBox(Box, FState.MessageTitle, MB_OK);
        status->SetText(kFailedStatus);
        Application->ProcessMessages();
        closing();
        return Code;
    };
    auto refuse = [&](const std::string& Box, int Code) {
        Application->MessageBox(Box, FState.MessageTitle, MB_OK);
        closing();
        return Code;
    };
    // A file the recognition could not write leaves the photo without a fitted frame: a failure of the
    // recognition, logged with the photo; the box names the file, also in a silent batch.
    auto notWritten = [&](const std::string& Box, const std::string& File, int Code) {
        FState.RecognitionNotWritten = true;
        AppendErrorLog(Sender,
                       face::ErrorLogLine(DateTimeToStr(Now()), face::kLogNotWritten, FState.PhotoPath));
        return refuse(Box + "\n" + File, Code);
    };
    // Memory that ran out is said as such, whichever thread found it out.
    auto outOfMemory = [&](int Code) {
        FState.RecognitionOutOfMemory = true;
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        closing();
        return Code;
    };

    const std::string programFolder = ExcludeTrailingPathDelimiter(FState.AppFolder);
    SetCurrentDirectoryA(programFolder.c_str());
    if (!FileExists(programFolder + "/" + kFaceCascade)) {
        Application->MessageBox("顔認識用のXMLデータが見つかりません。", FState.MessageTitle, MB_OK);
        Form2->SetRecogniseOnLoad(false);
        ShellExecuteA(Handle(), "open", (programFolder + "/" + kReadme).c_str(), nullptr, nullptr,
                      SW_SHOWDEFAULT);
        closing();
        return result::NoFaceCascade;
    }

    SetCurrentDirectoryA(programFolder.c_str());
    const int W = FState.SquarePhotoBitmap->Width();
    const int H = FState.SquarePhotoBitmap->Height();
    const std::string image = RecognitionImage();
    try {
        // A batch photo made ahead brings this image already encoded, while its square is untouched.
        if (!TakenOver.TempJpeg.empty() && TakenOver.SquareStamp == FState.SquarePhotoBitmap->ChangeStamp() &&
            TakenOver.Quality == Form2->JpegQuality()) {
            WriteRecognitionImage(image, TakenOver.TempJpeg);
        } else {
            WriteRecognitionImage(image, EncodeJpeg(*FState.SquarePhotoBitmap, Form2->JpegQuality()));
        }
    } catch (const std::exception&) {
        if (IsOutOfMemory(std::current_exception())) return outOfMemory(result::TempImageNotWritten);
        return notWritten(kTempWriteFailed, programFolder + "/" + image, result::TempImageNotWritten);
    }
    TakenOver.TempJpeg = std::vector<unsigned char>();

    HMODULE module = LoadLibraryA((FState.AppFolder + kLibraryFile).c_str());
    if (module == nullptr) {
        // No room to map the library is a want of memory, not a missing library.
        if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) return outOfMemory(result::LibraryNotLoaded);
        return refuse("DLLの読み込みに失敗しました。(1)", result::LibraryNotLoaded);
    }
    LibraryHold library(module);
    // The library goes before the box of a missing export.
    auto missing = [&](int Number, int Code) {
        library.Free();
        return refuse("関数のアドレスの取得に失敗しました。" + IntToStr(Number), Code);
    };
    const auto setMinSize = reinterpret_cast<SetMinSizeFn>(GetProcAddress(module, "setMinSize"));
    if (setMinSize == nullptr) return missing(1, result::NoSetMinSize);
    const auto getRect = reinterpret_cast<GetRectFn>(GetProcAddress(module, "getRect"));
    if (getRect == nullptr) return missing(2, result::NoGetRect);
    const auto facedetect = reinterpret_cast<FacedetectFn>(GetProcAddress(module, "facedetect"));
    if (facedetect == nullptr) return missing(3, result::NoFacedetect);

    Application->ProcessMessages();

    // The window does nothing while it waits: the passes run in the wait, and what they would have shown is
    // shown after it, in their order.
    FaceSearch search;
    search.SetMinSize = setMinSize;
    search.Facedetect = facedetect;
    search.GetRect = getRect;
    search.MinSize = Form2->SmallestFace();
    search.Neighbours = Form2->DetectionStrictness();
    search.UpperHalf = Form2->UpperHalfOnly();
    search.Chin = Form2->ChinAsWell();
    search.Quality = Form2->JpegQuality();
    search.W = W;
    search.H = H;
    search.HeadTop = CaptureHeadTopSetup();
    search.Square = FState.SquarePhotoBitmap.get();
    search.Strip = FState.WorkBitmap.get();
    search.Image = image;
    const auto waitStart = std::chrono::steady_clock::now();
    search.Run();
    // Once the passes have ended, and with them the library's pictures, the next batch photo is made ahead
    // during the rest of the wait: the two never take memory at once, and the wait stays as long.
    std::string next;
    // Nothing is made ahead for a batch that stops after this step.
    if (!FState.AbortRequested && NextBatchPhoto(next)) Prefetch.Start(next, PrefetchSettings());
    SleepRest(waitStart, kRecognitionWaitMs);

    for (const face::SamplePoint& dot : search.FirstDots) DrawSampleDot(dot);
    if (search.SecondPass) {
        status->SetText("自動認識中(再認識)...");
        Application->ProcessMessages();
    }
    for (const face::SamplePoint& dot : search.CandidateDots) DrawSampleDot(dot);
    if (search.Failure || search.NoMemory) {
        library.Free();
        if (search.NoMemory || IsOutOfMemory(search.Failure)) return outOfMemory(result::LibraryFailed);
        return refuse("DLLの読み込みに失敗しました。", result::LibraryFailed);
    }
    if (search.StripWriteFailed) {
        library.Free();
        return notWritten(kTempWriteFailed, programFolder + "/" + image, result::TempImageNotWritten);
    }
    library.Free();
    const int r = search.Status;
    const int n = search.Count;
    const face::Box F = search.Face;
    const face::Chin chin = search.ChinFound;

    if (r != 0)
        return fail(face::kLogInternal, "自動認識処理が失敗しました。(" + IntToStr(r) + ")",
                    result::DetectionFailed);
    if (face::NothingFound(F, n, W, H))
        return fail(face::kLogNotFound, "自動顔認識処理では認識出来ませんでした。", result::NotRecognised);

    if (Form2->SaveFaceSamples()) {
        Application->ProcessMessages();
        // The face is cut, encoded and written at the start of the wait, whose rest is slept afterwards: the
        // wait does not pump, so nothing else moves the current folder or the scratch bitmap meanwhile.
        const auto sampleWaitStart = std::chrono::steady_clock::now();
        const std::string base = OutputBase();
        const std::string folder = base + kRecognitionFolder + (Edit3->Text().empty() ? "/" : "");
        if (!SetCurrentDir(folder)) {
            ForceDirectories(folder);
            SetCurrentDir(folder);
        }
        const std::string name = ExtractFileName(FState.PhotoPath);
        const std::string target = base + kRecognitionFolder + "/" + name;
        bool written = false;
        std::exception_ptr failure;
        try {
            CutPiece(*FState.WorkBitmap, *FState.SquarePhotoBitmap, F.L, F.T, F.R - F.L, F.B - F.T);
            const std::vector<unsigned char> faceJpeg = PhotoFileBytes(*FState.WorkBitmap);
            WriteFileAtomic(target, faceJpeg.data(), faceJpeg.size());
            written = true;
        } catch (...) {  // said after the wait
            failure = std::current_exception();
        }
        SleepRest(sampleWaitStart, kFaceSampleWaitMs);
        if (failure && IsOutOfMemory(failure)) return outOfMemory(result::FaceSampleNotWritten);
        if (!written)
            return notWritten("ファイルの保存に失敗しました。", target, result::FaceSampleNotWritten);
        AppendToFile(IncludeTrailingPathDelimiter(ExtractFileDir(target)) + "positive.txt",
                     face::SampleLine(name, F.R - F.L, F.B - F.T));
    }

    const int chinY = chin.Count > 0 ? face::ChinCentre(chin.StripTop, chin.Box.T, chin.Box.B) : -1;
    const face::PhotoFrame fit = FitFaceToSlot(Sender, F, chinY);
    if (Form2->OversizeIsError() && face::TooLarge(fit.Wf, fit.Hf, W, H)) {
        if (SilentBatch()) return fail(face::kLogOversized, std::string(), result::OversizedSilently);
        return fail(face::kLogOversized,
                    "自動顔認識処理では認識出来ませんでした。（サイズ過大による誤検出判定）",
                    result::NotRecognised);
    }
    if (PlaceFaceFrame(fit) != result::Ok) {
        // The out-of-memory box has been shown.
        FState.RecognitionOutOfMemory = true;
        closing();
        return result::NoOverlayMemory;
    }
    if (Form2->ShowRecognitionResults()) DrawRecognitionResults(F, fit, chin);

    ArmCropFrame();
    Image3->Show();
    ResizeFrame->SetControl(Image3);

    status->SetText("自動認識完了");
    Application->ProcessMessages();
    SetWorkButtonsEnabled(true);
    return result::Ok;
}
