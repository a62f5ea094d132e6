#pragma once
// Numbers as the result files and messages show them: significant digits,
// fixed or in steps of three in the exponent, with the workbook's decimal
// mark; and file-name cleaning.
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_types.h"

namespace qel {

// v rounded to n + 1 significant digits, with one blank before and after
// (" 123.5 ", " -123.5 ", " 12.35E+06 "). The decimal mark is the user
// locale's when the workbook writes decimal commas, else a point.
Text FormatSig(Env& env, double v, double n);
Text FormatSigR4(Env& env, Single v, Single n);
Text FormatSigVar(Env& env, const Variant& v, const Variant& n);

// s without "\", "/", ":", "@" or "|", fit for a file name.
Text CleanName(const Text& s);

}  // namespace qel
