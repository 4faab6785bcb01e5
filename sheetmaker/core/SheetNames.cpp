/*
 * Builds the paths of sheets, trimmed copies and the error log by plain concatenation, and finds
 * the first free index name through a claim callback supplied by the caller.
 */
#include "SheetNames.h"

#include "SysUtils.h"

namespace sheet {

const char* const kSheetSubfolder = "写真シート";
const char* const kTrimmedSubfolder = "トリミング画像";
const char* const kErrorLogFile = "自動認識エラーログ.txt";

std::string ResolvedSaveFolder(const std::string& typed, const std::string& programFolder) {
    // A leading "/" marks an absolute folder; the program folder is put in front without adding a
    // separator.
    if (typed.empty() || typed[0] == '/') return typed;
    return programFolder + typed;
}

std::string OutputBase(const std::string& saveFolder, const std::string& photoFolder) {
    return saveFolder.empty() ? photoFolder : saveFolder;
}

std::string ErrorLogPath(const std::string& saveFolder, const std::string& photoFolder) {
    return OutputBase(saveFolder, photoFolder) + kErrorLogFile;
}

// Unlike OutputBase, the sheet subfolder is added only when no save folder is set.
std::string SheetFolder(const std::string& saveFolder, const std::string& photoFolder) {
    if (!saveFolder.empty()) return saveFolder;
    return photoFolder + kSheetSubfolder + PathDelim;
}

std::string TrimmedCopyPath(const std::string& saveFolder, const std::string& photoFolder,
                            const std::string& fileName) {
    return OutputBase(saveFolder, photoFolder) + kTrimmedSubfolder + PathDelim + fileName;
}

std::string IndexSheetName(int number) { return Format("Index_%04d.jpg", number); }

std::string ClaimFirstFreeIndexPath(const std::string& sheetFolder,
                                    const std::function<bool(const std::string&)>& claim) {
    // Numbers are tried in order from 0, which makes up to 1,000,000 claim calls; the first one
    // that returns true ends the search.
    for (int n = 0; n <= kLastIndexNumber; ++n) {
        const std::string path = sheetFolder + IndexSheetName(n);
        if (claim(path)) return path;
    }
    return std::string();
}

}  // namespace sheet
