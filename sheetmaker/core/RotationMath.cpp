#include "RotationMath.h"

#include "SysUtils.h"

namespace rotation {

// C++'s remainder takes the sign of the dividend, as the rotation rule asks.
int Stepped(int tenths, int stepTenths) { return (tenths + stepTenths) % kFullTurn; }

int Normalised(int tenths) {
    if (tenths < 0) tenths += kFullTurn;
    return tenths % kFullTurn;
}

std::string DisplayText(int tenths) { return FloatToStr(tenths / 10.0); }

std::string StatusText(int normalisedTenths) { return Format("回転角 %f", normalisedTenths / 10.0); }

}  // namespace rotation
