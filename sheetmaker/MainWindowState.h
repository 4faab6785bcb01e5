#pragma once
// What the main window holds for the whole run besides its controls: flags, counts, the work bitmaps and
// the batch list it owns, the two pixel buffers, the layout in force and the folders. Every member starts
// at zero, false, empty or null; the window's start-up gives the others their values.

#include <memory>
#include <string>

#include "Graphics.h"
#include "LayoutRecords.h"
#include "PixelPlane.h"
#include "StringList.h"

struct MainWindowState {
    std::string PhotoPath;  // the photo in the workspace; empty = none
    int SubfolderCount = 0, FileCount = 0, JpegCount = 0;
    bool MouseDragging = false;
    int LineStartX = 0, LineStartY = 0;
    int RotationTenths = 0;
    int TiltTenths = 0;
    int ZoomPercent = 0, PrevZoomPercent = 0;
    int ViewSide = 0;
    int PhotoLongSide = 0;
    bool Busy = false;
    // The recognition of the photo in the workspace could not write its image or the face crop: its frame
    // was never fitted.
    bool RecognitionNotWritten = false;
    bool RecognitionOutOfMemory = false;  // the last recognition ended with the out-of-memory box
    bool StartingUp = false;
    std::unique_ptr<TStringList> BatchList;
    bool BatchMode = false;
    int BatchIndex = 0;
    int SlotCursor = 0;
    SlotLimits Limits;  // of the layout in force
    int HaarTop = 0, HaarBottom = 0;

    // The work bitmaps, made at start-up in this order.
    std::unique_ptr<TBitmap> PhotoBitmap;
    std::unique_ptr<TBitmap> SheetBitmap;
    std::unique_ptr<TBitmap> WorkBitmap;
    std::unique_ptr<TBitmap> RotatedBitmap;
    std::unique_ptr<TBitmap> SquarePhotoBitmap;
    std::unique_ptr<TBitmap> PristineBitmap;
    std::unique_ptr<TBitmap> ViewBitmap;
    std::unique_ptr<TBitmap> BackgroundBitmap;
    bool WorkBitmapsCreated = false;  // false after the out-of-memory path of start-up

    PixelPlane PixelBuffer;
    PixelPlane ShrinkBuffer;
    PAPAER_INFO PaperInfo[kPaperRecordCount];
    LAYOUT_INFO LayoutInfo[kMaxSlots];
    int OverlayRect[4] = {0, 0, 0, 0};  // left, top, right, bottom
    bool PickingBackColor = false;
    bool AbortRequested = false;
    std::string AppFolder;    // ends with "/"
    std::string PhotoFolder;  // ends with "/"
    std::string MessageTitle;

    // Why the last layout file read was refused; empty when it was taken over or not found.
    std::string LayoutRefusal;
    // The name list refused (too large, no regular file) and named in a box during this press.
    std::string NameListRefused;
};
