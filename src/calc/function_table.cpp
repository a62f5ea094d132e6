#include "calc/function_table.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "calc/functions.h"

namespace qel::calc {
namespace {

namespace fn = functions;
using enum Calculator;
using enum ResultCost;

constexpr std::string_view kWaits = "it calls a function that waits";
constexpr std::string_view kOutside = "it calls a function that reaches outside the workbook";
constexpr std::string_view kMadeReferences =
    "it calls a function that makes its references as it runs, out of reach of the bound on the cells reached";
constexpr std::string_view kArray = "it calls a function whose result is an array of values";

// Sorted by name (a test checks): found by a binary search.
constexpr std::array kRows{
    FunctionRow{"ABS", Helper, 1, 1, "v", Constant, fn::Abs, {}},
    FunctionRow{"ACOS", Helper, 1, 1, "v", Constant, fn::Acos, {}},
    FunctionRow{"AND", Helper, 1, kAnyArgs, "a", Reach, fn::And, {}},
    FunctionRow{"ASIN", Helper, 1, 1, "v", Constant, fn::Asin, {}},
    FunctionRow{"ATAN", Helper, 1, 1, "v", Constant, fn::Atan, {}},
    FunctionRow{"ATAN2", Helper, 2, 2, "v", Constant, fn::Atan2, {}},
    FunctionRow{"AVERAGE", Library, 1, kAnyArgs, "a", Reach, fn::Average, {}},
    FunctionRow{"CEILING", Helper, 1, 2, "v", Constant, fn::Ceiling, {}},
    FunctionRow{"CEILING.MATH", Helper, 1, 3, "v", Constant, fn::CeilingMath, {}},
    FunctionRow{"CELL", Refused, 0, kAnyArgs, "", Constant, nullptr, kOutside},
    FunctionRow{"CHOOSE", Helper, 2, kAnyArgs, "vl", ResultText, fn::Choose, {}},
    FunctionRow{"COLUMNS", Helper, 1, 1, "r", Constant, fn::Columns, {}},
    FunctionRow{"CONCAT", Helper, 1, kAnyArgs, "a", Join, fn::Concat, {}},
    FunctionRow{"CONCATENATE", Helper, 1, kAnyArgs, "v", Join, fn::Concatenate, {}},
    FunctionRow{"COS", Helper, 1, 1, "v", Constant, fn::Cos, {}},
    FunctionRow{"COUNT", Helper, 1, kAnyArgs, "a", Reach, fn::Count, {}},
    FunctionRow{"COUNTA", Helper, 1, kAnyArgs, "a", Reach, fn::CountA, {}},
    FunctionRow{"COUNTBLANK", Helper, 1, 1, "r", Reach, fn::CountBlank, {}},
    FunctionRow{"COUNTIF", Helper, 2, 2, "rv", Reach, fn::CountIf, {}},
    FunctionRow{"DDE", Refused, 0, kAnyArgs, "", Constant, nullptr, kOutside},
    FunctionRow{"DEGREES", Helper, 1, 1, "v", Constant, fn::Degrees, {}},
    FunctionRow{"EVEN", Helper, 1, 1, "v", Constant, fn::Even, {}},
    FunctionRow{"EXACT", Helper, 2, 2, "v", Constant, fn::Exact, {}},
    FunctionRow{"EXP", Helper, 1, 1, "v", Constant, fn::Exp, {}},
    FunctionRow{"FACT", Helper, 1, 1, "v", Constant, fn::Fact, {}},
    FunctionRow{"FALSE", Helper, 0, 0, "", Constant, fn::False, {}},
    FunctionRow{"FIND", Helper, 2, 3, "v", Constant, fn::Find, {}},
    FunctionRow{"FLOOR", Helper, 1, 2, "v", Constant, fn::Floor, {}},
    FunctionRow{"FLOOR.MATH", Helper, 1, 3, "v", Constant, fn::FloorMath, {}},
    FunctionRow{"HLOOKUP", Helper, 3, 4, "vrvv", ResultText, fn::HLookup, {}},
    FunctionRow{"HYPERLINK", Refused, 0, kAnyArgs, "", Constant, nullptr, kOutside},
    FunctionRow{"IF", Helper, 1, 3, "vl", ResultText, fn::If, {}},
    FunctionRow{"IFERROR", Helper, 2, 2, "ll", ResultText, fn::IfError, {}},
    FunctionRow{"IFNA", Helper, 2, 2, "ll", ResultText, fn::IfNa, {}},
    FunctionRow{"IFS", Helper, 2, kAnyArgs, "l", ResultText, fn::Ifs, {}},
    FunctionRow{"INDEX", Helper, 2, 3, "rvv", ResultText, fn::Index, {}},
    FunctionRow{"INDIRECT", Refused, 0, kAnyArgs, "", Constant, nullptr, kMadeReferences},
    FunctionRow{"INFO", Refused, 0, kAnyArgs, "", Constant, nullptr, kOutside},
    FunctionRow{"INT", Library, 1, 1, "v", Constant, fn::Int, {}},
    FunctionRow{"ISBLANK", Helper, 1, 1, "v", Constant, fn::IsBlank, {}},
    FunctionRow{"ISERR", Helper, 1, 1, "l", Constant, fn::IsErr, {}},
    FunctionRow{"ISERROR", Helper, 1, 1, "l", Constant, fn::IsError, {}},
    FunctionRow{"ISLOGICAL", Helper, 1, 1, "v", Constant, fn::IsLogical, {}},
    FunctionRow{"ISNA", Helper, 1, 1, "l", Constant, fn::IsNa, {}},
    FunctionRow{"ISNUMBER", Helper, 1, 1, "v", Constant, fn::IsNumber, {}},
    FunctionRow{"ISTEXT", Helper, 1, 1, "v", Constant, fn::IsText, {}},
    FunctionRow{"LEFT", Helper, 1, 2, "v", ResultText, fn::Left, {}},
    FunctionRow{"LEN", Helper, 1, 1, "v", Constant, fn::Len, {}},
    FunctionRow{"LN", Helper, 1, 1, "v", Constant, fn::Ln, {}},
    FunctionRow{"LOG", Helper, 1, 2, "v", Constant, fn::Log, {}},
    FunctionRow{"LOG10", Helper, 1, 1, "v", Constant, fn::Log10, {}},
    FunctionRow{"LOWER", Helper, 1, 1, "v", ResultText, fn::Lower, {}},
    FunctionRow{"MATCH", Helper, 2, 3, "vrv", Reach, fn::Match, {}},
    FunctionRow{"MAX", Library, 1, kAnyArgs, "a", Reach, fn::Max, {}},
    FunctionRow{"MAXIFS", Helper, 3, kAnyArgs, "rrv", Reach, fn::MaxIfs, {}},
    FunctionRow{"MID", Helper, 3, 3, "v", ResultText, fn::Mid, {}},
    FunctionRow{"MIN", Library, 1, kAnyArgs, "a", Reach, fn::Min, {}},
    FunctionRow{"MINIFS", Helper, 3, kAnyArgs, "rrv", Reach, fn::MinIfs, {}},
    FunctionRow{"MMULT", Refused, 0, kAnyArgs, "", Constant, nullptr, kArray},
    FunctionRow{"MOD", Helper, 2, 2, "v", Constant, fn::Mod, {}},
    FunctionRow{"MUNIT", Refused, 0, kAnyArgs, "", Constant, nullptr, kArray},
    FunctionRow{"NA", Helper, 0, 0, "", Constant, fn::Na, {}},
    FunctionRow{"NOT", Helper, 1, 1, "v", Constant, fn::Not, {}},
    FunctionRow{"NOW", Helper, 0, 0, "", Constant, fn::Now, {}},
    FunctionRow{"ODD", Helper, 1, 1, "v", Constant, fn::Odd, {}},
    FunctionRow{"OFFSET", Refused, 0, kAnyArgs, "", Constant, nullptr, kMadeReferences},
    FunctionRow{"OR", Helper, 1, kAnyArgs, "a", Reach, fn::Or, {}},
    FunctionRow{"PI", Library, 0, 0, "", Constant, fn::Pi, {}},
    FunctionRow{"POWER", Helper, 2, 2, "v", Constant, fn::Power, {}},
    FunctionRow{"PRODUCT", Helper, 1, kAnyArgs, "a", Reach, fn::Product, {}},
    FunctionRow{"QUOTIENT", Helper, 2, 2, "v", Constant, fn::Quotient, {}},
    FunctionRow{"RADIANS", Helper, 1, 1, "v", Constant, fn::Radians, {}},
    FunctionRow{"REPT", Helper, 2, 2, "v", Join, fn::Rept, {}},
    FunctionRow{"RIGHT", Helper, 1, 2, "v", ResultText, fn::Right, {}},
    FunctionRow{"ROUND", Helper, 1, 2, "v", Constant, fn::Round, {}},
    FunctionRow{"ROUNDDOWN", Helper, 1, 2, "v", Constant, fn::RoundDown, {}},
    FunctionRow{"ROUNDUP", Helper, 1, 2, "v", Constant, fn::RoundUp, {}},
    FunctionRow{"ROWS", Helper, 1, 1, "r", Constant, fn::Rows, {}},
    FunctionRow{"SIGN", Helper, 1, 1, "v", Constant, fn::Sign, {}},
    FunctionRow{"SIN", Helper, 1, 1, "v", Constant, fn::Sin, {}},
    FunctionRow{"SQRT", Helper, 1, 1, "v", Constant, fn::Sqrt, {}},
    FunctionRow{"STDEV", Helper, 1, kAnyArgs, "a", Reach, fn::StDev, {}},
    FunctionRow{"STDEV.S", Helper, 1, kAnyArgs, "a", Reach, fn::StDev, {}},
    FunctionRow{"SUBSTITUTE", Helper, 3, 4, "v", Join, fn::Substitute, {}},
    FunctionRow{"SUBTOTAL", Helper, 2, kAnyArgs, "vr", Reach, fn::Subtotal, {}},
    FunctionRow{"SUM", Library, 1, kAnyArgs, "a", Reach, fn::Sum, {}},
    FunctionRow{"SUMIF", Helper, 2, 3, "rvr", Reach, fn::SumIf, {}},
    FunctionRow{"SUMPRODUCT", Helper, 1, kAnyArgs, "a", Reach, fn::SumProduct, {}},
    FunctionRow{"SWITCH", Helper, 3, kAnyArgs, "vl", ResultText, fn::Switch, {}},
    FunctionRow{"TAN", Helper, 1, 1, "v", Constant, fn::Tan, {}},
    FunctionRow{"TEXT", Helper, 2, 2, "v", Constant, fn::Text, {}},
    FunctionRow{"TEXTJOIN", Helper, 3, kAnyArgs, "vva", Join, fn::TextJoin, {}},
    FunctionRow{"TRIM", Helper, 1, 1, "v", ResultText, fn::Trim, {}},
    FunctionRow{"TRUE", Helper, 0, 0, "", Constant, fn::True, {}},
    FunctionRow{"TRUNC", Helper, 1, 2, "v", Constant, fn::Trunc, {}},
    FunctionRow{"UPPER", Helper, 1, 1, "v", ResultText, fn::Upper, {}},
    FunctionRow{"VALUE", Helper, 1, 1, "v", Constant, fn::ValueOfText, {}},
    FunctionRow{"VLOOKUP", Helper, 3, 4, "vrvv", ResultText, fn::VLookup, {}},
    FunctionRow{"WAIT", Refused, 0, kAnyArgs, "", Constant, nullptr, kWaits},
    FunctionRow{"WEBSERVICE", Refused, 0, kAnyArgs, "", Constant, nullptr, kOutside},
    FunctionRow{"XOR", Helper, 1, kAnyArgs, "a", Reach, fn::Xor, {}},
};

// How the spreadsheet that writes .ods saves the functions it has in the
// other spreadsheet's flavour: the row each spelling names. Not every
// "COM.MICROSOFT." name is the row of its last part: its CEILING and FLOOR
// are the .xlsx forms, which follow another rule than its own.
struct OdsSpelling {
  std::string_view spelled, name;
};
constexpr std::array kOdsSpellings{
    OdsSpelling{"COM.MICROSOFT.CEILING.MATH", "CEILING.MATH"},
    OdsSpelling{"COM.MICROSOFT.CONCAT", "CONCAT"},
    OdsSpelling{"COM.MICROSOFT.FLOOR.MATH", "FLOOR.MATH"},
    OdsSpelling{"COM.MICROSOFT.IFS", "IFS"},
    OdsSpelling{"COM.MICROSOFT.MAXIFS", "MAXIFS"},
    OdsSpelling{"COM.MICROSOFT.MINIFS", "MINIFS"},
    OdsSpelling{"COM.MICROSOFT.STDEV.S", "STDEV.S"},
    OdsSpelling{"COM.MICROSOFT.SWITCH", "SWITCH"},
    OdsSpelling{"COM.MICROSOFT.TEXTJOIN", "TEXTJOIN"},
};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t k = 0; k < start.size(); ++k)
    if (Upper(text[k]) != start[k]) return false;
  return true;
}

}  // namespace

std::span<const FunctionRow> FunctionRows() { return kRows; }

const FunctionRow* FindFunction(std::string_view name) {
  // How an .xlsx saves the functions newer than its first version.
  for (std::string_view mark : {std::string_view("_XLFN."), std::string_view("_XLWS.")})
    if (StartsWithIgnoringCase(name, mark)) name.remove_prefix(mark.size());
  if (StartsWithIgnoringCase(name, "_XLWS.")) name.remove_prefix(6);
  if (name.empty() || name.size() > 32) return nullptr;
  std::string upper(name);
  for (char& c : upper) c = Upper(c);
  for (const OdsSpelling& o : kOdsSpellings)
    if (upper == o.spelled) upper = o.name;
  const auto it = std::lower_bound(kRows.begin(), kRows.end(), upper,
                                   [](const FunctionRow& r, const std::string& n) { return r.name < n; });
  return it != kRows.end() && it->name == upper ? &*it : nullptr;
}

}  // namespace qel::calc
