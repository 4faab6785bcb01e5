#include "CaptionText.h"

#include <algorithm>

#include "Classes.h"
#include "CodePage.h"

namespace sheet {

const char* const kCaptionFileName = "FILENAME";
const char* const kCaptionFileNameList = "FILENAMELIST";
const char* const kNameListFile = "NameList.txt";

std::string FileNameCaption(const std::string& fileName) {
    const size_t dot = fileName.find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(0, dot);
}

std::string NameListCaption(const TStrings& lines, const std::string& fileName) {
    for (int k = 0; k < lines.Count(); ++k) {
        const std::vector<std::string> items = SplitCommaText(lines.Strings(k));
        if (items.size() < 2) continue;
        if (items[0] == fileName) return items[1];
    }
    return std::string();
}

namespace {
// Length of the UTF-8 sequence that starts with b; a stray byte counts alone.
size_t SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}
}  // namespace

std::string ClipCaption(const std::string& text) {
    size_t bytes = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[pos])), text.size() - pos);
        // Texts are UTF-8 here; the limit counts the bytes the character takes in code page 932.
        const size_t cp932 = Utf8ToCp932(text.substr(pos, len)).size();
        if (bytes + cp932 > static_cast<size_t>(kCaptionBytes)) break;
        bytes += cp932;
        pos += len;
    }
    return text.substr(0, pos);
}

}  // namespace sheet
