#pragma once
// The tests' stand-in for the calculation helper, built beside the tests
// only: the shipped helper's run with the misbehaviour that
// QELOMBIX_CALC_FAULT chooses (tests/calc/main/stand_in_calc.cpp). The
// shipped helper reads no such variable.
#include <filesystem>

namespace qel::test {

inline std::filesystem::path StandInHelper() { return QEL_STAND_IN_HELPER; }

}  // namespace qel::test
