#pragma once
// Exact division of the sharpening's scaled channels by a luma, as a multiplication.

#include <cstdint>

// For y of 1..256, reciprocal(y) = ceil(2^24 / y), and (n * reciprocal(y)) >> 24 in 32 bits equals n div y
// for every n of 0 .. 256 * y - 1: the product stays below 2^32, and n times the reciprocal's excess over
// 2^24 / y (at most y - 1 in units of 2^-24) stays below 2^24, so the quotient never reaches the next
// integer. Element 0 is 0.
constexpr int SharpenReciprocalShift = 24;
uint32_t SharpenReciprocal(int y);
// The 257 reciprocals by luma.
const uint32_t* SharpenReciprocals();
