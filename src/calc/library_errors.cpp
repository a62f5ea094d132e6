#include "calc/library_errors.h"

#include <algorithm>
#include <utility>

namespace qel::calc {

std::string FunctionNamed(std::string_view what) {
  if (const std::size_t at = what.find("name="); at != std::string_view::npos) {
    const std::size_t end = what.find(')', at);
    return std::string(what.substr(at + 5, end == std::string_view::npos ? std::string_view::npos : end - at - 5));
  }
  const std::size_t colon = what.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  const std::string_view name = what.substr(0, colon);
  const bool upper = std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '.'; });
  return upper ? std::string(name) : "";
}

bool InternalError(ixion::formula_error_t e) {
  return e == ixion::formula_error_t::no_result_error || e == ixion::formula_error_t::stack_error ||
         e == ixion::formula_error_t::general_error || e == ixion::formula_error_t::no_error;
}

std::string ErrorCause(const std::string& error) {
  static constexpr std::pair<const char*, const char*> kCauses[] = {
      {"#DIV/0!", "a division by zero"},
      {"#N/A", "a value not available"},
      {"#NAME?", "a name the calculation does not know"},
      {"#REF!", "a reference to no cell"},
      {"#NULL!", "references that do not meet"},
      {"#VALUE!", "a value of the wrong kind"},
      {"#NUM!", "a number beyond those calculated"},
  };
  for (const auto& [name, cause] : kCauses)
    if (error == name) return cause;
  return "an error";
}

}  // namespace qel::calc
