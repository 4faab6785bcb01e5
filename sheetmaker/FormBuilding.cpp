/*
 * Creates labels and picture buttons that one component owns and another control displays, and
 * gives a form the program's font. The owner takes charge of freeing each control, while the
 * parent decides where it is shown.
 */
#include "FormBuilding.h"

#include "Buttons.h"
#include "Forms.h"
#include "StdCtrls.h"

TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, int Left, int Top, const std::string& Caption) {
    TLabel* label = new TLabel(Owner);
    label->SetParent(Parent);
    label->SetLeft(Left);
    label->SetTop(Top);
    label->SetCaption(Caption);
    return label;
}

TBitBtn* MakeBitBtn(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                    const std::string& Caption, ButtonPicture Picture) {
    TBitBtn* button = Place<TBitBtn>(Owner, Parent, Left, Top, Width, Height);
    button->SetCaption(Caption);
    DrawButtonPicture(button->Glyph(), Picture);
    return button;
}

void UseProgramFont(TForm* Form) {
    Form->Font()->SetName("ＭＳ Ｐゴシック");
    // A negative height gives the character height in pixels, without the internal leading.
    Form->Font()->SetHeight(-12);
    Form->Font()->SetCharset(SHIFTJIS_CHARSET);
}
