#pragma once

#include "ImageView.h"

// Raises the local luma contrast of the picture in place: each inner pixel moves away from the luma of
// its 1 2 1 / 2 4 2 / 1 2 1 blur by half the difference, keeping its colour proportions. The outer rows
// and columns, and inner pixels of the key colour (0, 0, 255), stay as they are; inner pixels of luma 0
// become black. Every pixel is computed from the picture as it was before the call.
void SharpenPixels(const ImageView& picture);
