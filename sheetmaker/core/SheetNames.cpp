#include "SheetNames.h"

#include "SysUtils.h"

namespace sheet {

const char* const kSheetSubfolder = "写真シート";
const char* const kTrimmedSubfolder = "トリミング画像";

std::string SheetFolder(const std::string& saveFolder, const std::string& photoFolder) {
    if (!saveFolder.empty()) return saveFolder;
    return photoFolder + kSheetSubfolder + PathDelim;
}

std::string TrimmedCopyPath(const std::string& saveFolder, const std::string& photoFolder,
                            const std::string& fileName) {
    const std::string& base = saveFolder.empty() ? photoFolder : saveFolder;
    return base + kTrimmedSubfolder + PathDelim + fileName;
}

std::string IndexSheetName(int number) { return Format("Index_%04d.jpg", number); }

std::string FirstFreeIndexPath(const std::string& sheetFolder,
                               const std::function<bool(const std::string&)>& exists) {
    for (int n = 0; n <= kLastIndexNumber; ++n) {
        const std::string path = sheetFolder + IndexSheetName(n);
        if (!exists(path)) return path;
    }
    return std::string();
}

std::string FirstFreeIndexPath(const std::string& sheetFolder) {
    return FirstFreeIndexPath(sheetFolder, [](const std::string& path) { return FileExists(path); });
}

}  // namespace sheet
