/*
 * Byte-level tests on UTF-8 paths with "/" as the separator, for layout file names, chooser
 * entries and the background picture path.
 */
#include "LayoutPaths.h"

#include "ResultCodes.h"

namespace {
constexpr char kSeparator = '/';
constexpr size_t kPathLimit = 2048;
const std::string kLayoutExtension = ".ini";

// Folds only ASCII A to Z to lower case before comparing, so every other byte, multibyte
// characters included, must match exactly.
bool SameAsciiLetters(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        char a = A[i];
        char b = B[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}
}  // namespace

int PathEndsWithSeparator(const std::string& Path) {
    if (Path.size() >= kPathLimit) return result::PathTooLong;
    if (Path.empty()) return result::PathEmpty;
    // Paths are UTF-8 here: "/" never occurs inside a multibyte character, so the last byte decides.
    return Path.back() == kSeparator ? result::EndsWithSeparator : result::NoSeparatorAtEnd;
}

std::string FolderWithSeparator(const std::string& Path) {
    // Any result but EndsWithSeparator gets one appended, so an empty path becomes "/" and an
    // over-long one is extended as well.
    return PathEndsWithSeparator(Path) == result::EndsWithSeparator ? Path : Path + kSeparator;
}

bool IsLayoutNamePassedOver(const std::string& FileName) {
    return FileName.find("Lumora.ini") != std::string::npos;
}

bool HasLayoutFileExtension(const std::string& Path) {
    // The last dot of the whole path counts: in "a.b/sheet" the tail ".b/sheet" is compared and
    // the test fails.
    const size_t dot = Path.rfind('.');
    return dot != std::string::npos && Path.compare(dot, std::string::npos, kLayoutExtension) == 0;
}

bool IsChooserItemFile(const std::string& FileName, const std::string& Item) {
    // For "SHEET.INI" and item "SHEET": 9 = 5 + 4 bytes, the first five bytes match exactly and
    // ".INI" folds to ".ini"; the item part is case-sensitive.
    return FileName.size() == Item.size() + kLayoutExtension.size() &&
           FileName.compare(0, Item.size(), Item) == 0 &&
           SameAsciiLetters(FileName.substr(Item.size()), kLayoutExtension);
}

std::string BackgroundImagePath(const std::string& AppFolder, const std::string& BgImageName) {
    if (BgImageName.empty()) return std::string();
    if (BgImageName.front() == kSeparator) return BgImageName;
    return AppFolder + BgImageName;
}
