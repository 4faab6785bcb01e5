#pragma once
// Where the files of a sheet and of the recognition go and what they are called. The save folder is the
// operator's text used as a plain prefix, exactly as typed or dropped; empty means the folders beside the
// photos.

#include <functional>
#include <string>

namespace sheet {

extern const char* const kSheetSubfolder;    // "写真シート"
extern const char* const kTrimmedSubfolder;  // "トリミング画像"
extern const char* const kErrorLogFile;      // "自動認識エラーログ.txt"

// The save folder as typed, a relative one taken under the program folder (ending in "/"): the current
// folder moves with every file written, so nothing may be resolved against it. Empty stays empty.
std::string ResolvedSaveFolder(const std::string& typed, const std::string& programFolder);

// The folder the trimmed copies, the face samples and the error log go under: the save folder, else the
// photo folder.
std::string OutputBase(const std::string& saveFolder, const std::string& photoFolder);

// The error log of the recognition and of unreadable batch photos, in the output base.
std::string ErrorLogPath(const std::string& saveFolder, const std::string& photoFolder);

// The folder prefix of the sheets: the save folder, or the photo folder's "写真シート/".
std::string SheetFolder(const std::string& saveFolder, const std::string& photoFolder);

// The trimmed copy of a photo: "トリミング画像/" under the save folder or the photo folder.
std::string TrimmedCopyPath(const std::string& saveFolder, const std::string& photoFolder,
                            const std::string& fileName);

// "Index_%04d.jpg".
std::string IndexSheetName(int number);

// The highest number the search for a free "Index_" name tries.
constexpr int kLastIndexNumber = 999999;

// The sheet folder prefix + "Index_" name with the first number from 0 up that claim takes: claim(path)
// gives the sheet that name only while no file has it, and is false when one has. Empty when every
// number up to kLastIndexNumber is taken (an existing sheet is never replaced).
std::string ClaimFirstFreeIndexPath(const std::string& sheetFolder,
                                    const std::function<bool(const std::string&)>& claim);

}  // namespace sheet
