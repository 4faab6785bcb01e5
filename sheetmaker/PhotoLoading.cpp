// Photo loading and JPEG output of the main window: every photo enters through LoadPhotoFile, every
// JPEG file leaves through SaveBitmapAsJpeg.

#include <memory>

#include "BusyScope.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "JpegOutput.h"
#include "ResultCodes.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"
#include "StringList.h"
#include "ViewGeometry.h"

namespace {

// Size and pixels of Source into Target, 24-bit.
void CopyBitmap(TBitmap* Target, const TBitmap* Source) {
    Target->Assign(Source);
    Target->SetPixelFormat(pf24bit);
}

}  // namespace

int TForm1::LoadPhotoFile(TObject* Sender, const std::string& Path) {
    // The same path again: the view is being rebuilt (zoom, resize) or the photo comes back after a crop.
    if (Path == FState.PhotoPath) {
        CopyBitmap(FState.PhotoBitmap.get(), FState.PristineBitmap.get());
        return result::Ok;
    }
    if (Path.empty()) return result::NoPhotoPath;
    if (!FileExists(Path)) return result::PhotoMissing;

    // The load holds the workspace: the sizes below belong to the photo decoded here, so no command that
    // would open or turn another photo may run at its pumps (they find the window busy, as during any
    // other long operation).
    BusyScope busy(FState.Busy);
    FState.PhotoBitmap->SetPixelFormat(pf24bit);
    FState.PhotoBitmap->SetSize(1, 1);
    // Its own storage now (a 1 x 1 size never stays shared); after a crop, that crop's, kept for the next.
    CropStorage.SwapPixels(*FState.PhotoBitmap);
    FState.PhotoBitmap->SetPixelFormat(pf24bit);
    FState.PhotoBitmap->SetSize(1, 1);
    FState.PhotoPath.clear();
    FState.RecognitionNotWritten = false;
    FState.RecognitionOutOfMemory = false;
    TakenOver.ViewReady = false;
    TakenOver.TempJpeg.clear();
    // A photo made ahead (batch) comes decoded and reduced; every step the operator sees stays. The
    // pictures are the load's own from here on, whatever runs at its pumps.
    const PhotoPrefetch::Settings settings = PrefetchSettings();
    // A batch photo that nobody made ahead (the first, one after a skip) is made the same way now while
    // the window waits: read and reduced in one pass, its recognition image encoded alongside, where the
    // window thread would do one after the other.
    if (FState.BatchMode && Form2->RecogniseOnLoad()) Prefetch.Start(Path, settings);
    std::unique_ptr<PhotoPrefetch::Result> ready = Prefetch.Take(Path, settings);
    int w, h;
    if (ready) {
        FState.PhotoBitmap->SwapPixels(ready->Photo);
        w = ready->DecodedWidth;
        h = ready->DecodedHeight;
    } else {
        try {
            LoadJpegFile(Path, FState.PhotoBitmap.get());
        } catch (const std::exception&) {
            FState.PhotoBitmap->SetSize(1, 1);
            // A want of memory is no fault of the photo; it is named where the photo is opened.
            if (IsOutOfMemory(std::current_exception())) throw;
            return result::PhotoUndecodable;
        }
        w = FState.PhotoBitmap->Width();
        h = FState.PhotoBitmap->Height();
    }
    FState.PhotoBitmap->SetPixelFormat(pf24bit);
    FState.PhotoPath = Path;
    Application->ProcessMessages();

    // The setting as it stood when the photo was taken over: a photo reduced ahead is not reduced twice.
    if (settings.ReduceOnLoad && view::NeedsLoadReduction(w, h)) {
        int rw, rh;
        view::LoadReducedSize(w, h, rw, rh);
        StatusBar1->Panels()->Items(2)->SetText("画像を縮小しています...");
        Application->ProcessMessages();
        if (ready) {
            // Reduced ahead; the reduction's pump stays.
            Application->ProcessMessages();
        } else if (HighQualityShrink(FState.PhotoBitmap.get(), FState.PhotoBitmap.get(), rw, rh) !=
                   result::Ok) {
            FState.WorkBitmap->SetPixelFormat(pf24bit);
            FState.WorkBitmap->SetSize(rw, rh);
            FState.WorkBitmap->Canvas()->StretchDraw(Rect(0, 0, rw, rh), FState.PhotoBitmap.get());
            CopyBitmap(FState.PhotoBitmap.get(), FState.WorkBitmap.get());
        }
        w = rw;
        h = rh;
    }

    if (view::IsLowResolution(w, h))
        Application->MessageBox(
            Format(
                "画像解像度が低いので作成画像が荒れる可能性があります。\n\n横ピクセル数:%d 縦ピクセル数: %d",
                w, h),
            FState.MessageTitle, MB_OK | MB_ICONINFORMATION);

    CopyBitmap(FState.PristineBitmap.get(), FState.PhotoBitmap.get());

    const int side = w > h ? w : h;
    int ox, oy;
    view::SquareOffset(w, h, ox, oy);
    FState.SquarePhotoBitmap->SetPixelFormat(pf24bit);
    FState.SquarePhotoBitmap->SetSize(side, side);
    FState.SquarePhotoBitmap->SetTransparent(false);
    FState.SquarePhotoBitmap->Canvas()->Brush()->SetStyle(bsSolid);
    FState.SquarePhotoBitmap->Canvas()->Brush()->SetColor(clBlack);
    // Black where the photo does not cover it: above and below a wide photo, beside a tall one (all of it
    // when the photo is drawn transparent).
    TCanvas* square = FState.SquarePhotoBitmap->Canvas();
    if (FState.PhotoBitmap->Transparent()) {
        square->FillRect(Rect(0, 0, side, side));
    } else if (ox == 0) {
        square->FillRect(Rect(0, 0, side, oy));
        square->FillRect(Rect(0, oy + h, side, side));
    } else {
        square->FillRect(Rect(0, 0, ox, side));
        square->FillRect(Rect(ox + w, 0, side, side));
    }
    square->Draw(ox, oy, FState.PhotoBitmap.get());

    if (ready) {
        TakenOver.ViewReady = ready->ViewReady;
        TakenOver.View.SwapPixels(ready->View);
        TakenOver.ViewSide = ready->Made.ViewSide;
        TakenOver.PhotoStamp = FState.PhotoBitmap->ChangeStamp();
        TakenOver.TempJpeg.swap(ready->TempJpeg);
        TakenOver.Quality = ready->Made.Quality;
        TakenOver.SquareStamp = FState.SquarePhotoBitmap->ChangeStamp();
    }
    return result::Ok;
}

PhotoPrefetch::Settings TForm1::PrefetchSettings() {
    PhotoPrefetch::Settings s;
    s.ReduceOnLoad = Form2->ReduceLargePhotos();
    s.ViewSide = view::ViewSideFor(ScrollBox1->ClientWidth(), ScrollBox1->ClientHeight(),
                                   ComboBox1->ItemIndex() > 0, FState.ZoomPercent);
    s.Quality = Form2->JpegQuality();
    return s;
}

bool TForm1::NextBatchPhoto(std::string& Path) {
    if (!FState.BatchMode || FState.BatchIndex + 1 >= FState.BatchList->Count()) return false;
    Path = FState.BatchList->Strings(FState.BatchIndex + 1);
    return true;
}

int TForm1::SaveBitmapAsJpeg(TObject* Sender, const std::string& Path, TBitmap* Bitmap) {
    if (Path.size() <= 2) {
        Application->MessageBox("保存先フォルダが指定されていません。", FState.MessageTitle, MB_OK);
        return result::OutputPathTooShort;
    }
    const int entered = EnterOutputFolder(jpegout::FolderOf(Path));
    if (entered != result::Ok) return entered;
    // Written whole beside the target, density and all, and renamed over the target, so a failed write
    // keeps any earlier file of that name and the file never exists without its density.
    try {
        const std::vector<unsigned char> bytes = PhotoFileBytes(*Bitmap);
        WriteFileAtomic(Path, bytes.data(), bytes.size());
    } catch (const std::exception&) {  // out of memory too: the caller must get its result back
        ShowWriteFailure(std::current_exception(), "保存に失敗しました。", FState.MessageTitle);
        return result::NotWritten;
    }
    return result::Ok;
}

int TForm1::EnterOutputFolder(const std::string& Folder) {
    if (SetCurrentDir(Folder)) return result::Ok;
    if (!ForceDirectories(Folder)) {
        Application->MessageBox(Format("保存先フォルダを作成出来ません。\n%s", Folder.c_str()),
                                FState.MessageTitle, MB_OK);
        return result::FolderNotCreated;
    }
    if (!SetCurrentDir(Folder)) {
        Application->MessageBox("保存先フォルダを作成出来ません。", FState.MessageTitle, MB_OK);
        return result::FolderNotEntered;
    }
    return result::Ok;
}

bool TForm1::WriteJfifDensity(std::vector<unsigned char>& Jpeg, int Dpi) {
    return jpegout::PatchJfifDensity(Jpeg, Dpi);
}

std::vector<unsigned char> TForm1::PhotoFileBytes(const TBitmap& Bitmap) {
    std::vector<unsigned char> bytes = EncodeJpeg(Bitmap, Form2->JpegQuality());
    WriteJfifDensity(bytes, FState.PaperInfo[0].dpi);
    return bytes;
}
