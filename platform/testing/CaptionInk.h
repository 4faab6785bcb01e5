#pragma once
// The colours in which the captions of labels, check boxes and groups show on screen, read from a picture
// of the whole window as the operator sees it.

#include <string>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

namespace testsupport {

struct CaptionInk {
    TControl* Control;
    std::string Caption;
    bool Usable;        // the control and every parent enabled
    TColor Ink;         // the caption's colour farthest from its background
    TColor Background;  // the commonest colour of the caption's area
};

// Every label, check box and group caption of the form, its children's included, whose font has the
// window-text colour (not a colour of its own), as the shown form draws them.
std::vector<CaptionInk> WindowTextCaptions(TForm* Form);

// The contrast ratio of two colours by their relative luminance (1 to 21).
double ContrastRatio(TColor A, TColor B);
// The relative luminance of a colour (0 black to 1 white).
double Luminance(TColor Color);

}  // namespace testsupport
