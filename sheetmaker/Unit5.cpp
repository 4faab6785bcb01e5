/*
 * Empty form, 273 by 223; its destructor clears the global pointer.
 */
#include "Unit5.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(TComponent* Owner) : TForm(Owner) {
    SetCaption("Form5");
    SetBounds(Left(), Top(), 273, 223);
}

TForm5::~TForm5() {
    if (Form5 == this) Form5 = nullptr;
}
