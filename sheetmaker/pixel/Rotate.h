#pragma once

#include "ImageView.h"

// RotatePixels' refusals.
constexpr int RotateTargetTooLarge = -1;  // wider or higher than 9800 pixels
constexpr int RotateSourceTooLarge = -2;  // 2^31 - 1 pixels or more

// Draws `source` into `target` turned by angleTenths tenths of a degree (positive turns clockwise on the
// screen) about the centres of both, by inverse mapping; target pixels whose source position lies
// outside the source are black. For targets of 10 pixels or more in either direction each sampled pixel
// is the 1 2 1 / 2 4 2 / 1 2 1 weighted mean of its neighbours inside the source. Returns 0, or a refusal
// with the target untouched (a source too large is one no bitmap of the platform reaches). The source
// may be the target itself.
// Keeps a scratch copy of the samples between calls: one caller at a time.
int RotatePixels(const ConstImageView& source, const ImageView& target, double angleTenths);
