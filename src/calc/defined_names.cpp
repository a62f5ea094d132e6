#include "calc/defined_names.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <ixion/formula.hpp>
#include <ixion/formula_opcode.hpp>

#include "calc/model_text.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"

namespace qel::calc {

using calc_contract::CalcDefinedName;
using calc_contract::CalcRequest;
using calc_contract::CellName;
using calc_contract::kCalcWorkbookScope;
using calc_contract::kMaxFormulaText;
using calc_contract::kMaxPendingFormulaText;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The characters of a name (and of a function's or a cell's name, which
// the spelling tells apart): a letter, "_" or "\" first, then digits, "."
// and "?" too; any byte of a character beyond ASCII counts as a letter.
bool StartsName(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' || c >= 0x80;
}
bool InName(unsigned char c) { return StartsName(c) || (c >= '0' && c <= '9') || c == '.' || c == '?'; }

// The end of a text constant or a quoted sheet name that starts at `i`
// (its quote doubled inside it), or the end of the formula.
std::size_t QuotedEnd(std::string_view f, std::size_t i) {
  const char quote = f[i];
  std::size_t j = i + 1;
  while (j < f.size()) {
    if (f[j] == quote) {
      if (j + 1 < f.size() && f[j + 1] == quote) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return j;
}

// A quote that opens no sheet's name ("'My sheet'!A1"), or a "$" before
// no column or row: the library's reader crashes on some of them.
bool CrashesTheReader(std::string_view f) {
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] == '"') {
      i = QuotedEnd(f, i);
    } else if (f[i] == '\'') {
      const std::size_t j = QuotedEnd(f, i);
      if (j >= f.size() || f[j - 1] != '\'' || j - i < 3 || f[j] != '!') return true;
      i = j;
    } else if (f[i] == '$') {
      if (++i >= f.size() || !std::isalnum(static_cast<unsigned char>(f[i]))) return true;
    } else {
      ++i;
    }
  }
  return false;
}

bool MentionsDeleted(std::string_view f) {
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] == '"') {
      i = QuotedEnd(f, i);
    } else if (f.substr(i, 5) == "#REF!") {
      return true;
    } else {
      ++i;
    }
  }
  return false;
}

// The library reads parentheses that do not match without complaint.
bool Balanced(const ixion::formula_tokens_t& tokens) {
  int depth = 0;
  for (const auto& t : tokens) {
    if (t->get_opcode() == ixion::fop_open) ++depth;
    if (t->get_opcode() == ixion::fop_close && --depth < 0) return false;
  }
  return depth == 0;
}

bool IsUnion(const ixion::formula_tokens_t& tokens) {
  int depth = 0;
  for (const auto& t : tokens) {
    if (t->get_opcode() == ixion::fop_open) ++depth;
    if (t->get_opcode() == ixion::fop_close) --depth;
    if (t->get_opcode() == ixion::fop_sep && depth == 0) return true;
  }
  return false;
}

bool HasRelative(const ixion::formula_tokens_t& tokens) {
  for (const auto& t : tokens) {
    if (t->get_opcode() == ixion::fop_single_ref) {
      const ixion::address_t a = t->get_single_ref();
      if (!a.abs_row || !a.abs_column) return true;
    } else if (t->get_opcode() == ixion::fop_range_ref) {
      const ixion::range_t r = t->get_range_ref();
      if (!r.all_rows() && (!r.first.abs_row || !r.last.abs_row)) return true;
      if (!r.all_columns() && (!r.first.abs_column || !r.last.abs_column)) return true;
    }
  }
  return false;
}

const char* Reason(NameFault fault) {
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
      return "refers through more than 16 names";
    case NameFault::TooLong:
      return "makes it, written out, longer than 8192 characters";
    case NameFault::BeyondTotal:
      return "makes the formulas, written out, longer than 1 MiB together";
  }
  return "";
}

}  // namespace

DefinedNames::DefinedNames(const CalcRequest& request, ixion::model_context& cxt,
                           const ixion::formula_name_resolver& resolver)
    : q_(request), cxt_(cxt), resolver_(resolver) {
  for (const CalcDefinedName& d : request.names) {
    Name n{d.name, d.scope, ixion::abs_address_t(static_cast<ixion::sheet_t>(d.sheet), d.row - 1, d.column - 1),
           d.formula, {}, false, std::nullopt};
    if (!byScope_.emplace(std::pair(n.scope, Lower(n.name)), names_.size()).second) continue;
    if (n.formula.empty() || n.formula.size() > kMaxFormulaText || CrashesTheReader(n.formula)) {
      n.fault = NameFault::Unreadable;
    } else if (MentionsDeleted(n.formula)) {
      n.fault = NameFault::Deleted;
    } else {
      try {
        n.tokens = ixion::parse_formula_string(cxt_, n.base, resolver_, ModelText(n.formula));
        if (n.tokens.empty() || n.tokens.front()->get_opcode() == ixion::fop_error || !Balanced(n.tokens))
          n.fault = NameFault::Unreadable;
        else if (IsUnion(n.tokens))
          n.fault = NameFault::Union;
        else
          n.relative = HasRelative(n.tokens);
      } catch (const std::exception&) {
        n.fault = NameFault::Unreadable;
      }
    }
    names_.push_back(std::move(n));
  }
}

const DefinedNames::Name* DefinedNames::find(std::string_view name, std::optional<std::uint32_t> sheet) const {
  const std::string key = Lower(name);
  if (sheet) {
    const auto own = byScope_.find({*sheet, key});
    if (own != byScope_.end()) return &names_[own->second];
  }
  const auto all = byScope_.find({kCalcWorkbookScope, key});
  return all != byScope_.end() ? &names_[all->second] : nullptr;
}

std::uint32_t DefinedNames::sheetIndex(std::string_view name) const {
  const std::string key = Lower(name);
  std::uint32_t k = 0;
  while (k < q_.sheetNames.size() && Lower(q_.sheetNames[k]) != key) ++k;
  return k;
}

std::string DefinedNames::where(const ixion::abs_address_t& at) const {
  return "cell " + CellName(at.row + 1, at.column + 1) + " of sheet " +
         q_.sheetNames[static_cast<std::size_t>(at.sheet)];
}

bool DefinedNames::expand(std::string_view text, std::optional<std::uint32_t> sheet, const ixion::abs_address_t& at,
                          int depth, std::vector<const Name*>& chain, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (out.size() > kMaxFormulaText) {
      fault_ = NameFault::TooLong;
      faultName_ = chain.empty() ? nullptr : chain.back();
      return false;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    // A sheet's name before "!": a name of that sheet's own may follow.
    std::optional<std::uint32_t> qualified;
    const std::size_t qualifiedAt = out.size();
    if (c == '"' || c == '\'') {
      const std::size_t j = QuotedEnd(text, i);
      out.append(text.substr(i, j - i));
      const std::string_view quoted = text.substr(i, j - i);
      i = j;
      if (c == '"' || i >= text.size() || text[i] != '!') continue;
      std::string unquoted;
      for (std::size_t k = 1; k + 1 < quoted.size(); ++k) {
        unquoted += quoted[k];
        if (quoted[k] == '\'') ++k;
      }
      qualified = sheetIndex(unquoted);
      out += '!';
      ++i;
    } else if (c == '$' || (c >= '0' && c <= '9')) {
      // A cell's or a row's name, or a number ("1E5"): no name of ours.
      std::size_t j = i + 1;
      while (j < text.size() && (InName(static_cast<unsigned char>(text[j])) || text[j] == '$')) ++j;
      out.append(text.substr(i, j - i));
      i = j;
      continue;
    } else if (StartsName(c)) {
      std::size_t j = i + 1;
      while (j < text.size() && InName(static_cast<unsigned char>(text[j]))) ++j;
      const std::string_view id = text.substr(i, j - i);
      const char next = j < text.size() ? text[j] : '\0';
      const char before = i > 0 ? text[i - 1] : '\0';
      i = j;
      if (next == '!') {
        out.append(id);
        qualified = sheetIndex(id);
        out += '!';
        ++i;
      } else {
        // A function's name, a part of a range (A:C) or of a cell's name
        // (A$1) is none of ours.
        const bool other = next == '(' || next == ':' || next == '$' || before == ':';
        const Name* n = other ? nullptr : find(id, sheet);
        if (n == nullptr) {
          out.append(id);
        } else if (!expandName(*n, at, depth, chain, out)) {
          return false;
        }
        continue;
      }
    } else {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // After "Sheet!": the sheet's own name of that spelling, else a cell.
    if (i >= text.size() || !StartsName(static_cast<unsigned char>(text[i]))) continue;
    std::size_t j = i + 1;
    while (j < text.size() && InName(static_cast<unsigned char>(text[j]))) ++j;
    const std::string_view id = text.substr(i, j - i);
    const auto own = byScope_.find({*qualified, Lower(id)});
    const char next = j < text.size() ? text[j] : '\0';
    const bool isName =
        *qualified < q_.sheetNames.size() && own != byScope_.end() && next != '(' && next != ':' && next != '$';
    i = j;
    if (!isName) {
      out.append(id);
      continue;
    }
    out.resize(qualifiedAt);
    if (!expandName(names_[own->second], at, depth, chain, out)) return false;
  }
  return true;
}

bool DefinedNames::expandName(const Name& n, const ixion::abs_address_t& at, int depth,
                              std::vector<const Name*>& chain, std::string& out) {
  faultName_ = &n;
  if (n.fault) {
    fault_ = *n.fault;
    return false;
  }
  if (std::find(chain.begin(), chain.end(), &n) != chain.end()) {
    fault_ = NameFault::Circle;
    return false;
  }
  if (depth >= kMaxNameDepth) {
    fault_ = NameFault::Deep;
    return false;
  }
  std::string moved;
  std::string_view text = n.formula;
  if (n.relative) {
    // Its relative references count from the formula's cell as they did
    // from its base cell.
    try {
      moved = WorkbookText(ixion::print_formula_tokens(cxt_, at, resolver_, n.tokens));
    } catch (const std::exception&) {
      fault_ = NameFault::Unreadable;
      return false;
    }
    text = moved;
  }
  // A reference or a constant alone stands as it is: a call over a
  // reference is worked out from the cells (reference_aggregates.h), over
  // an expression by the library.
  const bool alone = n.tokens.size() == 1;
  if (!alone) out += '(';
  chain.push_back(&n);
  const std::optional<std::uint32_t> scope =
      n.scope == kCalcWorkbookScope ? std::nullopt : std::optional<std::uint32_t>(n.scope);
  const bool written = expand(text, scope, at, depth + 1, chain, out);
  chain.pop_back();
  if (!written) return false;
  if (!alone) out += ')';
  return true;
}

std::optional<std::string> DefinedNames::writeOut(std::string_view formula, const ixion::abs_address_t& at) {
  // A formula too long to be calculated is refused as it stands.
  if (formula.size() > kMaxFormulaText) return std::nullopt;
  std::string out;
  std::optional<std::string> written;
  {
    std::vector<const Name*> chain;
    faultName_ = nullptr;
    bool ok = expand(formula, static_cast<std::uint32_t>(at.sheet), at, 0, chain, out);
    if (ok && out != formula) {
      if (out.size() > kMaxPendingFormulaText - writtenBytes_) {
        fault_ = NameFault::BeyondTotal;
        ok = false;
      } else {
        writtenBytes_ += out.size();
        written = out;
      }
    }
    if (!ok) {
      Met& met = met_[static_cast<int>(fault_)];
      if (met.count++ == 0)
        met.first = (faultName_ != nullptr ? "the name " + faultName_->name + ", " : std::string()) + where(at);
      return std::string();
    }
  }
  return written;
}

std::string DefinedNames::why() const {
  const std::string reason = Reason(fault_);
  if (faultName_ == nullptr) return "it uses a defined name that " + reason;
  return "it uses the defined name " + faultName_->name + ", which " + reason;
}

void DefinedNames::warn(std::vector<std::string>& warnings) const {
  for (int k = 0; k < 7; ++k) {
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
