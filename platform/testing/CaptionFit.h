#pragma once
// Whether the captions of check boxes, labels and buttons show whole in their controls, as the toolkit
// lays them out with the fonts installed here.

#include <string>
#include <vector>

#include "Controls.h"

namespace testsupport {

struct CaptionFit {
    TControl* Control;
    std::string Caption;
    int Needed;  // the width the caption needs, with the control's box, picture and margins
    int Shown;   // the width the control shows
    // Another control on the same parent that the control reaches into at the width it shows, but not at
    // its own width; null when there is none.
    TControl* Covers;
};

// Every check box, label and button with a caption on Parent and inside its children, hidden ones too.
std::vector<CaptionFit> CaptionFits(TWinControl* Parent);

}  // namespace testsupport
