// Automatic recognition: the photo goes to the face-detection library as a JPEG file, the face (and the
// chin) it reports become the crop frame, failures are logged and the face is kept as a sample.

#include <vector>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FaceFrame.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "RotationMath.h"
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

const char kTempFile[] = "lumora_temp.jpg";
const char kFaceCascade[] = "haarcascade_frontalface_default.xml";
const char kChinFile[] = "ago.xml";
const char kLibraryFile[] = "libfacedetect.so";
const char kReadme[] = "お読み下さい.txt";
const char kRecognitionFolder[] = "認識画像";
const char kErrorLog[] = "自動認識エラーログ.txt";
const char kFailedStatus[] = "自動認識失敗";
const char kTempWriteFailed[] = "一時保存ファイルの保存に失敗しました。";

// Candidates of the second pass that are looked at.
constexpr int kMaxCandidates = 10;

// The save folder as typed or dropped, else the photo folder; names are joined to it as they stand.
std::string OutputBase(TForm1& Form) {
    const std::string saveFolder = Form.Edit3->Text();
    return saveFolder.empty() ? Form.PhotoFolder : saveFolder;
}

// A folder batch running on its own, told to pass over what it cannot recognise: no boxes stop it.
bool SilentBatch(TForm1& Form) {
    return Form.BatchMode && Form.CheckBox3->Checked() && Form2->CheckBox9->Checked();
}

void WriteJpeg(TBitmap* Bitmap, const std::string& Path) {
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(Form2->TrackBar4->Position());
    jpeg.Assign(Bitmap);
    jpeg.SaveToFile(Path);
}

// A Width x Height piece of the square photo from (Left, Top) into the scratch bitmap.
void CopyPiece(TForm1& Form, int Left, int Top, int Width, int Height) {
    TBitmap* work = Form.WorkBitmap;
    work->SetPixelFormat(pf24bit);
    work->SetSize(Width, Height);
    work->Canvas()->CopyRect(TRect(0, 0, Width, Height), Form.SquarePhotoBitmap->Canvas(),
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

// Outlines one diagnostic box given in photo pixels on the crop overlay.
void DrawBox(TForm1& Form, int L, int T, int R, int B, int Adjust, TColor Colour) {
    const int topLeft = Form.PhotoToViewPoint(L, T);
    const int bottomRight = Form.PhotoToViewPoint(R, B);
    Form.OverlayRect[0] = topLeft / 65536 - Form.Image3->Left() - Adjust;
    Form.OverlayRect[1] = topLeft % 65536 - Form.Image3->Top() - Adjust;
    Form.OverlayRect[2] = bottomRight / 65536 - Form.Image3->Left() + Adjust;
    Form.OverlayRect[3] = bottomRight % 65536 - Form.Image3->Top() + Adjust;
    TCanvas* canvas = Form.Image3->Picture()->Bitmap()->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Colour);
    canvas->FrameRect(
        TRect(Form.OverlayRect[0], Form.OverlayRect[1], Form.OverlayRect[2], Form.OverlayRect[3]));
}

struct Chin {
    int Count = 0;
    int StripTop = 0;
    face::Box Box;
};

void DrawDiagnostics(TForm1& Form, const face::Box& F, const face::PhotoFrame& Fit, const Chin& C) {
    DrawBox(Form, F.L, F.T, F.R, F.B, 0, static_cast<TColor>(0x00FFFF));
    DrawBox(Form, F.L, Fit.MarginTop, F.R, Fit.MarginBottom, -1, static_cast<TColor>(0x008000));
    if (Form2->CheckBox7->Checked())
        DrawBox(Form, F.L, Fit.HeadTop, F.R, Fit.CorrectedBottom, 1, static_cast<TColor>(0xFFFF00));
    if (C.Count > 0) {
        DrawBox(Form, F.L + C.Box.L, C.StripTop + C.Box.T, F.L + C.Box.R, C.StripTop + C.Box.B, 0,
                static_cast<TColor>(0xFF0404));
        DrawBox(Form, F.L, Fit.HeadTop, F.R, Fit.ChinBottom, 2, static_cast<TColor>(0x66CCFF));
    }
    TBitmap* overlay = Form.Image3->Picture()->Bitmap();
    overlay->Canvas()->SetPixel(0, overlay->Height() - 1, clBlue);
    Form.Image3->SetTransparent(true);
}

}  // namespace

void TForm1::BitBtn9Click(TObject* Sender) { DetectFaceWithRetry(Sender); }

int TForm1::DetectFaceWithRetry(TObject* Sender) {
    int r = DetectFace(Sender);
    // Two more tries, a quarter turn each way from where the photo stood; the last one tried stays.
    for (int step : {900, -1800}) {
        if (r > -2 || !Form2->CheckBox15->Checked()) break;
        RotationTenths = rotation::Stepped(RotationTenths, step);
        // The turn pumps messages; the flag keeps other long operations out meanwhile.
        Busy = true;
        try {
            RotatePhoto(RotationTenths);
        } catch (...) {
            // An interrupted turn must not leave the window refusing every later long action.
            Busy = false;
            throw;
        }
        Edit4->SetText(rotation::DisplayText(RotationTenths));
        Busy = false;
        r = DetectFace(Sender);
    }
    return 0;
}

std::string TForm1::ErrorLogPath() { return OutputBase(*this) + kErrorLog; }

int TForm1::AppendErrorLog(TObject* Sender, const std::string& Text) {
    // Resolved before its folder is entered: a relative save folder must not name a folder inside itself.
    const std::string path = ExpandFileName(ErrorLogPath());
    // The log is where failures are kept for later; one that cannot be written is said at once.
    const int entered = EnterOutputFolder(ExtractFileDir(path));
    if (entered != 0) return entered;
    // A line is written whole or not at all, so a full disk never leaves half a line behind.
    if (!AppendToFile(path, Text + "\n")) {
        Application->MessageBox(Format("エラーログの書き込みに失敗しました。\n%s", path.c_str()),
                                MessageTitle, MB_OK);
        return -4;
    }
    return 0;
}

int TForm1::DetectFace(TObject* Sender) {
    if (Busy) return 0;
    Busy = true;

    ResizeFrame->SetControl(nullptr);
    Image3->Hide();
    Image1->SetShowHint(false);
    SetWorkButtonsEnabled(false);
    TStatusPanel* status = StatusBar1->Panels()->Items(2);
    status->SetText("自動認識中...");
    Application->ProcessMessages();

    auto closing = [this]() {
        Busy = false;
        SetWorkButtonsEnabled(true);
        Image3->Show();
        ResizeFrame->SetControl(Image3);
    };
    // Log line, box (left out in a silent batch), status text and pump, closing steps.
    auto fail = [&](const char* Kind, const std::string& Box, int Code) {
        AppendErrorLog(Sender, face::ErrorLogLine(DateTimeToStr(Now()), Kind, PhotoPath));
        if (!SilentBatch(*this)) Application->MessageBox(Box, MessageTitle, MB_OK);
        status->SetText(kFailedStatus);
        Application->ProcessMessages();
        closing();
        return Code;
    };
    auto refuse = [&](const std::string& Box, int Code) {
        Application->MessageBox(Box, MessageTitle, MB_OK);
        closing();
        return Code;
    };

    const std::string programFolder = ExcludeTrailingPathDelimiter(AppFolder);
    SetCurrentDirectoryA(programFolder.c_str());
    if (!FileExists(programFolder + "/" + kFaceCascade)) {
        Application->MessageBox("顔認識用のXMLデータが見つかりません。", MessageTitle, MB_OK);
        Form2->CheckBox4->SetChecked(false);
        ShellExecuteA(Handle(), "open", (programFolder + "/" + kReadme).c_str(), nullptr, nullptr,
                      SW_SHOWDEFAULT);
        closing();
        return -1;
    }

    SetCurrentDirectoryA(programFolder.c_str());
    const int W = SquarePhotoBitmap->Width();
    const int H = SquarePhotoBitmap->Height();
    try {
        WriteJpeg(SquarePhotoBitmap, kTempFile);
    } catch (const std::exception&) {
        return refuse(kTempWriteFailed, -2);
    }

    HMODULE module = LoadLibraryA((AppFolder + kLibraryFile).c_str());
    if (module == nullptr) return refuse("DLLの読み込みに失敗しました。(1)", -3);
    LibraryHold library(module);
    // The library goes before the box of a missing export.
    auto missing = [&](int Number) {
        library.Free();
        return refuse("関数のアドレスの取得に失敗しました。" + IntToStr(Number), -3 - Number);
    };
    const auto setMinSize = reinterpret_cast<SetMinSizeFn>(GetProcAddress(module, "setMinSize"));
    if (setMinSize == nullptr) return missing(1);
    const auto getRect = reinterpret_cast<GetRectFn>(GetProcAddress(module, "getRect"));
    if (getRect == nullptr) return missing(2);
    const auto facedetect = reinterpret_cast<FacedetectFn>(GetProcAddress(module, "facedetect"));
    if (facedetect == nullptr) return missing(3);

    Application->ProcessMessages();
    Sleep(500);

    const int minSize = Form2->TrackBar6->Position();
    const int neighbours = Form2->TrackBar2->Position();
    const bool upperHalf = Form2->CheckBox12->Checked();
    int r = 0;
    int n = 0;
    face::Box F;
    Chin chin;
    try {
        setMinSize(minSize, minSize);
        r = facedetect(kTempFile, 0, kFaceCascade, 0, neighbours);
        if (r == -7) r = 0;
        n = getRect(-1, -1);
        F = ReadRect(getRect, 0);

        auto valid = [&](const face::Box& b) { return IsFaceFrameValid(Sender, b.L, b.T, b.R, b.B, W, H); };
        if (face::NeedsSecondPass(n, F, W, H, upperHalf, valid(F))) {
            status->SetText("自動認識中(再認識)...");
            Application->ProcessMessages();
            if (facedetect(kTempFile, 0, kFaceCascade, 1, neighbours) == -7) r = 0;
            int m = getRect(-1, -1);
            if (m > 0) {
                if (m > kMaxCandidates) m = kMaxCandidates;
                std::vector<face::Box> candidates;
                for (int i = 0; i < m; ++i) candidates.push_back(ReadRect(getRect, i));
                const int best = face::ChooseCandidate(candidates, W, H, upperHalf, valid);
                if (best >= 0) {
                    F = candidates[best];
                    r = 0;
                    n = m;
                }
            }
        }

        // A face box with no area gives no strip to search: without a face the recognition goes on to
        // report that nothing was found instead of a strip that cannot be written.
        if (Form2->CheckBox14->Checked() && F.R > F.L && F.B > F.T) {
            chin.StripTop = face::ChinStripTop(F, H);
            const int fh = F.B - F.T;
            CopyPiece(*this, F.L, chin.StripTop, F.R - F.L, fh);
            try {
                WriteJpeg(WorkBitmap, kTempFile);
            } catch (const std::exception&) {
                library.Free();
                return refuse(kTempWriteFailed, -2);
            }
            setMinSize(minSize / 8, minSize / 8);
            facedetect(kTempFile, 0, kChinFile, 0, neighbours);
            chin.Count = getRect(-1, -1);
            if (chin.Count > 0) {
                chin.Box = ReadRect(getRect, 0);
                if (!face::ChinAccepted(chin.StripTop, chin.Box, F.B)) chin.Count = 0;
            } else {
                chin.Count = 0;
            }
        }
        library.Free();
    } catch (...) {
        library.Free();
        return refuse("DLLの読み込みに失敗しました。", -7);
    }

    if (r != 0) return fail(face::kLogInternal, "自動認識処理が失敗しました。(" + IntToStr(r) + ")", -8);
    if (face::NothingFound(F, n, W, H))
        return fail(face::kLogNotFound, "自動顔認識処理では認識出来ませんでした。", -10);

    if (Form2->CheckBox6->Checked()) {
        Application->ProcessMessages();
        Sleep(50);
        CopyPiece(*this, F.L, F.T, F.R - F.L, F.B - F.T);
        const std::string base = OutputBase(*this);
        const std::string folder = base + kRecognitionFolder + (Edit3->Text().empty() ? "/" : "");
        if (!SetCurrentDir(folder)) {
            ForceDirectories(folder);
            SetCurrentDir(folder);
        }
        const std::string name = ExtractFileName(PhotoPath);
        const std::string target = base + kRecognitionFolder + "/" + name;
        try {
            WriteJpeg(WorkBitmap, target);
        } catch (const std::exception&) {
            return refuse("ファイルの保存に失敗しました。", -12);
        }
        WriteJfifDensity(target, PaperInfo[0].dpi);
        AppendToFile(IncludeTrailingPathDelimiter(ExtractFileDir(target)) + "positive.txt",
                     face::SampleLine(name, F.R - F.L, F.B - F.T));
    }

    const int chinY = chin.Count > 0 ? face::ChinCentre(chin.StripTop, chin.Box.T, chin.Box.B) : -1;
    const face::PhotoFrame fit = FitFaceToSlot(Sender, F, chinY);
    if (Form2->CheckBox11->Checked() && face::TooLarge(fit.Wf, fit.Hf, W, H)) {
        if (SilentBatch(*this)) return fail(face::kLogOversized, std::string(), -9);
        return fail(face::kLogOversized,
                    "自動顔認識処理では認識出来ませんでした。（サイズ過大による誤検出判定）", -10);
    }
    if (PlaceFaceFrame(fit) != 0) {
        closing();
        return -13;
    }
    if (Form2->CheckBox3->Checked()) DrawDiagnostics(*this, F, fit, chin);

    ArmCropFrame();
    Image3->Show();
    ResizeFrame->SetControl(Image3);

    status->SetText("自動認識完了");
    Application->ProcessMessages();
    Busy = false;
    SetWorkButtonsEnabled(true);
    return 0;
}
