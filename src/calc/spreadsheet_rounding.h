#pragma once
// Numbers as a spreadsheet rounds and compares them: on the decimal value
// a person sees (15 significant digits), so that 0.1+0.2 equals 0.3,
// INT(0.3/0.1) is 3 and ROUND(2.675,2) is 2.68, though the doubles behind
// those texts lie a few units of their last bit to one side.

namespace qel::calc {

// The value with 15 significant digits, where that changes it by a few
// units of its last bit; a value beyond 2^41, or one whose fraction has 11
// bits or fewer, as it is (its decimal digits are all shown anyway).
double ApproxValue(double x);
double ApproxFloor(double x);
double ApproxCeil(double x);
// A few units of the last of a double's 53 bits: 2^-48.
inline constexpr double kApproxTolerance = 1.0 / (16777216.0 * 16777216.0);
// Equal within the last few bits of both (kApproxTolerance of each), unless both
// and their difference are whole numbers a double holds exactly.
bool ApproxEqual(double a, double b);
// a + b and a - b as the + and - of a formula make them: 0 where the two
// cancel within those bits (0.1+0.2-0.3 is 0).
double ApproxAdd(double a, double b);
double ApproxSub(double a, double b);

// Rounded to `digits` decimals (negative: tens, hundreds...), half away
// from zero, a few units of the last bit of the scaled value counting as
// the half they show ("2.675" to 2.68). Beyond 20 decimals, as it is.
double RoundHalfAway(double x, int digits);
// Toward zero and away from zero, on the value seen (ROUNDDOWN and
// ROUNDUP: ROUNDDOWN(0.1+0.2,1) is 0.3).
double RoundTowardZero(double x, int digits);
double RoundAwayFromZero(double x, int digits);

}  // namespace qel::calc
