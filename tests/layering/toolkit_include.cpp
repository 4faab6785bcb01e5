// Built only by the layering check, which expects it to fail: code outside the platform layer that
// reaches for the toolkit does not find it, whatever it links.
#include "Forms.h"
#include "RealInput.h"

#include <QWidget>
