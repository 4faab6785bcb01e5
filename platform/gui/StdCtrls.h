#pragma once
// Standard controls: push button, check box, edit, label, combo box, memo, group box.

#include <string>

#include "Controls.h"
#include "StringList.h"

class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // Enter anywhere in the form presses the default button; Escape the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    // A form shown modally closes with this result when the button is pressed (0: no effect).
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    // Presses the button: runs OnClick (and sets the form's modal result), as the operator's click does.
    void Click() override;

  protected:
    virtual void UpdateFace();

  private:
    std::string FCaption;
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
};

// SetChecked raises OnClick when the state changes, as a click of the operator does.
class TCheckBox : public TWinControl {
  public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

  protected:
    void ApplyGeometry() override;
    void FontChanged() override;

  private:
    friend struct QtAccess;
    std::string FCaption;
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TImeMode { imDisable, imClose, imOpen, imDontCare };

// SetText raises OnChange when the text changes; so does every keystroke of the operator that changes it.
class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    void Clear() { SetText(std::string()); }
    // Most characters the operator can type (0: no limit); text set by the program is not cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // Only the digits 0 to 9 can be typed.
    bool NumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // imDisable and imClose keep the input method off when the edit gets the focus.
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void SelectAll();

    TNotifyEvent OnChange;

  private:
    friend struct QtAccess;
    void TextEdited(const std::string& Value);
    std::string FText;
    int FMaxLength = 0;
    bool FNumbersOnly = false;
    bool FReadOnly = false;
    TImeMode FImeMode = imDontCare;
    TAlignment FAlignment = taLeftJustify;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The label takes the size of its text (on by default).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TControl* Value) { FFocusControl = Value; }

  protected:
    void FontChanged() override;
    void Paint() override;

  private:
    void Restyle();
    std::string FCaption;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = true;
    TControl* FFocusControl = nullptr;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// The operator's choice of an item raises OnClick, then OnSelect when it is assigned and OnChange when it
// is not; typing raises OnChange and leaves no item chosen. Changes made by the program (SetItemIndex,
// SetText, Items) raise nothing, as in the class library, where only the operator's actions notify.
class TComboBox : public TWinControl {
  public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    TStrings& Items() { return FItems; }
    int ItemIndex() const;
    void SetItemIndex(int Value);
    std::string Text() const;
    void SetText(const std::string& Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    void Clear();

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;

  private:
    friend struct QtAccess;
    void SyncItems();
    void ConnectEditor();
    TStringList FItems;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    int FMaxLength = 0;
    bool FSyncing = false;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// SetText and changes of Lines raise OnChange when the text changes.
class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    TStrings& Lines() { return FLines; }
    std::string Text() const { return FLines.Text(); }
    void SetText(const std::string& Value);
    void Clear();
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }

    TNotifyEvent OnChange;

  private:
    friend struct QtAccess;
    void LinesChanged();
    void SyncWidget();
    void TextEdited(const std::string& Value);
    TStringList FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FReadOnly = false;
    bool FWordWrap = true;
    int FMaxLength = 0;
    bool FSyncing = false;
    bool FSyncPending = false;
};

// A frame with a caption around other controls. Disabling it disables every control inside, visibly,
// while their own Enabled stays as set.
class TGroupBox : public TWinControl {
  public:
    explicit TGroupBox(TComponent* AOwner);
    ~TGroupBox() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

  private:
    std::string FCaption;
};
