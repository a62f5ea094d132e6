#include "support/param_names.h"

#include <cctype>
#include <charconv>

namespace qel::test {

std::string Num(double v) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

std::string SafeName(std::string_view description) {
  auto at = [&](std::size_t i) { return i < description.size() ? description[i] : '\0'; };
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  std::string name;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    const bool numberFollows = isDigit(at(i + 1)) || (at(i + 1) == '.' && isDigit(at(i + 2)));
    // A sign starts a number or an exponent; between two words or digits
    // ("on-level", "1-2") the dash is only a separator.
    const char before = i > 0 ? at(i - 1) : ' ';
    const bool signPlace = !isDigit(before) && (!isLetter(before) || before == 'e' || before == 'E');
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      name += c;
    } else if (c == '-' && numberFollows && signPlace) {
      name += "Minus";
    } else if (c == '+' && numberFollows && signPlace) {
      name += "Plus";
    } else if (c == '.' && isDigit(at(i + 1))) {
      name += 'p';
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

}  // namespace qel::test
