#include "ExtCtrls.h"

#include <QPainter>
#include <algorithm>
#include <cctype>

#include "Jpeg.h"
#include "QtBridge.h"
#include "SysUtils.h"

// ---- TPicture

TPicture::TPicture() : FBitmap(std::make_unique<TBitmap>()) {
    // Whole-bitmap changes and every drawing on its canvas reach the image at once.
    FBitmap->OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
    FBitmap->Canvas()->OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
}

TPicture::~TPicture() = default;

void TPicture::Assign(const TBitmap* Source) { FBitmap->Assign(Source); }

int TPicture::Width() const { return FBitmap->Width(); }

int TPicture::Height() const { return FBitmap->Height(); }

void TPicture::LoadFromFile(const std::string& FileName) {
    std::string ext = ExtractFileExt(FileName);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".jpg" || ext == ".jpeg") {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(FileName);
        TBitmap decoded;
        jpeg.AssignTo(&decoded);
        FBitmap->Assign(&decoded);
    } else {
        FBitmap->LoadFromFile(FileName);
    }
}

// ---- TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() { FPicture->OnChange = nullptr; }

TCanvas* TImage::Canvas() {
    TBitmap* b = FPicture->Bitmap();
    // As in the class library, an empty picture becomes a white bitmap of the image's size when drawn on.
    if (b->Empty() && Width() > 0 && Height() > 0) {
        b->SetSize(Width(), Height());
        b->SetPixelFormat(pf24bit);
    }
    return b->Canvas();
}

void TImage::PictureChanged() {
    if (FAutoSize && !FPicture->Bitmap()->Empty()) {
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    }
    Invalidate();
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value) {
    FStretch = Value;
    Invalidate();
}

void TImage::SetAutoSize(bool Value) {
    FAutoSize = Value;
    PictureChanged();
}

void TImage::SetCenter(bool Value) {
    FCenter = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value) {
    FProportional = Value;
    Invalidate();
}

// A picture is painted far more often than it changes (every repaint of its window paints it whole), and
// 24-bit rows are no format the screen blits: each paint would convert every pixel again. The picture in
// the screen's format is made once per change of the bitmap, into the same storage while its size stays.
struct TImage::ScreenPicture {
    QImage Image;
    unsigned long long Stamp = 0;  // of the picture's bitmap, which stays the same object
    bool Keyed = false;
    TColor Key = clNone;
    bool Shows = false;  // a picture all of the key colour draws nothing
};

void TImage::Paint() {
    TBitmap* b = FPicture->Bitmap();
    if (b->Empty()) return;
    const TBitmap& pixels = *b;  // read only: painting is no change of the picture
    // Transparent: the key colour (the bottom-left pixel) shows the controls below through the image.
    const TColor key = FTransparent ? pixels.TransparentColor() : clNone;
    if (!FScreen) FScreen = std::make_unique<ScreenPicture>();
    ScreenPicture& screen = *FScreen;
    if (screen.Image.isNull() || screen.Stamp != pixels.ChangeStamp() || screen.Keyed != FTransparent ||
        screen.Key != key) {
        screen.Shows = ToScreenImage(pixels, FTransparent, screen.Image);
        screen.Stamp = pixels.ChangeStamp();
        screen.Keyed = FTransparent;
        screen.Key = key;
    }
    if (!screen.Shows) return;
    const QImage& img = screen.Image;
    QRect dest(0, 0, b->Width(), b->Height());
    if (FStretch) {
        dest = QRect(0, 0, Width(), Height());
        if (FProportional) {
            const QSize fitted =
                QSize(b->Width(), b->Height()).scaled(Width(), Height(), Qt::KeepAspectRatio);
            dest.setSize(fitted);
        }
    } else if (FProportional && (b->Width() > Width() || b->Height() > Height())) {
        dest.setSize(QSize(b->Width(), b->Height()).scaled(Width(), Height(), Qt::KeepAspectRatio));
    }
    if (FCenter) dest.moveTo((Width() - dest.width()) / 2, (Height() - dest.height()) / 2);
    QPainter p(Widget());
    p.drawImage(dest, img);
}

// ---- TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {}

TPanel::~TPanel() = default;

void TPanel::SetCaption(const std::string& Value) {
    FCaption = Value;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    Invalidate();
}

void TPanel::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(0, 0, Width(), Height()));
    if (FBevelOuter == bvRaised || FBevelOuter == bvLowered) {
        const TColor light = FBevelOuter == bvRaised ? clWhite : clGray;
        const TColor dark = FBevelOuter == bvRaised ? clGray : clWhite;
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetColor(light);
        c->MoveTo(0, Height() - 1);
        c->LineTo(0, 0);
        c->LineTo(Width() - 1, 0);
        c->Pen()->SetColor(dark);
        c->LineTo(Width() - 1, Height() - 1);
        c->LineTo(-1, Height() - 1);
    }
    if (!FCaption.empty()) {
        c->Font()->Assign(*Font());
        c->Brush()->SetStyle(bsClear);
        TRect r(0, 0, Width(), Height());
        c->DrawText(FCaption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}
