#pragma once
// Arithmetic of the photo's rotation: a count of tenths of a degree, positive clockwise on the screen.

#include <string>

namespace rotation {

// One full turn in tenths of a degree.
constexpr int kFullTurn = 3600;

// The rotation after a step: the remainder by a full turn with the sign of the dividend, so it stays
// above -3600 and below 3600 (-900 and 2700 are the same quarter turn to the left).
int Stepped(int tenths, int stepTenths);

// The angle handed to the turn: 0 to 3599.
int Normalised(int tenths);

// The rotation display: degrees as decimal text, no trailing zeros ("-90", "0.1", "12.3", "0").
std::string DisplayText(int tenths);

// The status text of a turn by a normalised angle: "回転角 270.000000".
std::string StatusText(int normalisedTenths);

}  // namespace rotation
