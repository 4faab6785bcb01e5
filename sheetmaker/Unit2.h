#pragma once
// The settings dialog of Lumora. Other windows read its check boxes and track bars directly, each time
// they need a value; nothing is copied or saved.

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
