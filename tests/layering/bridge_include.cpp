// Built only by the layering check, which expects it to fail: the platform layer's bridge to the toolkit
// is its own, out of reach of everything that links it.
#include "Forms.h"
#include "RealInput.h"

#include "QtBridge.h"
