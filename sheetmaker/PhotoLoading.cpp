// Photo loading and JPEG output of the main window: every photo enters through LoadPhotoFile, every
// JPEG file leaves through SaveBitmapAsJpeg.

#include <memory>

#include "ComCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "JpegOutput.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"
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
    if (Path == PhotoPath) {
        CopyBitmap(PhotoBitmap, PristineBitmap);
        return 0;
    }
    if (Path.empty()) return 1;
    if (!FileExists(Path)) return -1;

    PhotoBitmap->SetPixelFormat(pf24bit);
    PhotoBitmap->SetSize(1, 1);
    PhotoPath.clear();
    try {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(Path);
        jpeg.AssignTo(PhotoBitmap);
    } catch (const std::exception&) {
        return -2;
    }
    PhotoBitmap->SetPixelFormat(pf24bit);
    PhotoPath = Path;
    Application->ProcessMessages();

    int w = PhotoBitmap->Width();
    int h = PhotoBitmap->Height();
    if (Form2->CheckBox16->Checked() && view::NeedsLoadReduction(w, h)) {
        int rw, rh;
        view::LoadReducedSize(w, h, rw, rh);
        StatusBar1->Panels()->Items(2)->SetText("画像を縮小しています...");
        Application->ProcessMessages();
        if (HighQualityShrink(PhotoBitmap, PhotoBitmap, rw, rh) != 0) {
            WorkBitmap->SetPixelFormat(pf24bit);
            WorkBitmap->SetSize(rw, rh);
            WorkBitmap->Canvas()->StretchDraw(Rect(0, 0, rw, rh), PhotoBitmap);
            CopyBitmap(PhotoBitmap, WorkBitmap);
        }
        w = rw;
        h = rh;
    }

    if (view::IsLowResolution(w, h))
        Application->MessageBox(
            Format(
                "画像解像度が低いので作成画像が荒れる可能性があります。\n\n横ピクセル数:%d 縦ピクセル数: %d",
                w, h),
            MessageTitle, MB_OK | MB_ICONINFORMATION);

    CopyBitmap(PristineBitmap, PhotoBitmap);

    const int side = w > h ? w : h;
    int ox, oy;
    view::SquareOffset(w, h, ox, oy);
    SquarePhotoBitmap->SetPixelFormat(pf24bit);
    SquarePhotoBitmap->SetSize(side, side);
    SquarePhotoBitmap->SetTransparent(false);
    SquarePhotoBitmap->Canvas()->Brush()->SetStyle(bsSolid);
    SquarePhotoBitmap->Canvas()->Brush()->SetColor(clBlack);
    SquarePhotoBitmap->Canvas()->FillRect(Rect(0, 0, side, side));
    SquarePhotoBitmap->Canvas()->Draw(ox, oy, PhotoBitmap);
    return 0;
}

int TForm1::SaveBitmapAsJpeg(TObject* Sender, const std::string& Path, TBitmap* Bitmap) {
    if (Path.size() <= 2) {
        Application->MessageBox("保存先フォルダが指定されていません。", MessageTitle, MB_OK);
        return -1;
    }
    const int entered = EnterOutputFolder(jpegout::FolderOf(Path));
    if (entered != 0) return entered;
    // The encoder writes a temporary file beside the target and renames it over the target, so a
    // failed write keeps any earlier file of that name.
    try {
        TJPEGImage jpeg;
        jpeg.Assign(Bitmap);
        jpeg.SetCompressionQuality(Form2->TrackBar4->Position());
        jpeg.SaveToFile(Path);
    } catch (const std::exception&) {  // out of memory too: the caller must get its result back
        Application->MessageBox("保存に失敗しました。", MessageTitle, MB_OK);
        return -4;
    }
    return 0;
}

int TForm1::EnterOutputFolder(const std::string& Folder) {
    if (SetCurrentDir(Folder)) return 0;
    if (!ForceDirectories(Folder)) {
        Application->MessageBox(Format("保存先フォルダを作成出来ません。\n%s", Folder.c_str()), MessageTitle,
                                MB_OK);
        return -2;
    }
    if (!SetCurrentDir(Folder)) {
        Application->MessageBox("保存先フォルダを作成出来ません。", MessageTitle, MB_OK);
        return -3;
    }
    return 0;
}

bool TForm1::WriteJfifDensity(const std::string& Path, int Dpi) {
    return jpegout::PatchJfifDensity(Path, Dpi);
}
