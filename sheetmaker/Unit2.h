#pragma once
// The settings dialog of Lumora. Other windows read its settings through the readers below, each time
// they need a value, so a change counts from the next use; nothing is copied or saved.

#include "Forms.h"

class TBitBtn;
class TCheckBox;
class TLabel;
class TMemo;
class TTrackBar;

class TForm2 : public TForm {
  public:
    explicit TForm2(TComponent* Owner);
    ~TForm2() override;

    TBitBtn* BitBtn1 = nullptr;       // "レイアウト読み込み"
    TBitBtn* BitBtn11 = nullptr;      // "閉じる"
    TCheckBox* CheckBox16 = nullptr;  // reduce photos of 3000 pixels or more
    TCheckBox* CheckBox4 = nullptr;   // recognise on load
    TCheckBox* CheckBox9 = nullptr;   // skip what cannot be recognised
    TCheckBox* CheckBox7 = nullptr;   // head top by background colour
    TCheckBox* CheckBox11 = nullptr;  // 90 % of the photo is an error
    TCheckBox* CheckBox12 = nullptr;  // upper half only
    TCheckBox* CheckBox14 = nullptr;  // chin as well
    TCheckBox* CheckBox3 = nullptr;   // show recognition results
    TCheckBox* CheckBox15 = nullptr;  // retry turned by 90 degrees
    TCheckBox* CheckBox1 = nullptr;   // centre crop marks
    TCheckBox* CheckBox2 = nullptr;   // corner crop marks
    TCheckBox* CheckBox5 = nullptr;   // check scale
    TCheckBox* CheckBox8 = nullptr;   // do not overwrite sheets
    TCheckBox* CheckBox10 = nullptr;  // trimmed copies
    TCheckBox* CheckBox6 = nullptr;   // face crops
    TTrackBar* TrackBar4 = nullptr;   // JPEG quality
    TTrackBar* TrackBar3 = nullptr;   // background share ending the head-top scan
    TTrackBar* TrackBar1 = nullptr;   // background colour tolerance
    TTrackBar* TrackBar2 = nullptr;   // detection strictness
    TTrackBar* TrackBar6 = nullptr;   // smallest face
    TMemo* Memo1 = nullptr;           // memory report

    // ---- The settings, as the controls show them now ----
    bool ReduceLargePhotos() const;  // "長辺が3000pixel以上の画像は縮小してから自動認識する"
    bool RecogniseOnLoad() const;         // "画像読込時に自動認識を行う"
    void SetRecogniseOnLoad(bool On);     // as the operator would tick it
    bool SkipUnrecognised() const;        // "自動認識出来ないのをスキップ"
    bool CorrectHeadTop() const;          // "背景色で頭頂位置を補正する"
    bool OversizeIsError() const;         // "画像の90％以上の場合は認識エラーとする"
    bool UpperHalfOnly() const;           // "画像の上半分のみを対象に検出する"
    bool ChinAsWell() const;              // "顎も検出する"
    bool ShowRecognitionResults() const;  // "顔認識結果を表示する"
    bool RetryTurned() const;             // "90度回転して再認識を行う"
    bool CentreMarks() const;             // "センタートンボ出力"
    bool CornerMarks() const;             // "コーナートンボ出力"
    bool CheckScale() const;              // "目盛の出力"
    bool KeepExistingSheets() const;      // "同名のファイルは上書きしない"
    bool SaveTrimmedCopies() const;       // "トリミング画像も保存する"
    bool SaveFaceSamples() const;         // "認識結果画像を保存"
    int JpegQuality() const;              // "Jpeg画質", 0 to 100
    int BackgroundShare() const;          // "頭頂部の背景色比率", percent
    int BackgroundTolerance() const;      // "背景色とする色範囲(±）"
    int DetectionStrictness() const;      // "自動検出精度", 1 to 10
    int SmallestFace() const;             // "顔最小サイズ(pix)"

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void BitBtn1Click(TObject* Sender);
    void BitBtn11Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);

  private:
    void AddTrackBar(TTrackBar*& Bar, int Left, int Top, const char* const* Captions, int CaptionCount,
                     const char* const* Scale, int ScaleCount, int Min, int Max, int Position, int PageSize,
                     int Frequency);
};

extern TForm2* Form2;
