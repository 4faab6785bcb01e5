#pragma once
// The file dialogs (open, save, open picture) and the font dialog. Under the test seams they return the
// scripted answer instead of showing a window (TestSeams.h).

#include <string>

#include "Classes.h"
#include "Graphics.h"
#include "Sets.h"
#include "StringList.h"

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};

using TOpenOptions = TSet<TOpenOption>;

enum class TFileDialogKind { Open, Save, OpenPicture };

class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    // "Description|*.a;*.b|Description|*.c" as in the class library.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    // 1 = the first entry of the filter.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    // The proposed name before, the chosen full path after Execute.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    // Every chosen path (one unless ofAllowMultiSelect).
    TStrings& Files() { return FFiles; }
    // Appended to a typed name that has no extension (empty: nothing appended).
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    TFileDialogKind Kind() const { return FKind; }

    // Shows the dialog; true when the operator chose a file, false on cancel.
    virtual bool Execute();

  protected:
    TFileDialogKind FKind = TFileDialogKind::Open;

  private:
    std::string FInitialDir;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FFileName;
    TStringList FFiles;
    std::string FDefaultExt;
    std::string FTitle;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  public:
    explicit TSaveDialog(TComponent* AOwner);
};

// An open dialog whose filter starts as the list of picture types.
class TOpenPictureDialog : public TOpenDialog {
  public:
    explicit TOpenPictureDialog(TComponent* AOwner);
};

enum TFontDialogOption {
    fdAnsiOnly,
    fdTrueTypeOnly,
    fdEffects,
    fdFixedPitchOnly,
    fdForceFontExist,
    fdNoFaceSel,
    fdNoOEMFonts,
    fdNoSimulations,
    fdNoSizeSel,
    fdNoStyleSel,
    fdNoVectorFonts,
    fdShowHelp,
    fdWysiwyg,
    fdLimitSize,
    fdScalableOnly,
    fdApplyButton
};

using TFontDialogOptions = TSet<TFontDialogOption>;

// The dialog starts at Font (name, size, style) and, on OK, leaves the chosen font there.
class TFontDialog : public TComponent {
  public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    TFont* Font() { return &FFont; }
    TFontDialogOptions Options() const { return FOptions; }
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    bool Execute();

  private:
    TFont FFont;
    TFontDialogOptions FOptions{fdEffects};
};
