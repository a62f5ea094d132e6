#include "calc/defined_names.h"

#include <algorithm>

#include "calc/formula_fault.h"
#include "calc/formula_parser.h"
#include "calc/unicode_text.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"

namespace qel::calc {

using calc_contract::CalcDefinedName;
using calc_contract::kCalcWorkbookScope;
using calc_contract::kMaxFormulaText;
using calc_contract::kMaxPendingFormulaText;

namespace {

std::string Reason(NameFault fault) {
  switch (fault) {
    case NameFault::Unreadable:
      return "stands for what the calculation cannot read";
    case NameFault::Deleted:
      return "stands for a deleted cell (#REF!)";
    case NameFault::Union:
      return "stands for several ranges at once";
    case NameFault::Circle:
      return "refers to itself";
    case NameFault::Deep:
      return "refers through more than " + std::to_string(DefinedNames::kMaxNameDepth) + " names";
    case NameFault::TooLong:
      return "makes it, written out, longer than " + std::to_string(kMaxFormulaText) + " characters";
    case NameFault::BeyondTotal:
      return "makes the formulas, written out, longer than " + calc_contract::WholeMiB(kMaxPendingFormulaText) +
             " together";
    case NameFault::Count:
      break;
  }
  return "";
}

// Whether a "," stands outside quotes and parentheses: several ranges.
bool HasTopLevelComma(std::string_view f) {
  int depth = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      for (++i; i < f.size() && f[i] != c; ++i) {
      }
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      return true;
    }
  }
  return false;
}

bool HoldsError(const FormulaNode& n, ErrorValue e) {
  if (n.kind == FormulaNode::Kind::Error && n.error == e) return true;
  if (n.kind == FormulaNode::Kind::Defined) return HoldsError(*n.defined, e);
  return std::any_of(n.args.begin(), n.args.end(), [e](const FormulaNode& a) { return HoldsError(a, e); });
}

}  // namespace

DefinedNames::DefinedNames(const calc_contract::CalcRequest& request) : q_(request) {
  for (const CalcDefinedName& d : request.names) {
    if (!byScope_.emplace(std::pair(d.scope, LowerCase(d.name)), names_.size()).second) continue;
    Name n;
    n.name = d.name;
    n.scope = d.scope;
    n.sheet = d.sheet;
    n.row = d.row;
    n.column = d.column;
    n.formula = d.formula;
    names_.push_back(std::move(n));
  }
}

DefinedNames::Name* DefinedNames::find(std::string_view name, std::optional<std::uint32_t> sheet) {
  const std::string key = LowerCase(name);
  if (sheet) {
    const auto own = byScope_.find({*sheet, key});
    if (own != byScope_.end()) return &names_[own->second];
  }
  const auto all = byScope_.find({kCalcWorkbookScope, key});
  return all != byScope_.end() ? &names_[all->second] : nullptr;
}

const FormulaNode& DefinedNames::treeOf(Name& n) {
  if (n.tree) return *n.tree;
  if (!n.fault && n.reading) throw NameRefused{NameFault::Circle};
  if (!n.fault && (n.formula.empty() || n.formula.size() > kMaxFormulaText || n.sheet >= q_.sheetNames.size()))
    n.fault = NameFault::Unreadable;
  if (n.fault) throw NameRefused{*n.fault};
  // Names being read within one another: beyond the bound, no deeper.
  if (reading_ > kMaxNameDepth) throw NameRefused{NameFault::Deep};
  ++reading_;
  struct Done {
    int& r;
    ~Done() { --r; }
  } done{reading_};
  n.reading = true;
  const std::optional<std::uint32_t> scope =
      n.scope == kCalcWorkbookScope ? std::nullopt : std::optional<std::uint32_t>(n.scope);
  int depth = 0;
  std::size_t written = n.formula.size();
  ParseContext cx{q_.sheetNames, n.sheet, n.row, n.column, {}};
  cx.definedName = [&](std::string_view spelled, std::optional<std::uint32_t> qualified) -> const FormulaNode* {
    Name* inner = find(spelled, qualified ? qualified : scope);
    if (inner == nullptr) return nullptr;
    faultName_ = inner;
    const FormulaNode& t = treeOf(*inner);
    depth = std::max(depth, inner->depth + 1);
    if (depth > kMaxNameDepth) throw NameRefused{NameFault::Deep};
    written += inner->written;
    // Written out longer than any formula may be: no formula can use it,
    // and it is not read again.
    if (written > kMaxFormulaText) {
      faultName_ = &n;
      throw NameRefused{NameFault::TooLong};
    }
    return &t;
  };
  try {
    FormulaNode tree = ParseFormula(n.formula, cx);
    if (HoldsError(tree, ErrorValue::Ref)) throw NameRefused{NameFault::Deleted};
    n.tree = std::move(tree);
    n.depth = depth;
    n.written = written;
  } catch (const NameRefused& r) {
    n.reading = false;
    // A fault of the name itself stays with it; one met through a name
    // within it is that inner name's, already kept there.
    if (r.fault == NameFault::Circle || faultName_ == &n) n.fault = r.fault;
    if (r.fault == NameFault::Circle) faultName_ = &n;
    throw;
  } catch (const FormulaRefused&) {
    n.reading = false;
    n.fault = HasTopLevelComma(n.formula) ? NameFault::Union
              : n.formula.find("#REF!") != std::string::npos ? NameFault::Deleted
                                                             : NameFault::Unreadable;
    faultName_ = &n;
    throw NameRefused{*n.fault};
  }
  n.reading = false;
  return *n.tree;
}

std::function<const FormulaNode*(std::string_view, std::optional<std::uint32_t>)> DefinedNames::lookupFor(
    std::uint32_t sheet, std::size_t bytes) {
  formulaBytes_ = bytes;
  faultName_ = nullptr;
  return [this, sheet](std::string_view spelled, std::optional<std::uint32_t> qualified) -> const FormulaNode* {
    Name* n = find(spelled, qualified ? *qualified : sheet);
    if (n == nullptr) return nullptr;
    faultName_ = n;
    const FormulaNode* tree = nullptr;
    try {
      tree = &treeOf(*n);
    } catch (const NameRefused& r) {
      if (r.fault == NameFault::Deep) faultName_ = n;  // the name the formula uses
      throw;
    }
    const FormulaNode& t = *tree;
    faultName_ = n;
    if (n->depth + 1 > kMaxNameDepth) throw NameRefused{NameFault::Deep};
    formulaBytes_ += n->written;
    if (formulaBytes_ > kMaxFormulaText) throw NameRefused{NameFault::TooLong};
    if (n->written > kMaxPendingFormulaText - writtenTotal_) throw NameRefused{NameFault::BeyondTotal};
    writtenTotal_ += n->written;
    return &t;
  };
}

std::string DefinedNames::leftOut(NameFault fault, const std::string& where) {
  Met& met = met_[static_cast<int>(fault)];
  if (met.count++ == 0)
    met.first = (faultName_ != nullptr ? "the name " + faultName_->name + ", " : std::string()) + where;
  const std::string reason = Reason(fault);
  if (faultName_ == nullptr) return "it uses a defined name that " + reason;
  return "it uses the defined name " + faultName_->name + ", which " + reason;
}

void DefinedNames::warn(std::vector<std::string>& warnings) const {
  for (int k = 0; k < kNameFaults; ++k) {
    const Met& met = met_[k];
    if (met.count == 0) continue;
    const std::string reason = Reason(static_cast<NameFault>(k));
    if (met.count == 1)
      warnings.push_back("its formula saved without a result that uses a defined name that " + reason + " (" +
                         met.first + ") is not calculated and reads #VALUE!");
    else
      warnings.push_back("its " + std::to_string(met.count) +
                         " formulas saved without a result that use a defined name that " + reason + " (the first: " +
                         met.first + ") are not calculated and read #VALUE!");
  }
}

}  // namespace qel::calc
