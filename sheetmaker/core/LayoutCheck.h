#pragma once
// The check that keeps an unusable layout out of force: the crop frame's proportions, the frame
// fitting and the sheet divide by these values or are sized by them.

#include <string>

#include "LayoutFileReading.h"

// The first problem of the layout as a message line, or an empty text when it can be used.
std::string FindLayoutProblem(const LayoutRecordSet& Layout);
