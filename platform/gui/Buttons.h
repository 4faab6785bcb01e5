#pragma once
// Buttons with pictures: the bitmap button and the speed button.

#include <memory>
#include <string>

#include "StdCtrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A push button with a picture beside or above its caption. The glyph's bottom-left pixel colour is shown
// see-through.
class TBitBtn : public TButton {
  public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;
    // Drawing into the glyph or resizing it shows at once.
    TBitmap* Glyph() { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

  protected:
    void UpdateFace() override;

  private:
    std::unique_ptr<TBitmap> FGlyph;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

// A button that can stay down. Buttons of one GroupIndex (not 0) with the same parent work as a group: one
// press puts a button down and the others up; with AllowAllUp a second press puts it up again. SetDown
// raises nothing.
class TSpeedButton : public TGraphicControl {
  public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap* Glyph() { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Presses the button as the operator does: the down state follows the group rules, then OnClick.
    void Click() override;

  protected:
    void Paint() override;

  private:
    std::string FCaption;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    std::unique_ptr<TBitmap> FGlyph;
    TButtonLayout FLayout = blGlyphLeft;
};
