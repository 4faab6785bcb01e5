// Sheet composition: one person's crop into the slots of the print sheet, starting the sheet (paper,
// background, marks, scale) when it is empty or when one person fills it.

#include <cstring>

#include "BatchFlow.h"
#include "Forms.h"
#include "Graphics.h"
#include "ResultCodes.h"
#include "SheetGeometry.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

const char* const kTooSmallQuestion =
    "選択範囲が出力先サイズより小さいので拡大されます。\n画質が悪くなる可能性があります。\n中断しますか？";

void FillWhite(TBitmap* Bitmap, int Width, int Height) {
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Width, Height);
    Bitmap->SetTransparent(false);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Width, Height));
}

void DrawStrokes(TCanvas* Canvas, const std::vector<sheet::Stroke>& Strokes) {
    for (const sheet::Stroke& s : Strokes) {
        Canvas->MoveTo(s.X1, s.Y1);
        Canvas->LineTo(s.X2, s.Y2);
    }
}

void SetBlackPen(TCanvas* Canvas, TPenStyle Style) {
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(Style);
}

}  // namespace

int TForm1::ComposeSheet(TObject* Sender) {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    const int photoCount = sheet::SlotsInForce(paper.photo_ct);

    // The crop must cover the largest slot of the whole layout, not only this person's slots. A crop short
    // of it only by the view's rounding (the program's own frame of the slot's size) counts as covering it.
    const SlotLimits largest = ComputeSlotLimitsOf(FState.LayoutInfo, photoCount);
    const int square = FState.SquarePhotoBitmap->Width();
    const int fullWidth =
        batch::FullSizeCropLength(largest.MaxSlotWidth, FState.ViewSide, FState.PhotoLongSide, square);
    const int fullHeight =
        batch::FullSizeCropLength(largest.MaxSlotHeight, FState.ViewSide, FState.PhotoLongSide, square);
    if (FState.PhotoBitmap->Width() < fullWidth || FState.PhotoBitmap->Height() < fullHeight) {
        if (SilentBatch()) return result::CropRefused;
        if (Application->MessageBox(kTooSmallQuestion, FState.MessageTitle, MB_YESNO) == IDYES)
            return result::CropRefused;
    }

    // The sheet and the slot photos are bitmaps of the layout's sizes: one that cannot be made stops the
    // composition, and the slot cursor stays for another press.
    int trimmed = result::Ok;
    if (!MakingBitmaps([&] { trimmed = DrawPersonOnSheet(); })) return result::NoSheetMemory;
    // A trimmed copy that could not be written fails the step as a failed sheet does: nothing saved, the
    // cursor kept, and the next press does the whole step again.
    if (trimmed != result::Ok) return result::NotWritten;
    // A slot whose reduction was refused has been stretched instead and stands as drawn. No second
    // question: an enlargement was asked about above, and other refusals still give a usable sheet.
    return FinishSheet(Sender);
}

int TForm1::DrawPersonOnSheet() {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    const int photoCount = sheet::SlotsInForce(paper.photo_ct);
    const int perPerson = paper.photo_ct_per_person;
    if (sheet::StartsNewSheet(FState.SlotCursor, perPerson, paper.photo_ct))
        StartNewSheet(paper.width, paper.height);

    TStringList nameList;
    LoadNameList(&nameList);

    bool trimmedDone = false;
    int trimmed = 0;
    SlotPhoto last;
    for (int i = 0; i < photoCount; ++i) {
        if (!sheet::IsSlotOfPerson(i, FState.SlotCursor, perPerson, paper.photo_ct)) continue;
        DrawSlotPhoto(i, last);
        DrawSlotCaption(i, &nameList);
        if (!trimmedDone && Form2->SaveTrimmedCopies()) {
            trimmed = WriteTrimmedCopy();
            trimmedDone = true;
        }
    }
    return trimmed;
}

void TForm1::StartNewSheet(int PaperWidth, int PaperHeight) {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    FillWhite(FState.SheetBitmap.get(), PaperWidth, PaperHeight);
    TCanvas* c = FState.SheetBitmap->Canvas();

    if (!paper.bg_img_name.empty() && FState.BackgroundBitmap->Width() > 10 &&
        FState.BackgroundBitmap->Height() > 10) {
        FState.BackgroundBitmap->SetTransparent(false);
        const int code = HighQualityShrink(FState.BackgroundBitmap.get(), FState.SheetBitmap.get(),
                                           PaperWidth, PaperHeight);
        if (code != result::Ok)
            Application->MessageBox(Format("背景画像サイズエラー(エラーコード):%d", code),
                                    FState.MessageTitle, MB_OK);
    }

    const int photoCount = sheet::SlotsInForce(paper.photo_ct);
    const sheet::MarkLengths lengths = sheet::MarkLengthsAt(paper.dpi);
    if (Form2->CentreMarks()) {
        // Over a solid black brush the gaps of the dash-dot pen are black too: one continuous line.
        SetBlackPen(c, psDashDot);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBlack);
        for (int i = 0; i < photoCount; ++i)
            DrawStrokes(c, sheet::CentreMarkStrokes(FState.LayoutInfo[i], PaperWidth, PaperHeight));
    }
    if (Form2->CornerMarks()) {
        SetBlackPen(c, psSolid);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBlack);
        for (int i = 0; i < photoCount; ++i)
            DrawStrokes(c, sheet::CornerMarkStrokes(FState.LayoutInfo[i], lengths.Arm, PaperWidth));
    }
    if (Form2->CheckScale()) {
        SetBlackPen(c, psSolid);
        DrawStrokes(c, sheet::ScaleStrokes(paper.dpi, PaperWidth, PaperHeight));
    }
}

void TForm1::DrawSlotPhoto(int I, SlotPhoto& Last) {
    const LAYOUT_INFO& slot = FState.LayoutInfo[I];
    const int w = slot.width;
    const int h = slot.height;

    FillWhite(FState.WorkBitmap.get(), w, h);
    FState.PhotoBitmap->SetTransparent(false);
    const bool sharpen = CheckBox1->Checked();
    if (Last.Ready && Last.Width == w && Last.Height == h && Last.Sharpened == sharpen &&
        Last.CropStamp == FState.PhotoBitmap->ChangeStamp()) {
        // The same crop at the same size comes out the same; the pixel buffer holds what the sharpening
        // packed for it already. The reduction's pumps stay.
        Application->ProcessMessages();
        for (int y = 0; y < h; ++y)
            std::memcpy(FState.WorkBitmap->ScanLine(y), Last.Pixels.ScanLine(y), 3 * std::size_t(w));
    } else {
        if (HighQualityShrink(FState.PhotoBitmap.get(), FState.WorkBitmap.get(), w, h) != result::Ok) {
            // Smaller crop, other proportions or beyond the buffers: the plain stretch, without a word.
            FState.WorkBitmap->SetPixelFormat(pf24bit);
            FState.WorkBitmap->SetSize(w, h);
            FState.WorkBitmap->Canvas()->StretchDraw(Rect(0, 0, w, h), FState.PhotoBitmap.get());
        }
        if (sharpen) SharpenBitmap(FState.WorkBitmap.get());
        Last.Pixels.Assign(FState.WorkBitmap.get());
        Last.Width = w;
        Last.Height = h;
        Last.Sharpened = sharpen;
        Last.CropStamp = FState.PhotoBitmap->ChangeStamp();
        Last.Ready = true;
    }

    if (slot.r != 0.0f) {
        FillWhite(FState.RotatedBitmap.get(), w, h);
        // The slot's angle goes on in tenths without rounding.
        RotateBitmapSmooth(FState.WorkBitmap.get(), FState.RotatedBitmap.get(),
                           static_cast<double>(slot.r) * 10.0);
        FillWhite(FState.WorkBitmap.get(), w, h);
        FState.WorkBitmap->Canvas()->Draw(0, 0, FState.RotatedBitmap.get());
    }

    FState.WorkBitmap->SetTransparent(false);
    FState.SheetBitmap->Canvas()->Draw(slot.cx - w / 2, slot.cy - h / 2, FState.WorkBitmap.get());
}
