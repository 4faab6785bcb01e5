/*
 * Window-free rules of photo intake and sheet making, as free functions in namespace batch.
 * Questions about the file system come in as callbacks (PathTest, PathPairTest), so these rules
 * only combine names with the answers. ViewToSquare is the rounding that MapCropFrame and
 * FullSizeCropLength share to carry view pixels onto the square picture. NextSlotCursor moves the
 * slot cursor after each person, and PartialSheetDue reads that cursor at the end of a batch.
 */
#include "BatchFlow.h"

#include <algorithm>

#include "LayoutPaths.h"
#include "SheetNames.h"
#include "StringList.h"
#include "SysUtils.h"
#include "ViewGeometry.h"

namespace batch {

namespace {

// Only ASCII letters change, so the bytes of multibyte characters stay as they are.
char Lower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

// From the last "." of the whole name, "" when there is none.
std::string TailFromLastDot(const std::string& Name) {
    // This searches the whole path, so a dot in a folder name counts: "dir.v2\photo" gives
    // ".v2\photo".
    const size_t dot = Name.rfind('.');
    return dot == std::string::npos ? std::string() : Name.substr(dot);
}

// Up to and including the last separator; "" when there is none.
std::string UpToLastSeparator(const std::string& Path) {
    const size_t slash = Path.rfind(PathDelim);
    return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

}  // namespace

bool IsBatchPhotoName(const std::string& Name) {
    // Shorter names are turned away before substr, which would otherwise start before the
    // beginning; ".jpg" alone passes.
    if (Name.size() < 4) return false;
    const std::string tail = Name.substr(Name.size() - 4);
    return tail[0] == '.' && Lower(tail[1]) == 'j' && Lower(tail[2]) == 'p' && Lower(tail[3]) == 'g';
}

bool IsDroppedPhotoName(const std::string& Name) {
    const std::string ext = TailFromLastDot(Name);
    // ".jPg" fails here though IsBatchPhotoName accepts it.
    return ext == ".jpg" || ext == ".JPG" || ext == ".Jpg";
}

std::string FolderCountsText(int Subfolders, int Files, int Jpegs) {
    return Format("サブフォルダ数 %d  全ファイル数 %d   JPEGファイル数 %d", Subfolders, Files, Jpegs);
}

std::string SinglePhotoText() { return Format("JPEGファイル %d", 1); }

std::string DroppedSaveFolder(const std::string& FirstName, const PathTest& IsFolder) {
    const std::string n = FolderWithSeparator(FirstName);
    // The name is tested in folder form first; if that is no folder, the path is cut back to the
    // folder that holds the file.
    const std::string t = IsFolder(n) ? n : UpToLastSeparator(FirstName);
    return FolderWithSeparator(t);
}

bool SkipRuleApplies(bool KeepExisting, int PhotosPerPerson, int PhotoCount) {
    return KeepExisting && PhotosPerPerson == PhotoCount;
}

std::string OnePersonSheetPath(const std::string& SheetFolder, const std::string& Entry) {
    return SheetFolder + ExtractFileName(Entry);
}

int FirstEntryWithoutSheet(const TStrings& Entries, int Index, const std::string& SheetFolder,
                           const PathTest& Exists, const PathPairTest& SameFile) {
    while (Index < Entries.Count()) {
        const std::string sheet = OnePersonSheetPath(SheetFolder, Entries[Index]);
        // An empty SameFile is tested before it is called.
        if (!Exists(sheet) || (SameFile && SameFile(sheet, Entries[Index]))) break;
        ++Index;
    }
    return Index;
}

const char* const kUnreadableEntryKind = "  画像読込エラー(スキップ):  ";

std::string UnreadableEntryStatus(const std::string& Entry) {
    return "読込不可のためスキップ: " + ExtractFileName(Entry);
}

int ViewToSquare(int Value, int Square, int View) {
    // A view side of zero or less gives 0 rather than a division by zero.
    if (View <= 0) return 0;
    // Example: Value 1, Square 3, View 2 gives t = 15, so the result is 1 + 1 = 2.
    const long long t = static_cast<long long>(Value) * Square * 10 / View;
    return static_cast<int>(t / 10 + (t % 10 >= 5 ? 1 : 0));
}

CropSource MapCropFrame(int Left, int Top, int Width, int Height, int View, int SquareWidth,
                        int SquareHeight) {
    CropSource c;
    // One factor for all four values: the square's width over the view's side.
    c.X = ViewToSquare(Left < 0 ? 0 : Left, SquareWidth, View);
    c.Y = ViewToSquare(Top < 0 ? 0 : Top, SquareWidth, View);
    c.W = ViewToSquare(Width, SquareWidth, View);
    c.H = ViewToSquare(Height, SquareWidth, View);
    // Only the far edges are cut: with SquareWidth 1000, X 900 and W 200, Right is 1000.
    c.Right = c.X + c.W > SquareWidth ? SquareWidth : c.X + c.W;
    c.Bottom = c.Y + c.H > SquareHeight ? SquareHeight : c.Y + c.H;
    return c;
}

int FullSizeCropLength(int Slot, int ViewSide, int LongSide, int Square) {
    if (ViewSide <= 0 || LongSide <= 0 || Square <= 0) return Slot;
    // The min keeps the result at or below Slot.
    return std::min(Slot, ViewToSquare(view::ToView(Slot, ViewSide, LongSide), Square, ViewSide));
}

int NextSlotCursor(int Cursor, int PhotosPerPerson, int PhotoCount) {
    // 64-bit: a layout may give one person any count an int holds.
    const long long next = static_cast<long long>(Cursor) + PhotosPerPerson;
    // Cursor 4 with 2 photos per person and 6 slots reaches 6 and wraps to 0, while Cursor 3 moves
    // to 5.
    return next >= PhotoCount ? 0 : static_cast<int>(next);
}

bool PartialSheetDue(int Cursor, int PhotosPerPerson, int PhotoCount) {
    // A cursor of 0 means the last sheet was saved full; with 6 slots and 2 photos per person, a
    // cursor of 4 is due.
    return PhotosPerPerson != PhotoCount && Cursor >= 1 && Cursor <= PhotoCount - 1;
}

std::string LogSeparatorLine(const std::string& DateTime) {
    const std::string dashes(32, '-');
    return dashes + "( " + DateTime + " )" + dashes;
}

std::string FolderToOpen(const std::string& SaveFolder, const std::string& PhotoFolder,
                         const PathTest& FolderExists) {
    std::string folder = SaveFolder;
    if (folder.empty()) {
        const std::string sheets = sheet::SheetFolder(std::string(), PhotoFolder);
        folder = FolderExists(sheets) ? sheets : PhotoFolder;
    }
    // A folder that does not end in the separator is cut back to its parent.
    return UpToLastSeparator(folder);
}

BackgroundKind BackgroundKindOf(const std::string& Path) {
    // Upper-casing makes ".bmp" and ".Bmp" count as Bitmap as well.
    const std::string ext = UpperCase(TailFromLastDot(Path));
    if (ext == ".JPG") return BackgroundKind::Jpeg;
    if (ext == ".BMP") return BackgroundKind::Bitmap;
    return BackgroundKind::Other;
}

}  // namespace batch
