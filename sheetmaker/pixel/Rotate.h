#pragma once

#include "ImageView.h"

// Draws `source` into `target` turned by angleTenths tenths of a degree (positive turns clockwise on the
// screen) about the centres of both, by inverse mapping; target pixels whose source position lies
// outside the source are black. For targets of 10 pixels or more in either direction each sampled pixel
// is the 1 2 1 / 2 4 2 / 1 2 1 weighted mean of its neighbours inside the source. Returns 0, or -1 with
// the target untouched when it is wider or higher than 9800 pixels (-2 for a source of 2^31 - 1 pixels
// or more, which no bitmap of the platform reaches). The source may be the target itself.
// Keeps a scratch copy of the samples between calls: one caller at a time.
int RotatePixels(const ConstImageView& source, const ImageView& target, double angleTenths);
