#pragma once
// The image control and the panel.

#include <memory>
#include <string>

#include "Controls.h"

// The picture of an image control: one 24-bit bitmap.
class TPicture : public TObject {
  public:
    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    // The bitmap itself: drawing into it or resizing it shows on screen at once.
    TBitmap* Bitmap() { return FBitmap.get(); }
    // Copies the source (size, pixels, transparency); null empties the picture.
    void SetBitmap(const TBitmap* Source) { Assign(Source); }
    void Assign(const TBitmap* Source);
    void Assign(TPicture* Source) { Assign(Source ? Source->Bitmap() : nullptr); }
    int Width() const;
    int Height() const;
    // BMP files and JPEG files (.jpg, .jpeg).
    void LoadFromFile(const std::string& FileName);

    TNotifyEvent OnChange;

  private:
    std::unique_ptr<TBitmap> FBitmap;
};

// Shows its picture. Transparent: pixels of the bitmap's transparent colour (its bottom-left pixel) show
// what lies below the image.
class TImage : public TGraphicControl {
  public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* Picture() { return FPicture.get(); }
    // The picture's canvas; an empty picture first gets a white bitmap of the image's size.
    TCanvas* Canvas();
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);

  protected:
    void Paint() override;

  private:
    friend struct QtAccess;
    struct ScreenPicture;
    void PictureChanged();
    std::unique_ptr<TPicture> FPicture;
    // The picture in the screen's format, made again only when the bitmap has changed.
    std::unique_ptr<ScreenPicture> FScreen;
    bool FTransparent = false;
    bool FStretch = false;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FProportional = false;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
  public:
    explicit TPanel(TComponent* AOwner);
    ~TPanel() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);

  protected:
    void Paint() override;

  private:
    std::string FCaption;
    TBevelCut FBevelOuter = bvRaised;
};
