#pragma once
// Names for value-parameterised tests. Without them gtest numbers the cases
// and lists each parameter as the raw bytes of its struct (pointers and
// padding, different at every build): each case struct gets a PrintTo that
// describes it, and each suite a name generator built from such text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qel::test {

// The shortest text that reads back as v ("0.1", "-2.5e-07").
std::string Num(double v);

// A test name from a description: letters and digits stay, the sign of a
// number or an exponent becomes "Minus" or "Plus", "." before a digit "p",
// and any other run of characters one "_" ("-0.5 x 1e-3" gives
// "Minus0p5_x_1eMinus3", "edge 1-2" gives "edge_1_2").
std::string SafeName(std::string_view description);

// The name generator that names each case after its PrintTo description.
struct PrintedName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return SafeName(::testing::PrintToString(info.param));
  }
};

}  // namespace qel::test
