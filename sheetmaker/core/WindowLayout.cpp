/*
 * Clamps the main window's proposed size and works out the places of its controls from the client
 * area.
 */
#include "WindowLayout.h"

namespace sizing {

void ConstrainProposedSize(bool visible, bool startingUp, int& width, int& height) {
    if (visible) {
        if (width < kMinWidth) width = kMinWidth;
        if (height < kMinHeight) height = kMinHeight;
    }
    // This runs after the visible clamp, so while starting the size is always 1024 x 755, whatever
    // was proposed.
    if (startingUp) {
        width = kMinWidth;
        height = kMinHeight;
    }
}

bool IsBelowMinimum(int width, int height) { return width < kMinWidth || height < kMinHeight; }

ClientPlaces PlacesFor(int clientWidth, int clientHeight, int viewAreaTop) {
    return {clientWidth - 120, clientWidth - 24, clientHeight - viewAreaTop - 65};
}

}  // namespace sizing
