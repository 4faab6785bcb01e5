/*
 * Builds a picture button with the shared builder and then draws the chosen picture into its
 * glyph, and gives a form the program's Japanese font.
 */
#include "ProgramLook.h"

#include "Buttons.h"
#include "Forms.h"

TBitBtn* MakeBitBtn(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                    const std::string& Caption, ButtonPicture Picture) {
    TBitBtn* button = MakeBitBtn(Owner, Parent, Left, Top, Width, Height, Caption);
    DrawButtonPicture(button->Glyph(), Picture);
    return button;
}

void UseProgramFont(TForm* Form) {
    Form->Font()->SetName("ＭＳ Ｐゴシック");
    // A negative height asks for characters 12 pixels high.
    Form->Font()->SetHeight(-12);
    Form->Font()->SetCharset(SHIFTJIS_CHARSET);
}
