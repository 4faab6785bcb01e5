#pragma once
// The main window of Lumora. Its members are defined across the files named in the groups below, one
// file per concern; every file works on the window's one state (MainWindowState), which only they change.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "FaceFrame.h"
#include "Forms.h"
#include "LayoutRecords.h"
#include "MainWindowState.h"
#include "PhotoPrefetch.h"
#include "SysUtils.h"

class TBitBtn;
class TBitmap;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TOpenDialog;
class TOpenPictureDialog;
class TResizeControl;
class TScrollBox;
class TSpeedButton;
class TStatusBar;
class TStringList;
class TStrings;

// Title of the out-of-memory box and its text.
extern const char* const kOutOfMemoryTitle;
extern const char* const kOutOfMemoryText;

// Runs Body, which makes bitmaps of sizes the layout gives. A bitmap that cannot be made (too large for
// the platform, or no memory for it) ends Body with the out-of-memory box, and the result is false.
bool MakingBitmaps(const std::function<void()>& Body);
// Whether Failure is a want of memory (or of resources for a bitmap): the out-of-memory box's case.
bool IsOutOfMemory(const std::exception_ptr& Failure);
// A file that could not be written: the out-of-memory box when Failure is a want of memory, else the box
// with Text and Title.
void ShowWriteFailure(const std::exception_ptr& Failure, const std::string& Text, const std::string& Title);

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // ---- Controls (the form resource) ----
    TBitBtn* BitBtn1 = nullptr;   // "新規作成"
    TBitBtn* BitBtn2 = nullptr;   // "写真選択"
    TBitBtn* BitBtn9 = nullptr;   // "顔自動認識"
    TBitBtn* BitBtn3 = nullptr;   // "シート作成"
    TBitBtn* BitBtn16 = nullptr;  // "設定"
    TBitBtn* BitBtn10 = nullptr;  // "スキップ"
    TBitBtn* BitBtn11 = nullptr;  // "中断"
    TBitBtn* BitBtn14 = nullptr;  // "終了(&C)"
    TLabel* Label2 = nullptr;
    TEdit* Edit3 = nullptr;          // save folder
    TImage* Image4 = nullptr;        // background-colour swatch
    TCheckBox* CheckBox4 = nullptr;  // "選択範囲/回転を保持する"
    TCheckBox* CheckBox2 = nullptr;  // "シート保存時にフォルダを開く"
    TCheckBox* CheckBox1 = nullptr;  // "シャープ処理を行う"
    TCheckBox* CheckBox3 = nullptr;  // "自動連続処理を行う"
    TCheckBox* CheckBox5 = nullptr;  // "背景色を指定"
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;  // zoom
    TLabel* Label3 = nullptr;
    TEdit* Edit4 = nullptr;  // rotation in degrees
    TLabel* Label4 = nullptr;
    TComboBox* ComboBox2 = nullptr;        // layout chooser
    TSpeedButton* SpeedButton1 = nullptr;  // "頭部サイズ指定"
    TBitBtn* BitBtn4 = nullptr;            // "左９０度回転"
    TBitBtn* BitBtn6 = nullptr;            // "左0.1度回転"
    TBitBtn* BitBtn7 = nullptr;            // "右0.1度回転"
    TBitBtn* BitBtn5 = nullptr;            // "右９０度回転"
    TBitBtn* BitBtn8 = nullptr;            // "回転リセット"
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;  // the view
    TImage* Image2 = nullptr;  // head-size line overlay
    TImage* Image3 = nullptr;  // crop-frame overlay
    TStatusBar* StatusBar1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TOpenPictureDialog* OpenPictureDialog1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;

    // The window's state, for reading: the settings dialog reads the program folder and the box title.
    const MainWindowState& State() const { return FState; }

    // ---- Unit1.cpp: start-up and state, small handlers ----
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Dispatch(TMessage& Message) override;
    void ResetWorkspace();
    void SetWorkButtonsEnabled(bool On);
    void BitBtn1Click(TObject* Sender);
    void BitBtn14Click(TObject* Sender);
    void BitBtn16Click(TObject* Sender);
    void Image3Click(TObject* Sender);
    void Image3DblClick(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ScrollBox1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Edit3MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // The save folder of Edit3 as the files are written to it: relative to the program folder when typed
    // so; empty when none is set.
    std::string SaveFolder();
    // Where the trimmed copies, the face crops and the error log go: the save folder, else the photo folder.
    std::string OutputBase();
    void ComputeSlotLimits();
    void ShowMemoryStatus();
    // Side of the work bitmaps when FormCreate makes them; a test raises it to make creation fail.
    static int WorkBitmapSide() { return FWorkBitmapSide; }
    static void SetWorkBitmapSide(int Side) { FWorkBitmapSide = Side; }

    // ---- LayoutReading.cpp: layout-file reader and chooser ----
    bool ReadLayoutFile(const std::string& Path);
    int EndsWithBackslash(const std::string& Path);
    int ListLayoutFiles(TStrings* List);
    std::string SelectLayoutFile();
    void LoadLayoutByDialog();
    void ComboBox2Click(TObject* Sender);

    // ---- WindowSizing.cpp ----
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
    void FormResize(TObject* Sender);
    // Puts the status bar across the bottom of the client area as it is now.
    void PlaceStatusBar();

    // ---- PhotoLoading.cpp: loading and JPEG output ----
    int LoadPhotoFile(TObject* Sender, const std::string& Path);
    // The batch photo after the one in the workspace, which is made ahead while the window waits; false
    // without one.
    bool NextBatchPhoto(std::string& Path);
    // Bitmap saved as the JPEG file Path, with the layout's dpi (written whole before it gets its name).
    int SaveBitmapAsJpeg(TObject* Sender, const std::string& Path, TBitmap* Bitmap);
    // The dpi written into the JFIF header of a JPEG file's bytes before they are written; false for a dpi
    // outside 1..65535 (the bytes are not touched).
    bool WriteJfifDensity(std::vector<unsigned char>& Jpeg, int Dpi);
    // Bitmap as a photo file's bytes: encoded at "Jpeg画質", with the layout's dpi. Every photo file the
    // program writes (sheet, trimmed copy, face crop) is these bytes.
    std::vector<unsigned char> PhotoFileBytes(const TBitmap& Bitmap);
    // The folder of an output file made the current directory, created with its parents when missing;
    // 0, or after a box -2 (not created) or -3 (created but not entered).
    int EnterOutputFolder(const std::string& Folder);

    // ---- PhotoIntake.cpp: photo dialog, drops, folder batches ----
    void WMDropFiles(TMessage& Message);
    void ScanDroppedFolders(TStrings* Names, TStrings* Output);
    bool ScanFolder(const std::string& Folder, TStrings* Output);
    void ListFolderEntries(const std::string& Folder, TStrings* List);
    void BitBtn2Click(TObject* Sender);
    // A photo picked or dropped alone, opened into the reset workspace and recognised when set. One that
    // does not open ends there: nothing recognised, nothing logged, no work control on.
    void OpenSinglePhoto(const std::string& Path);
    void BitBtn10Click(TObject* Sender);
    void BitBtn11Click(TObject* Sender);
    // The skip-existing rule: BatchIndex moves past entries whose one-person sheet exists.
    void PassOverSheetedEntries();
    // The next photo of the batch opened (and recognised when set): result::Ok, NoPhoto when the list is
    // used up, or NoPhotoMemory when memory ran out opening or recognising it (it stays the next photo).
    int OpenNextBatchEntry();
    // From BatchIndex on, the first entry without its sheet that loads is opened; entries that do not
    // load are logged and passed over. result::Ok, NoPhoto when none is left, or NoPhotoMemory when
    // memory ran out opening an entry (BatchIndex stays on it).
    int OpenBatchEntry(bool Recentre);
    // A batch entry that cannot be read: a line in the error log and a note in the status bar.
    void PassOverUnreadableEntry(const std::string& Entry);

    // ---- MakeSheet.cpp: make-sheet command and batch flow ----
    void BitBtn3Click(TObject* Sender);
    void MakeSheetPress(TObject* Sender);  // the press itself, under the busy flag
    // The automatic batch: one step after the other until one fails, the list ends or the operator stops it.
    void RunAutomaticLoop(TObject* Sender);
    int AddPhotoToSheet(TObject* Sender);
    // The end of a batch's list: its partly filled sheet saved and "保存しました。"; 0, or the save's
    // failure code with the sheet and the slot cursor kept for another press.
    int FinishBatchList(TObject* Sender);
    // The end of a step with Result: "シート作成" ready for another press (with the focus) or off.
    int EndSheetStep(bool PressAgain, int Result);
    // The layout's background picture, read anew into BackgroundBitmap.
    void LoadBackgroundPicture();

    // ---- PixelOperations.cpp: buffers, reduction, sharpening, rotation ----
    void BitmapToPixelBuffer(TBitmap* Bitmap);
    int HighQualityShrink(TBitmap* Source, TBitmap* Target, int Width, int Height);
    int SharpenBitmap(TBitmap* Bitmap);
    int RotateBitmapSmooth(TBitmap* Source, TBitmap* Target, double AngleTenths);

    // ---- PhotoView.cpp: view, zoom, crop-frame placement ----
    // Result::Ok, PhotoNotLoaded, or NoPhotoMemory after the out-of-memory box.
    int OpenPhoto(const std::string& Path, bool Recentre);
    int LoadAndShowPhoto(const std::string& Path, bool Recentre);
    int DrawPhotoToView(TBitmap* Source);
    void SetupCropFrame(bool Recentre);
    // The crop overlay made anew and the frame re-armed on it (recentred at the largest slot's size when
    // asked), without showing the view or switching the work buttons; false when no memory is left.
    bool PlaceCropOverlay(bool Recentre);
    // Gives ResizeFrame the size limits and bounds of the current view scale (aspect kept).
    void ArmCropFrame();
    // The rectangle of the overlay drawing that follows, kept in the state and returned.
    TRect SetOverlayRect(int Left, int Top, int Right, int Bottom);
    // Image3's picture made anew at the frame's size, filled blue (none for a frame beyond the largest
    // picture); false only when no memory is left.
    bool NewOverlayPicture(int Width, int Height);
    // The red frame of Rect on Image3's picture, by the overlay convention.
    void PaintOverlay(const TRect& Rect);
    void ComboBox1Change(TObject* Sender);
    void ResizeFrameMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ResizeFrameMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ResizeFrameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image3MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // ---- Rotation.cpp: rotation commands ----
    void RotatePhoto(int AngleTenths);
    // One rotation command: the rotation set to NewTenths and the photo shown turned by it.
    void RunRotationCommand(int NewTenths);
    void BitBtn4Click(TObject* Sender);
    void BitBtn5Click(TObject* Sender);
    void BitBtn6Click(TObject* Sender);
    void BitBtn7Click(TObject* Sender);
    void BitBtn8Click(TObject* Sender);

    // ---- HeadLine.cpp: head-size line ----
    void SpeedButton1Click(TObject* Sender);
    // The line overlay over the view, the crop frame hidden and detached, the work controls off but the
    // mode's own button.
    void ShowHeadLineMode();
    void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BeginHeadLine(int X, int Y);
    void TrackHeadLine(int X, int Y);
    void FinishHeadLine(int X, int Y);

    // ---- FaceDetection.cpp ----
    void BitBtn9Click(TObject* Sender);
    int DetectFaceWithRetry(TObject* Sender);
    int DetectFace(TObject* Sender);
    // One line onto the error log; 0, or after a box: -2 / -3 folder not made or entered, -4 not written.
    int AppendErrorLog(TObject* Sender, const std::string& Text);
    // The error log of the output base: the save folder as typed, else the photo folder.
    std::string ErrorLogPath();
    // The recognition image of this window, by its name in the program folder.
    std::string RecognitionImage();
    // A folder batch running on its own, told to pass over what it cannot recognise: no boxes stop it.
    bool SilentBatch() const;
    // The recognition's boxes on the crop overlay: face, margins, head top and chin.
    void DrawRecognitionResults(const face::Box& F, const face::PhotoFrame& Fit, const face::Chin& C);
    // One of them, given in photo pixels and widened by Adjust on each side.
    void DrawDiagnosticBox(int L, int T, int R, int B, int Adjust, TColor Colour);

    // ---- FrameFitting.cpp: crop frame from the detected face, background colour ----
    bool IsFaceFrameValid(TObject* Sender, int L, int T, int R, int B, int W, int H);
    int PhotoToViewPoint(int X, int Y);
    int FindHeadTopByBackground(TObject* Sender, int X1, int X2, int YStart, TBitmap* Bitmap);
    // The settings the head-top search and the frame check read, as they stand now.
    face::HeadTopSetup CaptureHeadTopSetup();
    // The blue dot on the view where a head-top search sampled the photo's colour, when results are shown.
    void DrawSampleDot(const face::SamplePoint& Sample);
    void CheckBox5Click(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The frame for a face found on SquarePhotoBitmap (ChinY < 0: no chin), in photo pixels.
    face::PhotoFrame FitFaceToSlot(TObject* Sender, const face::Box& Face, int ChinY);
    // The fitted frame put on the view as the crop overlay; 0, or -13 when no memory is left for it.
    int PlaceFaceFrame(const face::PhotoFrame& Fit);
    // Image3 given these bounds (width, height, top, left) and a fresh overlay with the red frame; false
    // after the out-of-memory box.
    bool FrameCropOverlay(int Left, int Top, int Width, int Height);

    // ---- Composition.cpp ----
    int ComposeSheet(TObject* Sender);
    // This person's crop into the slots, starting the sheet when it is due, with its trimmed copy; 0, or
    // the trimmed copy's failure (throws when a bitmap cannot be made).
    int DrawPersonOnSheet();
    // Paper, background, crop marks and scale of a sheet that starts now.
    void StartNewSheet(int PaperWidth, int PaperHeight);
    // The crop at slot size and sharpened, as the last slot of a composition had it: a slot of the same
    // size takes it over while the crop stays untouched.
    struct SlotPhoto {
        TBitmap Pixels;
        int Width = 0, Height = 0;
        bool Sharpened = false;
        unsigned long long CropStamp = 0;
        bool Ready = false;
    };
    // The crop at slot size, sharpened and turned as set, drawn into slot I of the sheet.
    void DrawSlotPhoto(int I, SlotPhoto& Last);

    // ---- SheetOutput.cpp: captions, sheet files, preview ----
    int DrawCaption(int X, int Y, const std::string& Text, int FontHeight);
    // Lines of the name list beside the photo when the layout prints name-list captions; else none.
    void LoadNameList(TStringList* Lines);
    // The caption under slot I, by the layout's caption kind.
    void DrawSlotCaption(int I, const TStringList* NameList);
    // The slot photo in WorkBitmap as the photo's trimmed copy; 0, or -4 after a box when it cannot be
    // written.
    int WriteTrimmedCopy();
    // After the last slot: saving a full sheet, the preview and the status; 0, or -4 when saving failed.
    int FinishSheet(TObject* Sender);
    // SheetBitmap saved as the sheet file Path with the layout's dpi; Path is made absolute first. Never
    // over the photo it was composed from. 0, or a negative code after a box.
    int SaveSheetFile(TObject* Sender, std::string& Path);
    // SheetBitmap saved under the first free "Index_" name of the sheet folder, which Path receives; 0, or a
    // negative code after a box (also when every number is taken).
    int SaveIndexSheet(TObject* Sender, std::string& Path);
    // The sheet reduced into the preview window.
    void ShowSheetPreview();

  private:
    // Tests arrange the state through this (a photo path, a slot cursor, a flag held by another operation).
    friend struct MainWindowStateAccess;
    MainWindowState FState;
    static int FWorkBitmapSide;

    // The next batch photo, made ahead on a helper thread. What the window took over from it for the photo
    // now loaded, which later steps would compute again: the view, valid while the photo's stamp stays,
    // and the temporary image of the recognition, valid while the square's stamp and the quality stay.
    PhotoPrefetch::Settings PrefetchSettings();
    PhotoPrefetch Prefetch;
    struct TakenOverPictures {
        bool ViewReady = false;
        TBitmap View;
        unsigned long long PhotoStamp = 0;
        int ViewSide = 0;
        std::vector<unsigned char> TempJpeg;
        unsigned long long SquareStamp = 0;
        int Quality = 0;
    } TakenOver;
    // Which recognition image of the program folder is this window's.
    TNumberHold RecognitionImageHold;
    // The storage of the last crop, taken back when the next photo is loaded and cut into by the next
    // crop: a fresh picture of that size costs more in page faults than the copy into it.
    TBitmap CropStorage;
    void BuildControls();
    bool CreateWorkBitmaps();
    void ReleaseWorkBitmaps();
};

extern TForm1* Form1;
extern TResizeControl* ResizeFrame;
