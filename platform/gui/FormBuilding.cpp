/*
 * Builds labels, check boxes, bit buttons and group boxes as a designed form would. Each control
 * is created with its owner, put on its parent and positioned, then given its caption and, for a
 * check box, its checked state. Every maker except MakeLabel places through Place, which also sets
 * the width and height.
 */
#include "FormBuilding.h"

#include "Buttons.h"
#include "StdCtrls.h"

// Only the position is set, never SetBounds, so the label keeps whatever size TLabel gives it for
// its caption.
TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, int Left, int Top, const std::string& Caption) {
    TLabel* label = new TLabel(Owner);
    label->SetParent(Parent);
    label->SetLeft(Left);
    label->SetTop(Top);
    label->SetCaption(Caption);
    return label;
}

TCheckBox* MakeCheckBox(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                        const std::string& Caption, bool Checked) {
    TCheckBox* box = Place<TCheckBox>(Owner, Parent, Left, Top, Width, Height);
    box->SetCaption(Caption);
    // The state is set after the caption and the placing, on a box that has no handler yet.
    box->SetChecked(Checked);
    return box;
}

TBitBtn* MakeBitBtn(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                    const std::string& Caption) {
    TBitBtn* button = Place<TBitBtn>(Owner, Parent, Left, Top, Width, Height);
    button->SetCaption(Caption);
    return button;
}

TGroupBox* MakeGroupBox(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                        const std::string& Caption) {
    TGroupBox* box = Place<TGroupBox>(Owner, Parent, Left, Top, Width, Height);
    box->SetCaption(Caption);
    return box;
}
