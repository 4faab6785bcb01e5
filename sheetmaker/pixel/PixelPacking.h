#pragma once

#include "ImageView.h"
#include "PixelPlane.h"

// Stores every pixel of `picture` in the plane (element x * Side + y) without clearing it first. The
// picture must fit in the plane.
void PackPixels(const ConstImageView& picture, PixelPlane& plane);

// Clears the plane, then packs the picture unless it is wider or higher than the plane, in which case the
// plane stays all 0.
void ClearAndPackPixels(const ConstImageView& picture, PixelPlane& plane);
