// The preview window: the sheet in progress, reduced.

#include "Unit3.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* Owner) : TForm(Owner) {
    SetCaption("プレビュー");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(566);
    SetClientHeight(719);
    Font()->SetName("ＭＳ Ｐゴシック");
    Font()->SetHeight(-12);
    Font()->SetCharset(SHIFTJIS_CHARSET);

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->SetParent(this);
    ScrollBox1->SetBounds(8, 0, 545, 705);
    Image1 = new TImage(this);
    Image1->SetParent(ScrollBox1);
    Image1->SetBounds(0, 0, 544, 712);

    OnShow = [this](TObject* s) { FormShow(s); };
}

TForm3::~TForm3() {
    if (Form3 == this) Form3 = nullptr;
}

void TForm3::FormShow(TObject* /*Sender*/) { Image1->SetBounds(0, 0, Image1->Width(), Image1->Height()); }
