// The layout designer's one window: inputs of a sheet layout in millimetres,
// the calculation of the layout text, saving it and reloading the inputs.
#pragma once

#include <string>

#include "Buttons.h"
#include "Dialogs.h"
#include "Forms.h"
#include "Grids.h"
#include "StdCtrls.h"
#include "DesignerInputs.h"

class TForm2 : public TForm {
  public:
    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;

    // Paper, resolution, counts, face margins.
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TEdit* Edit1;
    TEdit* Edit2;
    TComboBox* ComboBox1;
    TEdit* Edit6;
    TEdit* Edit5;
    TEdit* Edit13;
    TCheckBox* CheckBox3;
    TEdit* Edit3;
    TEdit* Edit4;

    // Captions, font and background.
    TCheckBox* CheckBox6;
    TCheckBox* CheckBox5;
    TLabel* Label9;
    TCheckBox* CheckBox4;
    TEdit* Edit16;
    TBitBtn* BitBtn5;
    TGroupBox* GroupBox2;
    TLabel* Label10;
    TEdit* Edit14;
    TLabel* Label11;
    TEdit* Edit15;
    TLabel* Label12;
    TBitBtn* BitBtn6;
    TEdit* Edit17;

    // Frames, slot table and the index-sheet extension.
    TGroupBox* GroupBox1;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TLabel* Label17;
    TLabel* Label18;
    TLabel* Label19;
    TEdit* Edit7;
    TEdit* Edit8;
    TEdit* Edit9;
    TEdit* Edit10;
    TEdit* Edit11;
    TEdit* Edit12;
    TStringGrid* StringGrid1;
    TGroupBox* GroupBox3;
    TLabel* Label20;
    TLabel* Label21;
    TLabel* Label22;
    TLabel* Label23;
    TEdit* Edit18;
    TEdit* Edit19;
    TEdit* Edit20;
    TEdit* Edit21;
    TBitBtn* BitBtn7;

    // Commands, modes and the result.
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TMemo* Memo1;

    TFontDialog* FontDialog1;
    TOpenPictureDialog* OpenPictureDialog1;
    TSaveDialog* SaveDialog1;
    TOpenDialog* OpenDialog1;

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void ComboBox1Change(TObject* Sender);
    void Edit5Change(TObject* Sender);
    void Edit13Change(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void CheckBox5Click(TObject* Sender);
    void CheckBox6Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void Edit3Change(TObject* Sender);
    void Edit4Change(TObject* Sender);
    void Edit6Change(TObject* Sender);
    void Edit7Change(TObject* Sender);
    void Edit8Change(TObject* Sender);
    void Edit9Change(TObject* Sender);
    void Edit10Change(TObject* Sender);
    void Edit11Change(TObject* Sender);
    void Edit12Change(TObject* Sender);
    void Edit14Change(TObject* Sender);
    void Edit15Change(TObject* Sender);
    void Edit16Change(TObject* Sender);
    void BitBtn6Click(TObject* Sender);
    void BitBtn5Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void BitBtn4Click(TObject* Sender);
    void BitBtn7Click(TObject* Sender);

    int MmToPixels(int Mm);
    int MmToPixelsF(double Mm);
    bool IsFloatText(const std::string& Text);
    double FloatFromText(const std::string& Text);

  protected:
    std::string LastFolder;
    bool InputsSaved;
    bool InputsModified;

  private:
    // Controls built from the form description, one group each.
    void CreatePaperControls();
    void CreateCaptionControls();
    void CreateFrameControls();
    void CreateCommandControls();
    void BindEvents();

    TEdit* EditAt(int Number) const;
    TCheckBox* CheckBoxAt(int Number) const;
    // The inputs as the calculation and the extension read them.
    designer::DesignerInputs ReadInputs(int SlotRows) const;
    void SetInputsModified();
    void SetInputsSaved();
    // Where the file dialogs open: the last folder, else the documents folder.
    std::string DialogStartFolder() const;
    int DesignerMessage(const std::string& Text, const std::string& Title, unsigned Buttons);
    // Rows of the slot table that a slot count can reach.
    int SlotRowsFor(int Count) const;
};

extern TForm2* Form2;
