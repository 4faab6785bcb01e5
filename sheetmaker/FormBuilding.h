#pragma once
// Small helpers for building Lumora's forms from their designed positions.

#include <string>

#include "ButtonPictures.h"
#include "Controls.h"

class TBitBtn;
class TForm;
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

TBitBtn* MakeBitBtn(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                    const std::string& Caption, ButtonPicture Picture);

// The font every Lumora window is designed with.
void UseProgramFont(TForm* Form);
