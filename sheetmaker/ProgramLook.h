#pragma once
// Lumora's own look on top of the shared form building: the font its windows are designed with, and its
// buttons with pictures.

#include <string>

#include "ButtonPictures.h"
#include "FormBuilding.h"

class TForm;

// A button with its caption and one of Lumora's small pictures beside it.
TBitBtn* MakeBitBtn(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                    const std::string& Caption, ButtonPicture Picture);

// The font every Lumora window is designed with.
void UseProgramFont(TForm* Form);
