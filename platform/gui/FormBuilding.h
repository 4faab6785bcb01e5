#pragma once
// Building a form from its designed positions, as a form resource would: each control made, owned, put on
// its parent and placed at its design pixels. Both programs build their windows with these.

#include <string>

#include "Controls.h"

class TBitBtn;
class TCheckBox;
class TGroupBox;
class TLabel;

// Creates a control owned by Owner on Parent at the given bounds.
template <typename T>
T* Place(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height) {
    T* control = new T(Owner);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

// A label that takes the size of its caption.
TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, int Left, int Top, const std::string& Caption);

// A check box in its design state; made before any handler is attached, so the state raises nothing.
TCheckBox* MakeCheckBox(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                        const std::string& Caption, bool Checked = false);

TBitBtn* MakeBitBtn(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                    const std::string& Caption);

TGroupBox* MakeGroupBox(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                        const std::string& Caption);
