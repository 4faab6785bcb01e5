#pragma once
// Rules of photo intake and of the make-sheet flow that need no window: which dropped names are photos,
// which listed files join a batch, which batch entries already have their sheet, how the crop frame maps
// onto the photo, and how the slot cursor moves.

#include <functional>
#include <string>

class TStrings;

namespace batch {

using PathTest = std::function<bool(const std::string&)>;

// A listed file joins a batch when its last four bytes are ".jpg" in any letter case (".jpeg" does not).
bool IsBatchPhotoName(const std::string& Name);
// A dropped name opens as one photo only when its extension, from the last ".", is exactly ".jpg", ".JPG"
// or ".Jpg"; any other name is scanned as a folder.
bool IsDroppedPhotoName(const std::string& Name);

// "サブフォルダ数 %d  全ファイル数 %d   JPEGファイル数 %d", the status after a folder drop.
std::string FolderCountsText(int Subfolders, int Files, int Jpegs);
// The status after one dropped photo: a count of one.
std::string SinglePhotoText();

// The save folder a drop on the save-folder box gives: the dropped folder, or the folder that holds a
// dropped file, ending in the separator.
std::string DroppedSaveFolder(const std::string& FirstName, const PathTest& IsFolder);

// Sheets are passed over only when the operator asked not to overwrite them and one person fills each
// sheet, so that a sheet bears its photo's name.
bool SkipRuleApplies(bool KeepExisting, int PhotosPerPerson, int PhotoCount);
// The one-person sheet of a batch entry: the sheet folder + the entry's file name.
std::string OnePersonSheetPath(const std::string& SheetFolder, const std::string& Entry);
// From Index on, the first entry whose one-person sheet does not exist; Entries.Count() when all have one.
// With SameFile given, a sheet path that leads to the entry itself (the sheet folder is the photos'
// folder) is no sheet: a photo is never taken for its own sheet.
using PathPairTest = std::function<bool(const std::string&, const std::string&)>;
int FirstEntryWithoutSheet(const TStrings& Entries, int Index, const std::string& SheetFolder,
                           const PathTest& Exists, const PathPairTest& SameFile = nullptr);

// Log kind of a batch entry that was passed over because it could not be read, beside the recognition's.
extern const char* const kUnreadableEntryKind;  // "  画像読込エラー(スキップ):  "
// Status text of such an entry.
std::string UnreadableEntryStatus(const std::string& Entry);

// A view length as square-picture pixels: Value x Square / View rounded half up, through tenths as the
// program has always counted (t = Value x Square x 10 / View; t / 10, plus 1 when t mod 10 >= 5).
int ViewToSquare(int Value, int Square, int View);

struct CropSource {
    int X = 0, Y = 0, W = 0, H = 0;  // the crop in square-picture pixels
    int Right = 0, Bottom = 0;       // X + W and Y + H, cut at the picture's edges
};
// The crop frame at Left, Top (scroll positions added; negative raised to 0), Width x Height view pixels,
// over a view of side View showing a SquareWidth x SquareHeight picture.
CropSource MapCropFrame(int Left, int Top, int Width, int Height, int View, int SquareWidth,
                        int SquareHeight);

// The shortest crop side that still counts as the full length of a slot side Slot: what the smallest frame
// the view can show for it (Slot at the view scale ViewSide / LongSide) gives when mapped back onto a
// square of side Square. A crop this long falls short of the slot only by the view's rounding, by less
// than one view pixel. Slot itself when no photo is on the view.
int FullSizeCropLength(int Slot, int ViewSide, int LongSide, int Square);

// The slot cursor after a person: moved on by the photos of a person, back to 0 past the last slot.
int NextSlotCursor(int Cursor, int PhotosPerPerson, int PhotoCount);
// At the end of a batch a sheet of several persons that holds some but is not full is saved.
bool PartialSheetDue(int Cursor, int PhotosPerPerson, int PhotoCount);

// The error log's dated separator line.
std::string LogSeparatorLine(const std::string& DateTime);

// The folder the shell opens after a press: the save folder, else the photo folder's sheet folder when it
// exists, else the photo folder; always the part up to and including its last separator.
std::string FolderToOpen(const std::string& SaveFolder, const std::string& PhotoFolder,
                         const PathTest& FolderExists);

enum class BackgroundKind { Jpeg, Bitmap, Other };
// By the upper-cased extension from the last ".": ".JPG" or ".BMP"; anything else (".jpeg" too) is Other.
BackgroundKind BackgroundKindOf(const std::string& Path);

}  // namespace batch
