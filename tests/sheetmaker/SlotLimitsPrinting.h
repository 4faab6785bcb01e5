#pragma once
// Slot limits as a failed comparison shows them.

#include <ostream>

#include "LayoutRecords.h"

inline void PrintTo(const SlotLimits& L, std::ostream* Out) {
    *Out << "{slot " << L.MaxSlotWidth << " x " << L.MaxSlotHeight << ", frame at most " << L.FrameMaxWidth
         << " x " << L.FrameMaxHeight << ", aspect " << L.FrameAspectWidth << " : " << L.FrameAspectHeight
         << "}";
}
