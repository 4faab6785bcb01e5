#pragma once
// The check that keeps an unusable layout out of force: the crop frame's proportions, the frame
// fitting and the sheet divide by these values or are sized by them.

#include <string>

#include "Graphics.h"
#include "Jpeg.h"
#include "LayoutFileReading.h"

// Every pixel value of a layout (paper and frame sizes, centres, margins) lies within this many pixels of
// 0: the longest side a sheet or a trimmed copy can have (a bitmap holds 65535, the JPEG file it is saved
// as 65500). The paper and each frame must also fit one bitmap's pixel count.
constexpr int kLayoutPixelLimit = JpegMaxSide < MaxBitmapSide ? JpegMaxSide : MaxBitmapSide;
// The caption's font height lies within this many pixels of 0: the largest font the text drawing takes.
constexpr int kLayoutFontLimit = MaxFontHeight;
// The resolution lies from 1 to this: the density field of the sheet's JPEG header holds 16 bits.
constexpr int kLayoutMaxDpi = 65535;

// The first problem of the layout as a message line, or an empty text when it can be used.
std::string FindLayoutProblem(const LayoutRecordSet& Layout);
