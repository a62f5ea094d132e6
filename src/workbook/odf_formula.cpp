#include "workbook/odf_formula.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>

namespace qel::wbfile {

namespace {

// A sheet as one end of an OpenDocument reference writes it ("$Jan",
// "'My sheet'", "$'It''s'"): the name, its apostrophes single again.
struct RefSheet {
  std::string name;
  bool quoted = false;
};
RefSheet SheetOfEnd(std::string_view s) {
  if (!s.empty() && s[0] == '$') s.remove_prefix(1);
  RefSheet r;
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
    r.quoted = true;
    s = s.substr(1, s.size() - 2);
    for (std::size_t k = 0; k < s.size(); ++k) {
      r.name += s[k];
      if (s[k] == '\'' && k + 1 < s.size() && s[k + 1] == '\'') ++k;
    }
  } else {
    r.name = std::string(s);
  }
  return r;
}

// Whether A1 notation reads the name bare: letters, digits and "_" from a
// letter or "_" on, and not a cell's name ("Q1"), which the sheets would
// read as.
bool BareSheetName(const std::string& name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (!letter(name[0]) && name[0] != '_') return false;
  for (const char c : name)
    if (!letter(c) && !digit(c) && c != '_') return false;
  std::size_t letters = 0;
  while (letters < name.size() && letter(name[letters])) ++letters;
  const bool cellName =
      letters >= 1 && letters <= 3 && letters < name.size() &&
      std::all_of(name.begin() + static_cast<std::ptrdiff_t>(letters), name.end(), digit);
  return !cellName;
}

// The sheets of a reference before its "!" in A1 notation: "Jan", or the
// first and last of a 3-D reference's ("Jan:Mar"), quoted together when
// either needs it ("'Jan 1:Mar 1'"), apostrophes doubled.
std::string A1Sheets(const RefSheet& first, const std::optional<RefSheet>& last) {
  std::string names = first.name;
  bool quoted = first.quoted || !BareSheetName(first.name);
  if (last) {
    names += ":" + last->name;
    quoted = quoted || last->quoted || !BareSheetName(last->name);
  }
  if (!quoted) return names;
  std::string out = "'";
  for (const char c : names) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string OdfFormulaToA1(std::string_view f) {
  // The namespace prefix ("of:", "oooc:") before the "=".
  const std::size_t colon = f.find(':');
  const std::size_t equals = f.find('=');
  if (colon != std::string_view::npos && colon < equals) f.remove_prefix(colon + 1);
  std::string out;
  out.reserve(f.size());
  std::size_t i = 0;
  while (i < f.size()) {
    const char ch = f[i];
    if (ch == '"') {  // a text constant, "" inside it
      std::size_t j = i + 1;
      while (j < f.size() && !(f[j] == '"' && (j + 1 >= f.size() || f[j + 1] != '"'))) j += f[j] == '"' ? 2 : 1;
      out.append(f.substr(i, j + 1 - i));
      i = j + 1;
    } else if (ch == '[') {  // a reference: [.A1], [.A1:.B2], [Sheet.A1], [$'My sheet'.A1:.B2]
      std::size_t j = i + 1;
      bool quoted = false;
      while (j < f.size() && (quoted || f[j] != ']')) {
        if (f[j] == '\'') quoted = !quoted;
        ++j;
      }
      const std::string_view ref = f.substr(i + 1, j - i - 1);
      // A range whose ends name two sheets (a 3-D reference) reaches both
      // and every sheet between them.
      std::optional<RefSheet> sheet, lastSheet;
      std::string cells;
      std::size_t k = 0;
      bool first = true;
      while (k <= ref.size()) {
        // One end of the range: [$]sheet.cell or .cell
        std::size_t e = k;
        bool q = false;
        while (e < ref.size() && (q || ref[e] != ':')) {
          if (ref[e] == '\'') q = !q;
          ++e;
        }
        std::string_view part = ref.substr(k, e - k);
        std::size_t dot = std::string_view::npos;
        q = false;
        for (std::size_t d = 0; d < part.size(); ++d) {
          if (part[d] == '\'') q = !q;
          if (!q && part[d] == '.') dot = d;
        }
        if (dot != std::string_view::npos) {
          const std::string_view s = part.substr(0, dot);
          if (!s.empty() && (s[0] != '$' || s.size() > 1)) {
            RefSheet named = SheetOfEnd(s);
            if (first)
              sheet = std::move(named);
            else if (sheet && named.name != sheet->name)
              lastSheet = std::move(named);
          }
          part.remove_prefix(dot + 1);
        }
        if (!first) cells += ':';
        cells.append(part);
        first = false;
        k = e + 1;
      }
      if (sheet) out += A1Sheets(*sheet, lastSheet) + "!";
      out += cells;
      i = j + 1;
    } else if (ch == ';') {
      out += ',';
      ++i;
    } else {
      out += ch;
      ++i;
    }
  }
  return out;
}

}  // namespace qel::wbfile
