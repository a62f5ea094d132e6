// The spreadsheet's functions of truth values, of choices and of what a
// value is. IF, IFS, SWITCH and CHOOSE evaluate only the arguments they
// need, in order, and the branch they take; IFERROR, IFNA and the IS
// functions look at an error rather than pass it on. A refusal
// (FormulaRefused) passes through all of them: it leaves the whole formula
// out.
#include <cmath>
#include <optional>

#include "calc/formula_fault.h"
#include "calc/functions.h"
#include "calc/value_coercion.h"

namespace qel::calc::functions {
namespace {

// A lazy argument's value as one value: a reference to one cell read, a
// reference to several cells refused as where one value is wanted.
Value OneValue(CallArguments& args, const Value& v) {
  if (v.kind != Value::Kind::Range) return v;
  if (!v.range.oneCell())
    throw FormulaRefused{FormulaFault::RangeAsValue,
                         std::string(args.functionName()) + " of a range of cells where one value is wanted"};
  return args.cell(v.range.firstSheet, v.range.firstRow, v.range.firstColumn);
}

// AND and OR: every truth value and number among the arguments, in
// ranges (their texts and empty cells skipped) and given directly (where a
// text gives #VALUE!, as the spreadsheet has it, "TRUE" included, and an
// argument left empty counts as FALSE). The first error met is the result;
// with no truth value at all, #VALUE!.
template <typename Combine>
Value Connective(CallArguments& args, bool start, Combine combine) {
  bool result = start, any = false;
  const auto take = [&](bool b) {
    result = combine(result, b);
    any = true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args.missing(i)) {
      take(false);
      continue;
    }
    const Value v = args.value(i);
    switch (v.kind) {
      case Value::Kind::Range:
        args.eachCell(v.range, [&](const Value& c, std::uint32_t, std::int32_t, std::int32_t) {
          ThrowIfError(c);
          if (c.kind == Value::Kind::Number || c.kind == Value::Kind::Boolean) take(c.number != 0);
          return true;
        });
        break;
      case Value::Kind::Number:
      case Value::Kind::Boolean:
        take(v.number != 0);
        break;
      case Value::Kind::Error:
        Fail(v.error);
      case Value::Kind::Text:
        Fail(ErrorValue::Value);
      case Value::Kind::Empty:
        break;
    }
  }
  if (!any) Fail(ErrorValue::Value);
  return Value::Bool(result);
}

// IFERROR and IFNA: the first argument, or the second where the first is
// an error `catches` takes.
template <typename Catches>
Value IfErrorOf(CallArguments& args, Catches catches) {
  const Value v = args.value(0);
  const Value seen = OneValue(args, v);
  if (seen.isError() && catches(seen.error)) return args.missing(1) ? Value::Of(0) : args.value(1);
  return args.missing(0) ? Value::Of(0) : v;
}

// A branch taken: a reference stays a reference (SUM(CHOOSE(2,A1:A2,B1:B2))),
// one left empty gives 0.
Value Branch(CallArguments& args, std::size_t i) { return args.missing(i) ? Value::Of(0) : args.value(i); }

}  // namespace

Value And(CallArguments& args) {
  return Connective(args, true, [](bool a, bool b) { return a && b; });
}

Value Or(CallArguments& args) {
  return Connective(args, false, [](bool a, bool b) { return a || b; });
}

// TRUE where an odd number of the truth values are TRUE.
Value Xor(CallArguments& args) {
  return Connective(args, false, [](bool a, bool b) { return a != b; });
}

Value False(CallArguments&) { return Value::Bool(false); }
Value True(CallArguments&) { return Value::Bool(true); }
Value Na(CallArguments&) { return Value::Error(ErrorValue::NA); }

// The condition read as a truth value (a number other than 0, a text
// "TRUE" or one that spells a number); the branch taken, alone, evaluated.
// Without its branch, TRUE where the condition holds and FALSE where it
// does not; a branch left empty gives 0.
Value If(CallArguments& args) {
  const bool holds = ToBoolean(args.scalar(0));
  const std::size_t branch = holds ? 1 : 2;
  if (branch >= args.size()) return Value::Bool(holds);
  return Branch(args, branch);
}

// The value after the first condition that holds, each condition read as
// IF reads its own and only up to that one; none holding, #N/A. A last
// condition without its value is not read, as the spreadsheet has it.
Value Ifs(CallArguments& args) {
  for (std::size_t i = 0; i + 1 < args.size(); i += 2)
    if (ToBoolean(OneValue(args, args.value(i)))) return Branch(args, i + 1);
  Fail(ErrorValue::NA);
}

// The result paired with the first value equal to the expression, compared
// as "=" compares them (letter case aside, within the last bits of a
// number; a number never equals a text, and an empty cell equals 0 and "");
// without one, the default after the last pair, or else #N/A. A value that
// is an error equals nothing, but where nothing matches and no default
// follows, that first error is the result, as the spreadsheet that writes
// .ods gives it.
Value Switch(CallArguments& args) {
  const Value expression = args.scalar(0);
  ThrowIfError(expression);
  std::optional<ErrorValue> firstError;
  std::size_t i = 1;
  for (; i + 1 < args.size(); i += 2) {
    const Value v = OneValue(args, args.value(i));
    if (v.isError()) {
      if (!firstError) firstError = v.error;
      continue;
    }
    if (CompareValues(expression, v) == 0) return Branch(args, i + 1);
  }
  if (i < args.size()) return Branch(args, i);
  Fail(firstError.value_or(ErrorValue::NA));
}

// The argument the index names (its fraction dropped), counted from the
// first after it; an index outside them is #VALUE!. The index is compared
// as a number before it is used as one.
Value Choose(CallArguments& args) {
  const double index = std::trunc(ToNumber(args.scalar(0)));
  if (!(index >= 1 && index <= static_cast<double>(args.size() - 1))) Fail(ErrorValue::Value);
  return Branch(args, static_cast<std::size_t>(index));
}

Value IfError(CallArguments& args) {
  return IfErrorOf(args, [](ErrorValue) { return true; });
}

Value IfNa(CallArguments& args) {
  return IfErrorOf(args, [](ErrorValue e) { return e == ErrorValue::NA; });
}

// An empty cell; "" is a text.
Value IsBlank(CallArguments& args) { return Value::Bool(args.scalar(0).kind == Value::Kind::Empty); }

// Any error but #N/A.
Value IsErr(CallArguments& args) {
  const Value v = OneValue(args, args.value(0));
  return Value::Bool(v.isError() && v.error != ErrorValue::NA);
}

Value IsError(CallArguments& args) { return Value::Bool(OneValue(args, args.value(0)).isError()); }

Value IsNa(CallArguments& args) {
  const Value v = OneValue(args, args.value(0));
  return Value::Bool(v.isError() && v.error == ErrorValue::NA);
}

Value IsLogical(CallArguments& args) { return Value::Bool(args.scalar(0).kind == Value::Kind::Boolean); }

// A truth value is a number here where the workbook's spreadsheet has it
// so (ISNUMBER(TRUE()) TRUE in an .ods, FALSE in an .xlsx); a formula's
// read of an empty cell kept empty is none.
Value IsNumber(CallArguments& args) {
  const Value v = args.scalar(0);
  return Value::Bool((v.kind == Value::Kind::Number && !v.emptyRead) ||
                     (v.kind == Value::Kind::Boolean && args.rules().truthValuesAreNumbers));
}

Value IsText(CallArguments& args) { return Value::Bool(args.scalar(0).kind == Value::Kind::Text); }

Value Not(CallArguments& args) { return Value::Bool(!ToBoolean(args.scalar(0))); }

}  // namespace qel::calc::functions
