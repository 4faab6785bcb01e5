#pragma once
// The small pictures on Lumora's buttons, drawn in code so that no image file has to ship.

class TBitmap;

enum class ButtonPicture {
    NewWorkspace,
    ChoosePhoto,
    DetectFace,
    MakeSheet,
    Settings,
    Skip,
    Abort,
    Exit,
    HeadLine,
    RotateLeft90,
    RotateLeftFine,
    RotateRightFine,
    RotateRight90,
    RotateReset,
    LoadLayout,
    Close,
};

// Sides of the pictures, in pixels: beside a caption, and above it on the tall buttons.
constexpr int kSmallButtonPicture = 16;
constexpr int kLargeButtonPicture = 32;

// Draws the picture on a fresh 24-bit bitmap of Side pixels square. The background is
// kButtonPictureKey, which is also the bottom-left pixel, so the bitmap is drawn transparent.
void DrawButtonPicture(TBitmap* Bitmap, ButtonPicture Kind, int Side = kSmallButtonPicture);

constexpr int kButtonPictureKey = 0xFF00FF;  // magenta, 0x00BBGGRR
