#pragma once
// Texts printed under the photos of a sheet: the file-name caption and the name-list caption.

#include <string>

class TStrings;

namespace sheet {

// The caption kinds a layout's `text` names, compared byte for byte.
extern const char* const kCaptionFileName;      // "FILENAME"
extern const char* const kCaptionFileNameList;  // "FILENAMELIST"
// The name list beside the photos.
extern const char* const kNameListFile;  // "NameList.txt"

// The file name up to, not including, its first "."; empty when it has none.
std::string FileNameCaption(const std::string& fileName);

// The caption of the first line whose first comma-text item is the file name exactly (case and
// extension count); lines with fewer than two items are passed over. Empty when no line matches or the
// matching line's caption is empty.
std::string NameListCaption(const TStrings& lines, const std::string& fileName);

// The caption buffer holds 197 bytes of code page 932 text; a longer caption is cut before the first
// character that does not fit whole.
constexpr int kCaptionBytes = 197;
std::string ClipCaption(const std::string& text);

}  // namespace sheet
