// File-name rules of the designer's dialogs. Extensions are compared with
// letter case, so "layout.INI" is not taken as a layout file.
#pragma once

#include <string>

namespace designer {

// The file name of the path without its extension, followed by ".ini".
std::string ProposedIniName(const std::string& path);

bool IsLayoutFileName(const std::string& path);
bool IsBackgroundPictureName(const std::string& path);

}  // namespace designer
