#pragma once
// An empty form created at start; nothing shows or uses it.

#include "Forms.h"

class TForm5 : public TForm {
  public:
    explicit TForm5(TComponent* Owner);
    ~TForm5() override;
};

extern TForm5* Form5;
