#pragma once
// Results of the main window's operations. Ok is success; each failure has a negative number of its own,
// and its message is shown where it happens. The numbers are the program's and stay as they are; the
// pixel operations keep theirs beside them (AreaShrink.h, Rotate.h).

namespace result {

constexpr int Ok = 0;

// Whether a path ends with the folder separator (EndsWithBackslash).
constexpr int EndsWithSeparator = 1;
constexpr int NoSeparatorAtEnd = 0;
constexpr int PathTooLong = -2;  // 2048 bytes or more
constexpr int PathEmpty = -3;

// Loading a photo file (LoadPhotoFile).
constexpr int NoPhotoPath = 1;  // nothing to load, nothing changed
constexpr int PhotoMissing = -1;
constexpr int PhotoUndecodable = -2;

// Showing a photo (OpenPhoto, DrawPhotoToView).
constexpr int PhotoNotLoaded = -1;
constexpr int NoViewMemory = -1;
constexpr int NoPhotoMemory = -2;  // no memory to load or show it; the box has said so

// Writing an output file (SaveBitmapAsJpeg, EnterOutputFolder, AppendErrorLog, WriteTrimmedCopy,
// SaveSheetFile, FinishSheet).
constexpr int OutputPathTooShort = -1;
constexpr int FolderNotCreated = -2;
constexpr int FolderNotEntered = -3;
constexpr int NotWritten = -4;

// Putting a person on the sheet (AddPhotoToSheet, ComposeSheet); NotWritten when the sheet or the trimmed
// copy could not be written.
constexpr int NoPhoto = -1;      // no photo loaded to compose
constexpr int CropRefused = -1;  // smaller than the slots and refused, or passed over in a silent batch
constexpr int NoSheetMemory = -5;

// Recognition (DetectFace, PlaceFaceFrame).
constexpr int NoFaceCascade = -1;
constexpr int TempImageNotWritten = -2;
constexpr int LibraryNotLoaded = -3;
constexpr int NoSetMinSize = -4;  // the library lacks this export
constexpr int NoGetRect = -5;
constexpr int NoFacedetect = -6;
constexpr int LibraryFailed = -7;      // an error while the library was in use
constexpr int DetectionFailed = -8;    // the library reported a failure
constexpr int OversizedSilently = -9;  // a frame over 90 % of the photo, in a silent batch
constexpr int NotRecognised = -10;     // no face, or a frame over 90 % of the photo
constexpr int FaceSampleNotWritten = -12;
constexpr int NoOverlayMemory = -13;

}  // namespace result
