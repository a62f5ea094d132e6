#include "workbook/merged_texts.h"

#include <map>
#include <set>
#include <utility>

#include "calc_contract/cell_name.h"
#include "numerics/utf8.h"
#include "numerics/vb_text.h"
#include "workbook/cell_budget.h"

namespace qel::wbfile {

using calc_contract::CellName;

namespace {

bool Ascii(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// What the engine compares of a text: its Windows-1252 form, blanks around
// it (no-break spaces among them, as the read takes them) and letter case
// aside.
Text EngineKey(const std::string& utf8) { return UTrim(Replace(ToCp1252(utf8), Text(1, kNbsp), " ")); }

// A text as the engine would compare it had it kept every character:
// blanks around it aside, and the case of each letter the code page holds
// aside by the engine's own rule (é and É are one), the others as written.
std::string WholeKey(const std::string& utf8) {
  std::string key;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character c = Utf8CharacterAt(utf8, i);
    const std::string one = utf8.substr(i, c.bytes);
    key += c.wellFormed && Cp1252Holds(c.code) ? FromCp1252(UCase(ToCp1252(one))) : one;
    i += c.bytes;
  }
  return Trim(Replace(key, "\xC2\xA0", " "));
}

// Texts already met, by what the engine reads of them. Only texts holding a
// character the code page lacks are kept and compared: two such texts that
// read as one are found (a text without one that reads like them, "Mat-?"
// beside "Mat-α", is not).
class MergeFinder {
 public:
  // The text met before that merges with this one, if any; the first text of
  // each key is kept.
  const MergedText* meet(const CellPlace& at, const std::string& text) {
    if (Ascii(text) || FirstLostCharacter(text) == 0) return nullptr;
    const auto [it, first] = seen_.try_emplace(EngineKey(text), MergedText{at, text});
    if (first) return nullptr;
    return WholeKey(it->second.text) == WholeKey(text) ? nullptr : &it->second;
  }

 private:
  std::map<Text, MergedText> seen_;
};

}  // namespace

std::optional<MergedTexts> FirstMergedWithin(const SheetModel& sheet, std::size_t sheetIndex,
                                             const std::vector<CellArea>& areas) {
  MergeFinder finder;
  std::set<std::pair<Long, Long>> seen;  // a cell two areas share is met once
  for (const CellArea& a : areas) {
    if (a.row2 < a.row1 || a.column2 < a.column1) continue;
    for (auto it = sheet.cells.after(a.row1, a.column1 - 1); it != sheet.cells.end(); ++it) {
      const auto& [place, cell] = *it;
      if (place.row > a.row2) break;
      if (place.column < a.column1 || place.column > a.column2 || cell.kind != CellKind::Text) continue;
      if (!seen.emplace(place.row, place.column).second) continue;
      const CellPlace at{static_cast<std::uint32_t>(sheetIndex), place.row, place.column};
      if (const MergedText* before = finder.meet(at, cell.text)) return MergedTexts{*before, {at, cell.text}};
    }
  }
  return std::nullopt;
}

void WarnMergedTexts(WorkbookModel& model) {
  MergeFinder finder;
  std::optional<MergedTexts> first;
  std::size_t more = 0;
  for (std::size_t s = 0; s < model.sheets.size(); ++s) {
    for (const auto& [place, cell] : model.sheets[s].cells) {
      if (cell.kind != CellKind::Text) continue;
      const CellPlace at{static_cast<std::uint32_t>(s), place.row, place.column};
      const MergedText* before = finder.meet(at, cell.text);
      if (before == nullptr) continue;
      if (first)
        ++more;
      else
        first = MergedTexts{*before, {at, cell.text}};
    }
  }
  if (!first) return;
  std::string w = MergedTextsSentence(model, *first);
  if (more > 0)
    w += ", and so do " + std::to_string(more) + " more cell" + (more == 1 ? "" : "s") + " with a text met before";
  model.warnings.push_back(w + ": the engine takes each such pair for one text");
}

std::string MergedTextsSentence(const WorkbookModel& model, const MergedTexts& merged) {
  const auto sheetName = [&](const CellPlace& at) { return model.sheets.at(at.sheet).name; };
  const MergedText& a = merged.first;
  const MergedText& b = merged.second;
  std::string cells = a.at.sheet == b.at.sheet
                          ? "cells " + CellName(a.at.row, a.at.column) + " and " + CellName(b.at.row, b.at.column) +
                                " of sheet " + sheetName(a.at)
                          : "cell " + CellName(a.at.row, a.at.column) + " of sheet " + sheetName(a.at) + " and cell " +
                                CellName(b.at.row, b.at.column) + " of sheet " + sheetName(b.at);
  // Each text with the first character the code page lacks, for where the
  // text itself shows as the code page reads it.
  const auto shown = [](const std::string& text) {
    return "\"" + text + "\" (" + CodePointName(FirstLostCharacter(text)) + ")";
  };
  return cells + " hold different texts, " + shown(a.text) + " and " + shown(b.text) + ", that both read \"" +
         FromCp1252(ToCp1252(b.text)) + "\" in Windows-1252";
}

}  // namespace qel::wbfile
