#pragma once
// An empty form created at start; nothing shows or uses it.

#include "Forms.h"

class TForm4 : public TForm {
  public:
    explicit TForm4(TComponent* Owner);
    ~TForm4() override;
};

extern TForm4* Form4;
