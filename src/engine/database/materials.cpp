/*
 * Builds the list of materials a model's lines use, loads the database's Tables 7, 8 and 9 into
 * per-material name and property arrays, and reports model lines whose materials Table 7 lacks.
 * ModelMaterialsPrepare skips the thruster line and fills listMATERIALused through
 * ModelMaterialsList. aSpaceApplicationDataBaseMATERIALS reads the tables and uses
 * materials.modelMatList to decide which rows join the used-rows record. Rows of Tables 8 and 9 go
 * into one of two 40-column blocks, chosen by comparing their gas with the species names in the
 * thruster record.
 */
#include "engine/database/materials.h"

#include <algorithm>
#include <string>

#include "engine/database/database_lookup.h"
#include "engine/core/cell_counts.h"
#include "engine/core/model_line_name.h"
#include "engine/core/procedure_handler.h"
#include "numerics/locale_parse.h"
#include "numerics/material_list.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
// Six rows of five values fill o+9..o+38, the last columns of a 40-column gas block.
constexpr int kMaxYieldRows = 6;

// The list only grows. An undimensioned list gets 0..upper, a shorter one keeps its lower bound
// and contents, and a longer one is left alone.
void EnsureUpper(VbArray<Text, 1>& list, Long upper) {
  if (!list.dimensioned()) {
    list.redim(Bounds{0, upper});
  } else if (list.ubound() < upper) {
    list.redimPreserve(Bounds{list.lbound(), upper});
  }
}

// Only 1..count is searched; element 0 holds the count as text and is never compared.
bool Listed(const VbArray<Text, 1>& list, Long count, const Text& name) {
  for (Long i = 1; i <= count; ++i)
    if (list(i) == name) return true;
  return false;
}

// The type word of a line text: its second word. A line text
// without a blank after either word has none.
Text TypeWord(const Text& spec) {
  Text s = Trim(spec);
  std::size_t blank = InStr(s, " ");
  if (blank == 0) throw InvalidProcedureCallError();
  Text rest = Trim(Mid(s, blank + 1));
  blank = InStr(rest, " ");
  if (blank == 0) throw InvalidProcedureCallError();
  // For "Panel thr extra" the rest is "thr extra" and this returns "thr". "Panel thr" throws
  // because no blank follows the second word.
  return Left(rest, blank - 1);
}
}  // namespace

Long ModelMaterialsList(const VbArray<Text, 2>& modelTable, Long lineCount, Long skipRow, Long materialCol,
                        VbArray<Text, 1>& list, VbArray<Text, 1>& listMATERIALused) {
  Long count = 0;
  auto add = [&](const Text& name) {
    ++count;
    EnsureUpper(list, count);
    list(count) = name;
  };
  for (Long p = 1; p <= lineCount; ++p) {
    // A skipRow of 0 (no thruster line) skips nothing, because p starts at 1.
    if (p == skipRow) continue;
    Text a, b;
    ParseCellList(Trim(modelTable(p, materialCol)), a, b);
    // The first name is added even when it is empty; the second is added only when the cell holds
    // one.
    if (count == 0 || !Listed(list, count, a)) add(a);
    if (!b.empty() && !Listed(list, count, b)) add(b);
  }
  // This makes element 0 exist even when no line was listed.
  EnsureUpper(list, 0);
  list(0) = std::to_string(count);
  EnsureUpper(listMATERIALused, count);
  // Example: cells "Al", "Al|Kapton" and "Kapton" give count 2, with list(0) = "2", list(1) = "Al"
  // and list(2) = "Kapton".
  for (Long i = 0; i <= count; ++i) listMATERIALused(i) = list(i);
  return count;
}

void ModelMaterialsPrepare(UserPort& port, const VbArray<Text, 2>& modelTable, Long materialCol, Long specCol,
                           Long nModelLines, const VbArray<Text, 2>& databaseTable, Long dbRowCount,
                           VbArray<Text, 1>& listMATERIALused) {
  Long thrLine = 0;
  for (Long i = 1; i <= nModelLines; ++i) {
    // A short line text makes TypeWord throw here, so the function is left before anything is
    // listed.
    if (TypeWord(modelTable(i, specCol)) == "thr") {
      thrLine = i;
      break;
    }
  }
  Long first = 0, last = 0, heading = 0;
  // Table 7 is located only to size the starting list; a missing table is reported by this
  // look-up.
  DataBaseTableRows(port, databaseTable, dbRowCount, 7, "", first, last, heading);
  // A missing Table 7 gives first = dbRowCount + 3 and last = dbRowCount, a size of -2, hence the
  // floor of 0. The list grows anyway as names are added.
  VbArray<Text, 1> list(Bounds{0, std::max<Long>(0, last - first + 1)});
  ModelMaterialsList(modelTable, nModelLines, thrLine, materialCol, list, listMATERIALused);
}

void CheckModelMaterials(UserPort& port, const VbArray<Text, 2>& modelTable, const ModelTables& model, Long thrPrim,
                         MaterialTables& materials) {
  materials.skippedLines.clear();
  const int nMat = static_cast<int>(materials.nMat);
  for (Long p = 1; p <= model.nPrimSurf; ++p) {
    if (p == thrPrim) continue;
    Text first, second;
    ParseCellList(Trim(modelTable(p, model.materialCol)), first, second);
    // A line counts as known only when its first material and any second one are both in Table 7.
    // When the first is missing, the second is not checked and the first is the one named.
    bool known = MaterialIndex(materials.matName, nMat, first) >= 0;
    Text missing = first;
    if (known && !second.empty() && MaterialIndex(materials.matName, nMat, second) < 0) {
      known = false;
      missing = second;
    }
    if (known) continue;
    // Primitive names are optional: a line beyond primNames gets an empty name.
    const bool named = model.primNames.dimensioned() && p <= model.primNames.ubound();
    const Text name = named ? Trim(model.primNames(p)) : Text();
    materials.skippedLines.push_back({p, name, missing});
  }
  if (materials.skippedLines.empty()) return;
  // One box for the run, however many lines; a long list is cut.
  constexpr std::size_t kLinesShown = 10;
  Text text;
  for (std::size_t k = 0; k < materials.skippedLines.size() && k < kLinesShown; ++k) {
    const SkippedMaterialLine& s = materials.skippedLines[k];
    if (k > 0) text += "\r";
    text += ModelLineName(s.line, s.name) + ": " + kMaterialNotFound + s.material;
  }
  // With 13 skipped lines the box shows ten of them, then "... and 3 more lines".
  if (materials.skippedLines.size() > kLinesShown)
    text += "\r... and " + std::to_string(materials.skippedLines.size() - kLinesShown) + " more lines";
  const bool one = materials.skippedLines.size() == 1;
  text += "\rThe material-dependent values of " + Text(one ? "this line" : "these lines") + " are not computed.";
  port.messageBox(text, Text(), MsgButtons::OK, MsgIcon::Critical);
}

void aSpaceApplicationDataBaseMATERIALS(Env& env, const VbArray<Text, 2>& databaseTable, MaterialTables& materials,
                                        ThrusterSetup& thruster) {
  UserPort& port = env.port;
  VbArray<Text, 1>& matName = materials.matName;
  VbArray<Variant, 2>& matProp = materials.matProp;
  const Long nMat = materials.nMat;
  const Long tbl7First = materials.tbl7First, tbl7Last = materials.tbl7Last;
  const Long tbl8First = materials.tbl8First, tbl8Last = materials.tbl8Last;
  const Long tbl9First = materials.tbl9First, tbl9Last = materials.tbl9Last;
  const VbArray<Text, 1>& modelMatList = materials.modelMatList;
  VbArray<Variant, 1>& dbLinesUsed = thruster.dbLinesUsed;
  const ThrusterRecord td = thruster.record();
  ProcedureHandler handler(port, "Error fautea_SpaceApplicationDataBaseMATERIALS ");
  const auto& db = databaseTable;
  try {
    // n resumes the count already held in element 0, so the rows appended here follow those
    // recorded earlier.
    Long n = TruncatedCount(dbLinesUsed(0).toDouble());
    // modelMatList(0) holds the model's material count as text.
    const Long u = TruncatedCount(Variant(modelMatList(0)).toDouble());
    auto used = [&](const Text& name) { return Listed(modelMatList, u, name); };

    // Data start two rows below the title, so tbl7First - 2 is Table 7's title row and tbl7First -
    // 1 is its heading row.
    AppendDbLine(dbLinesUsed, n, tbl7First - 2);
    AppendDbLine(dbLinesUsed, n, tbl7First - 1);
    Long m = 0;
    for (Long r = tbl7First; r <= tbl7Last; ++r) {
      try {
        // m advances before anything is read, so a row whose read fails still takes its position
        // and later materials keep their Table 7 numbers.
        ++m;
        matName(m) = db(r, 1);
        matProp(m, 1) = Variant(static_cast<int>(m));
        matProp(m, 2) = ExcelVal(env, db(r, 2));
        matProp(m, 3) = ExcelVal(env, db(r, 3));
        if (used(matName(m))) AppendDbLine(dbLinesUsed, n, r);
      } catch (const VbError& e) {
        // A failed row is reported and the loop goes on with the next one.
        handler.report(e);
      }
    }

    // A row belongs to the first species' block (offset 0) or the second's
    // (40; also when both species carry the same name). Rows of other gases
    // are not the thruster's and must not overwrite its coefficients.
    const Text g1 = td.species1Name(), g2 = td.species2Name();
    auto gasOffset = [&](const Text& gas) {
      int o = -1;
      if (!Trim(g1).empty() && gas == g1) o = 0;
      // This check runs last, so when the two species share a name the offset is 40.
      if (!Trim(g2).empty() && gas == g2) o = 40;
      return o;
    };
    // The material row of a Table 8 or 9 row, -1 when Table 7 lacks it
    // (reported by the look-up).
    auto materialOf = [&](Long r) {
      int index = -1;
      FindMaterial(port, matName, nMat, db(r, 2), index);
      // The row is recorded whenever the model uses the material, even when the look-up found no
      // index.
      if (used(db(r, 2))) AppendDbLine(dbLinesUsed, n, r);
      return index;
    };

    AppendDbLine(dbLinesUsed, n, tbl8First - 2);
    AppendDbLine(dbLinesUsed, n, tbl8First - 1);
    for (Long r = tbl8First; r <= tbl8Last; ++r) {
      try {
        const int o = gasOffset(db(r, 1));
        // Rows of other gases skip both the material look-up and the used-rows list.
        if (o < 0) continue;
        const int mat = materialOf(r);
        if (mat < 0) continue;
        // Columns 3..5 go to o+4..o+6: each property column is the table column plus one.
        for (int c = 3; c <= 5; ++c) matProp(mat, o + c + 1) = ExcelVal(env, db(r, c));
        const Text flag = UTrim(db(r, 6));
        // A flag other than Y or N leaves o+7 as it was.
        if (flag == "Y") matProp(mat, o + 7) = Variant(static_cast<Integer>(1));
        if (flag == "N") matProp(mat, o + 7) = Variant(static_cast<Integer>(0));
      } catch (const VbError& e) {
        handler.report(e);
      }
    }

    AppendDbLine(dbLinesUsed, n, tbl9First - 2);
    AppendDbLine(dbLinesUsed, n, tbl9First - 1);
    for (Long r = tbl9First; r <= tbl9Last; ++r) {
      try {
        const int o = gasOffset(db(r, 1));
        if (o < 0) continue;
        const int mat = materialOf(r);
        if (mat < 0) continue;
        // An entry that was never written reads 0, so the first row of a material and gas makes c
        // equal to 1.
        double c = matProp(mat, o + 8).toDouble();
        if (c != -1) {
          if (c + 1 > kMaxYieldRows) {
            // A seventh row would run into the next block.
            PetiteErreur(port, "_ More than 6 sputtering yield rows for the material " + db(r, 2) + " and the gas " +
                                   db(r, 1) + ": database row " + std::to_string(r) + " is not used");
          } else {
            c += 1;
            matProp(mat, o + 8) = Variant(static_cast<int>(c));
            // Example: for o = 40 and the third row, c = 3 and base = 40 + 9 + 10 = 59, so columns
            // 3..7 land in 59..63.
            const int base = o + 9 + 5 * (static_cast<int>(c) - 1);
            for (int k = 0; k < 5; ++k) matProp(mat, base + k) = ExcelVal(env, db(r, 3 + k));
          }
        }
        if (!Trim(db(r, 8)).empty()) {
          // A text in column 8 switches this material and gas to the table-in-cell form for good:
          // c = -1 keeps later rows out of the numeric branch.
          c = -1;
          matProp(mat, o + 8) = Variant(-1);
        }
        // In the table-in-cell form every further row of the material and gas
        // replaces the four texts with its own.
        if (c == -1)
          for (int k = 0; k < 4; ++k) matProp(mat, o + 9 + k) = db(r, 8 + k);
      } catch (const VbError& e) {
        handler.report(e);
      }
    }

    // The count is written back only when the read reaches this point; an error caught by the
    // outer handler leaves element 0 at its old value.
    dbLinesUsed(0) = Variant(static_cast<int>(n));
  } catch (const VbError& e) {
    handler.report(e);
  }
}

}  // namespace qel
