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
  auto digitAt = [&](std::size_t i) {
    return i < description.size() && std::isdigit(static_cast<unsigned char>(description[i])) != 0;
  };
  std::string name;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      name += c;
    } else if (c == '-' &&
               (digitAt(i + 1) || (i + 2 < description.size() && description[i + 1] == '.' && digitAt(i + 2)))) {
      name += "Minus";
    } else if (c == '+' && digitAt(i + 1)) {
      name += "Plus";
    } else if (c == '.' && digitAt(i + 1)) {
      name += 'p';
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

}  // namespace qel::test
