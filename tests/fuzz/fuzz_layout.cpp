// libFuzzer target: see FuzzLayout.h.
#include "FuzzLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) { return fuzz::Layout(Data, Size); }
