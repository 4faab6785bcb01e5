/*
 * Name rules for the designer's dialogs: ProposedIniName turns "dir\sheet.jpg" into "sheet.ini",
 * and the tests accept only exact ".ini", ".jpg" or ".bmp".
 */
#include "FileNameRules.h"

#include "SysUtils.h"

namespace designer {

std::string ProposedIniName(const std::string& path) { return ChangeFileExt(ExtractFileName(path), ".ini"); }

bool IsLayoutFileName(const std::string& path) { return ExtractFileExt(path) == ".ini"; }

bool IsBackgroundPictureName(const std::string& path) {
    const std::string ext = ExtractFileExt(path);
    return ext == ".jpg" || ext == ".bmp";
}

}  // namespace designer
