/*
 * Empty form, 264 by 181; its destructor clears the global pointer.
 */
#include "Unit4.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* Owner) : TForm(Owner) {
    SetCaption("Form4");
    SetBounds(Left(), Top(), 264, 181);
}

TForm4::~TForm4() {
    if (Form4 == this) Form4 = nullptr;
}
