// The preview window: the sheet in progress, reduced.

#include "Unit3.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "ProgramLook.h"

// Cleared again by the destructor, so a check of Form3 against nullptr never reaches a destroyed
// window.
TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* Owner) : TForm(Owner) {
    SetCaption("プレビュー");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(566);
    SetClientHeight(719);
    UseProgramFont(this);

    // The image is 712 pixels high in a 705-pixel box, so the box scrolls.
    ScrollBox1 = Place<TScrollBox>(this, this, 8, 0, 545, 705);
    Image1 = Place<TImage>(this, ScrollBox1, 0, 0, 544, 712);

    OnShow = [this](TObject* s) { FormShow(s); };
}

TForm3::~TForm3() {
    if (Form3 == this) Form3 = nullptr;
}

// Setting its own size again puts the image back at the box's top-left corner.
void TForm3::FormShow(TObject* /*Sender*/) { Image1->SetBounds(0, 0, Image1->Width(), Image1->Height()); }
