#pragma once
// What a calculated result reads, as the program shows it: a number without
// trailing zeros, a text in quotes, an error by its name, a truth value as
// TRUE or FALSE.
#include <string>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

inline std::string Read(const calc_contract::CalcResult& r) {
  switch (r.kind) {
    case calc_contract::CalcResultKind::NotCalculated:
      return "not calculated";
    case calc_contract::CalcResultKind::Number: {
      std::string s = std::to_string(r.number);
      s.erase(s.find_last_not_of('0') + 1);
      if (s.ends_with('.')) s.pop_back();
      return s;
    }
    case calc_contract::CalcResultKind::Text:
      return "\"" + r.text + "\"";
    case calc_contract::CalcResultKind::Error:
      return r.text;
    case calc_contract::CalcResultKind::Boolean:
      return r.number != 0 ? "TRUE" : "FALSE";
  }
  return "";
}

}  // namespace qel::calc
