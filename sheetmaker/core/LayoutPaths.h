#pragma once
// Path and name rules of the layout chooser, the layout dialog and the background picture.

#include <string>

// result::EndsWithSeparator (1) when the path ends in the folder separator, NoSeparatorAtEnd (0) when not,
// PathTooLong (-2) for 2048 bytes or more, PathEmpty (-3) when empty.
int PathEndsWithSeparator(const std::string& Path);

// The path with the folder separator at its end: added unless the path ends with one by the rule above.
std::string FolderWithSeparator(const std::string& Path);

// The chooser leaves out every file whose name holds "Lumora.ini" (byte-exact, case-sensitive).
bool IsLayoutNamePassedOver(const std::string& FileName);

// The layout dialog takes a file only when its extension, from the last "." of the path, is exactly ".ini".
bool HasLayoutFileExtension(const std::string& Path);

// True when FileName is Item followed by ".ini" in any letter case: the chooser lists "SHEET.INI" as
// "SHEET", and the file system here tells the cases apart.
bool IsChooserItemFile(const std::string& FileName, const std::string& Item);

// Where the background picture of a layout is opened: an absolute path as it stands, any other name
// under the program folder (which ends with "/"). Empty when no background is set.
std::string BackgroundImagePath(const std::string& AppFolder, const std::string& BgImageName);
