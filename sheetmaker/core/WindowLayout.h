#pragma once
// Sizes and places of the main window: its smallest size and the controls that follow its client area.

namespace sizing {

// Smallest outer size of the main window, and the size it is held at while starting.
constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 755;

// A proposed outer size as the window takes it: raised to the smallest size once the window is visible,
// and exactly the smallest size while starting.
void ConstrainProposedSize(bool visible, bool startingUp, int& width, int& height);

bool IsBelowMinimum(int width, int height);

// Places that follow a client area of cw x ch pixels.
struct ClientPlaces {
    int ExitLeft;        // left edge of the exit button
    int ViewAreaWidth;   // the photo view area
    int ViewAreaHeight;  // from its top down to 65 pixels above the client area's bottom
};
ClientPlaces PlacesFor(int clientWidth, int clientHeight, int viewAreaTop);

// Top of a bar whose bottom lies on the client area's bottom.
inline int BottomBarTop(int clientHeight, int barHeight) { return clientHeight - barHeight; }

}  // namespace sizing
