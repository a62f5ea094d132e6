#pragma once
// The format codes of TEXT(value, format) that this calculation writes as
// the spreadsheet does: digits with a fixed count of decimals ("0",
// "0.00", ".00"), thousands separators ("#,##0.00"), percent ("0.0%"),
// scientific ("0.00E+00"), "General", the text placeholder "@", and
// literal text around them, quoted ("\"m/s\"") or escaped ("\m"), or
// spaces and signs. Dates, times, conditions, sections, fractions and
// colours are beyond it.
#include <optional>
#include <string>
#include <string_view>

namespace qel::calc {

// A number written in the format; none where the format is beyond those
// read here. A number that is not finite (made so as a percent) throws
// ErrorResult #NUM!.
std::optional<std::string> FormatNumber(double x, std::string_view format);
// A text written in the format: at its "@" with the literals around it, or
// itself where the format has no "@"; none where the format is beyond
// those read here.
std::optional<std::string> FormatText(std::string_view text, std::string_view format);

}  // namespace qel::calc
