#pragma once
// The preview window: the sheet in progress, reduced.

#include "Forms.h"

class TImage;
class TScrollBox;

class TForm3 : public TForm {
  public:
    explicit TForm3(TComponent* Owner);
    ~TForm3() override;

    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;  // the preview image

    void FormShow(TObject* Sender);
};

extern TForm3* Form3;
