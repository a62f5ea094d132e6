/*
 * Tests the preparation of materials: collecting the model's material names, checking them against
 * the database's materials, and reading Tables 7, 8 and 9 into per-material property slots. Model
 * builds a model table with a material cell and a specification per line, and MakeDatabase builds
 * the database blocks. The fixture holds a port, the thruster setup with its two gas species at
 * TD(-1) and TD(-2), and references into MaterialTables. Run fills the model list and each table's
 * row range before calling aSpaceApplicationDataBaseMATERIALS, and results are read from matProp
 * slots 1 to 80 and from the list of database rows used.
 */
#include "engine/database/materials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/database/database_fixture.h"
#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::MakeDatabase;
using test::ScriptedPort;

// Rows 1..n get the material cell in column 1 and the specification in column 2; the rows up to n
// + 10 and the other columns stay empty.
VbArray<Text, 2> Model(const std::vector<std::pair<std::string, std::string>>& lines) {
  VbArray<Text, 2> t(Bounds{0, static_cast<Long>(lines.size()) + 10}, Bounds{1, 11});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    t(static_cast<Long>(i) + 1, 1) = lines[i].first;
    t(static_cast<Long>(i) + 1, 2) = lines[i].second;
  }
  return t;
}

// Index 0 holds the count as text, so count + 1 entries come back, as "6" followed by six names.
std::vector<Text> Names(const VbArray<Text, 1>& list, Long count) {
  std::vector<Text> v;
  for (Long i = 0; i <= count; ++i) v.push_back(list(i));
  return v;
}

TEST(ModelMaterialsList, DistinctNamesInOrderOfFirstAppearance) {
  auto model = Model({{"Al", "a rect 1 1"},
                      {"Kapton|Al", "b rect 1 1"},
                      {"PPS", "t thr 0 0"},
                      {"Al", "c rect 1 1"},
                      {"SiO2", "d rect 1 1"},
                      {"AL", "e rect 1 1"},
                      {"", "f rect 1 1"},
                      {" Cu ; Kapton", "g rect 1 1"}});
  VbArray<Text, 1> list(Bounds{0, 1});  // smaller than needed: it grows
  VbArray<Text, 1> shown(Bounds{0, 2});
  // The expected list shows names split at "|" and ";" and trimmed, letter case kept ("AL" beside
  // "Al"), an empty cell listed as the empty name, and the thruster line's PPS left out.
  Long count = ModelMaterialsList(model, 8, 3, 1, list, shown);
  const std::vector<Text> expected{"6", "Al", "Kapton", "SiO2", "AL", "", "Cu"};
  EXPECT_EQ(count, 6);
  EXPECT_EQ(Names(list, count), expected);
  EXPECT_EQ(Names(shown, count), expected);
}

// The lines whose material the database lacks (upper or lower case counts
// as the same name): listed for the passes, named in one box.
TEST(CheckModelMaterials, NamesTheLinesWhoseMaterialIsUnknownInOneBox) {
  // Two known materials; the stale entry must be gone after the call, so the skipped list is
  // rebuilt rather than appended to.
  MaterialTables materials;
  materials.nMat = 2;
  materials.matName = VbArray<Text, 1>(Bounds{1, 2});
  materials.matName(1) = "Al";
  materials.matName(2) = "Kapton";
  materials.skippedLines.push_back({9, "stale", "x"});  // of an earlier run
  ModelTables model;
  model.nPrimSurf = 6;
  model.primNames = VbArray<Text, 1>(Bounds{0, 16});
  const char* names[] = {"", "Bus", "Wing", "Engine", "Dish", "Mast", "Rad"};
  for (Long p = 1; p <= 6; ++p) model.primNames(p) = names[p];
  const auto table = Model({{" al ", "Bus rect 1 1"},
                            {"Kapon", "Wing rect 1 1"},
                            {"Xenon", "Engine thr 0 0"},  // the thruster's cell names its model
                            {"Al|Agg", "Dish rect 1 1"},
                            {"Kapton;AL", "Mast rect 1 1"},
                            {"", "Rad rect 1 1"}});
  ScriptedPort port;
  // A single OK for the single box that names all three lines.
  port.answer(MsgAnswer::OK);
  CheckModelMaterials(port, table, model, 3, materials);
  ASSERT_EQ(materials.skippedLines.size(), 3u);
  EXPECT_EQ(materials.skippedLines[0].line, 2);
  EXPECT_EQ(materials.skippedLines[0].name, "Wing");
  EXPECT_EQ(materials.skippedLines[0].material, "Kapon");
  EXPECT_EQ(materials.skippedLines[1].line, 4);
  EXPECT_EQ(materials.skippedLines[1].material, "Agg");
  EXPECT_EQ(materials.skippedLines[2].line, 6);
  EXPECT_EQ(materials.skippedLines[2].material, "");
  EXPECT_TRUE(materials.skipsLine(4));
  EXPECT_FALSE(materials.skipsLine(5));
  const Text lead = "Database wrong: material not found. Note in case of 2 materials, please separate with a pipe | ";
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].prompt, "line 2 (Wing): " + lead + "Kapon\rline 4 (Dish): " + lead +
                                        "Agg\rline 6 (Rad): " + lead +
                                        "\rThe material-dependent values of these lines are not computed.");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);

  // Every line known: no box, nothing skipped.
  const auto known = Model({{"Al", "Bus rect 1 1"}, {"Kapton|Al", "Wing rect 1 1"}});
  model.nPrimSurf = 2;
  CheckModelMaterials(port, known, model, 0, materials);
  EXPECT_TRUE(materials.skippedLines.empty());
  EXPECT_EQ(port.prompts.size(), 1u);
}

TEST(CheckModelMaterials, AVeryLongListIsCut) {
  MaterialTables materials;
  materials.nMat = 1;
  materials.matName = VbArray<Text, 1>(Bounds{1, 1});
  materials.matName(1) = "Al";
  std::vector<std::pair<std::string, std::string>> lines(13, {"Alu", "P rect 1 1"});
  ModelTables model;
  model.nPrimSurf = 13;
  ScriptedPort port;
  port.answer(MsgAnswer::OK);
  CheckModelMaterials(port, Model(lines), model, 0, materials);
  EXPECT_EQ(materials.skippedLines.size(), 13u);
  ASSERT_EQ(port.prompts.size(), 1u);
  const Text& box = port.prompts[0].prompt;
  EXPECT_EQ(std::count(box.begin(), box.end(), '\r'), 11);
  EXPECT_EQ(box.rfind("line 1:", 0), 0u);  // no names: the model was not built
  EXPECT_NE(box.find("\rline 10: "), Text::npos);
  EXPECT_EQ(box.find("\rline 11: "), Text::npos);
  EXPECT_NE(box.find("\r... and 3 more lines\r"), Text::npos);
}

TEST(ModelMaterialsPrepare, SkipsTheThrusterLineOnly) {
  auto model = Model({{"Al", "a rect 1 1"}, {"PPS", "t thr 0 0"}, {"Kapton", "u THR 0 0"}});
  auto db = MakeDatabase({"Table      7 Materials", "Name", "Al|1|1", "Kapton|1|1"});
  ScriptedPort port;
  VbArray<Text, 1> shown(Bounds{0, 10});
  ModelMaterialsPrepare(port, model, 1, 2, 3, db.table, db.rows, shown);
  // The type word is compared in small letters only: "THR" is no thruster.
  EXPECT_EQ(Names(shown, 2), (std::vector<Text>{"2", "Al", "Kapton"}));
}

// The specification "a rect" has two words where the others have four, and the VbError reaches the
// caller.
TEST(ModelMaterialsPrepare, SpecificationOfTwoWordsRaisesToTheCaller) {
  auto model = Model({{"Al", "a rect"}});
  auto db = MakeDatabase({"Table      7 Materials", "Name", "Al|1|1"});
  ScriptedPort port;
  VbArray<Text, 1> shown(Bounds{0, 10});
  EXPECT_THROW(ModelMaterialsPrepare(port, model, 1, 2, 1, db.table, db.rows, shown), VbError);
}

class MaterialsDatabaseTest : public ::testing::Test {
 protected:
  // env is built from port and state, which are declared before it and so constructed first.
  MaterialsDatabaseTest() : env{port, state} {
    port.separators = {".", ""};
    // TD spans -10..300; the first and second gas species are read from -1 and -2.
    TD.redim(Bounds{-10, 300});
    TD(-1) = "Xe+";
    TD(-2) = "Xe++";
    used.redim(Bounds{0, 3});  // too small on purpose: the list grows
    // Slot 0 of used counts the rows stored after it.
    used(0) = 0;
  }

  // Gives what the range look-ups would: modelMatList starts with the count as text, and each
  // table's first data row is its title row + 2.
  void Run(const test::DatabaseBlock& db, const std::vector<Text>& modelMaterials) {
    modelMatList.redim(Bounds{0, static_cast<Long>(modelMaterials.size())});
    modelMatList(0) = std::to_string(modelMaterials.size());
    for (std::size_t i = 0; i < modelMaterials.size(); ++i) modelMatList(static_cast<Long>(i) + 1) = modelMaterials[i];
    // The data rows of the three tables, as the range look-ups give them.
    Long r7 = 0, r8 = 0, r9 = 0;
    for (Long r = 1; r <= db.rows; ++r) {
      if (db.table(r, 1).rfind("Table      7", 0) == 0) r7 = r + 2;
      if (db.table(r, 1).rfind("Table      8", 0) == 0) r8 = r + 2;
      if (db.table(r, 1).rfind("Table      9", 0) == 0) r9 = r + 2;
    }
    // Each table is taken to end two rows before the next title, past one blank row: in
    // FullDatabase Table 8's title is row 9, so r8 = 11 and last7 = 7, making Table 7 rows 3..7
    // and nMat = 5. Table 9 runs to the last row.
    const Long last7 = r8 - 4, last8 = r9 - 4, last9 = db.rows;
    nMat = last7 - r7 + 1;
    matName.redim(Bounds{1, nMat});
    matProp.redim(Bounds{1, nMat}, Bounds{1, 80});
    materials.tbl7First = r7;
    materials.tbl7Last = last7;
    materials.tbl8First = r8;
    materials.tbl8Last = last8;
    materials.tbl9First = r9;
    materials.tbl9Last = last9;
    aSpaceApplicationDataBaseMATERIALS(env, db.table, materials, thruster);
  }
  // The rows stored in used, read up to the count in slot 0.
  std::vector<double> Used() const {
    std::vector<double> rows;
    for (Long i = 1; i <= static_cast<Long>(used(0).toDouble()); ++i) rows.push_back(used(i).toDouble());
    return rows;
  }
  // Every slot from..to must still be an empty Variant, never written.
  void ExpectEmpty(Long m, int from, int to) {
    for (int s = from; s <= to; ++s) EXPECT_TRUE(matProp(m, s).isEmpty()) << "material " << m << " slot " << s;
  }

  ScriptedPort port;
  LibraryState state;
  Env env;
  MaterialTables materials;
  ThrusterSetup thruster;
  VbArray<Variant, 1>& TD = thruster.td;
  VbArray<Variant, 1>& used = thruster.dbLinesUsed;
  VbArray<Text, 1>& matName = materials.matName;
  VbArray<Text, 1>& modelMatList = materials.modelMatList;
  VbArray<Variant, 2>& matProp = materials.matProp;
  Long& nMat = materials.nMat;
};

// Thirty-two rows; the comments give each row number and, for Table 7, the material index m used
// by matName and matProp.
test::DatabaseBlock FullDatabase() {
  std::vector<std::string> lines{
      "Table      7 Materials",                     // 1
      "Name|Density|Molar mass",                    // 2
      "Al|2700|26.98",                              // 3  m = 1
      "Kapton|1420|20",                             // 4  m = 2
      "SiO2|2200|60.08",                            // 5  m = 3
      "Unused|1|1",                                 // 6  m = 4
      "Glass|2500|60",                              // 7  m = 5
      "",                                           // 8
      "Table      8 Force interaction",             // 9
      "Gas|Material|Normal|Tangential|Heat|Use",    // 10
      "Xe+|Al|0.1|0.2|0.3|Y",                       // 11
      "Kr+|Al|9|9|9|Y",                             // 12 another gas
      "Xe++|Al|0.4|0.5|0.6|n",                      // 13
      "Xe+|Unused|1|1|1|Y",                         // 14 not a model material
      "",                                           // 15
      "Table      9 Sputtering",                    // 16
      "Gas|Material|E|Y0|Ym|Thetam|B|T1|T2|T3|T4",  // 17
      "Xe+|Al|100|0.1|0.2|50|1",                    // 18
      "Xe+|Al|200|0.2|0.3|55|2",                    // 19
      "Kr+|Al|999|9|9|9|9",                         // 20 another gas
      "Xe+|Al|300|0.3|0.4|60|3",                    // 21
      "Xe++|Al|150|0.5|0.6|40|4",                   // 22
      "Xe+|Kapton|100|0.1|0.2|50|5",                // 23
      "Xe+|Kapton|0|0|0|0|0|a;b|c;d|e;f|g",         // 24 tables in cells
      "Xe++|SiO2|0|0|0|0|0|h|i|j|k",                // 25
  };
  for (int i = 1; i <= 7; ++i)  // 26..32: Glass has seven rows
    lines.push_back("Xe+|Glass|" + std::to_string(100 * i) + "|1|2|45|" + std::to_string(i));
  return MakeDatabase(lines);
}

TEST_F(MaterialsDatabaseTest, MaterialsForcesAndYieldsInTheirSlots) {
  Run(FullDatabase(), {"Al", "Kapton", "SiO2", "Glass"});
  // A complete database shows no box.
  EXPECT_TRUE(port.prompts.empty());

  EXPECT_EQ(matName(1), "Al");
  EXPECT_EQ(matName(5), "Glass");
  // Slots 1 to 3 come from Table 7: 3 for SiO2, equal to its index, then Al's density 2700 and
  // molar mass 26.98 from row 3.
  EXPECT_EQ(matProp(3, 1).toDouble(), 3);
  EXPECT_EQ(matProp(1, 2).toDouble(), 2700);
  EXPECT_EQ(matProp(1, 3).toDouble(), 26.98);

  // Force interaction: first species at 4..7, second at 44..47; the other
  // gas's row overwrites neither.
  const double forces1[] = {0.1, 0.2, 0.3, 1};
  // The Use column gives the fourth value: "Y" yields 1 for Xe+ and "n" yields 0 for Xe++.
  const double forces2[] = {0.4, 0.5, 0.6, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(matProp(1, 4 + k).toDouble(), forces1[k]) << "slot " << 4 + k;
    EXPECT_EQ(matProp(1, 44 + k).toDouble(), forces2[k]) << "slot " << 44 + k;
  }

  // Three numeric yield rows of Al and the first species, one of the second.
  EXPECT_EQ(matProp(1, 8).toDouble(), 3);
  const double rows1[] = {100, 0.1, 0.2, 50, 1, 200, 0.2, 0.3, 55, 2, 300, 0.3, 0.4, 60, 3};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(matProp(1, 9 + k).toDouble(), rows1[k]) << "slot " << 9 + k;
  EXPECT_EQ(matProp(1, 48).toDouble(), 1);
  EXPECT_EQ(matProp(1, 49).toDouble(), 150);
  EXPECT_EQ(matProp(1, 53).toDouble(), 4);

  // Tables in cells: the texts replace the first row, whose fifth number stays.
  EXPECT_EQ(matProp(2, 8).toDouble(), -1);
  EXPECT_EQ(matProp(2, 9).toText(), "a;b");
  EXPECT_EQ(matProp(2, 12).toText(), "g");
  EXPECT_EQ(matProp(2, 13).toDouble(), 5);
  EXPECT_EQ(matProp(3, 48).toDouble(), -1);
  EXPECT_EQ(matProp(3, 49).toText(), "h");
  EXPECT_EQ(matProp(3, 52).toText(), "k");
  // SiO2 has only an Xe++ row, so the first species' slots 4..47 stay unwritten.
  ExpectEmpty(3, 4, 47);

  // Six yield rows fill the block; the seventh is left out with a note.
  EXPECT_EQ(matProp(5, 8).toDouble(), 6);
  EXPECT_EQ(matProp(5, 38).toDouble(), 6);
  ExpectEmpty(5, 39, 43);
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_EQ(port.warnings[0],
            "_ More than 6 sputtering yield rows for the material Glass and the gas Xe+: database row 32 is not used");

  // Table 7 only: nothing beyond slot 3.
  ExpectEmpty(4, 8, 80);
  EXPECT_EQ(matProp(4, 4).toDouble(), 1);  // its force row is read, though not listed as used

  // Used rows include titles, headings and each row read for a model material; left out are the
  // blank rows 8 and 15, Unused's rows 6 and 14 and the Kr+ rows 12 and 20, and the list has grown
  // past its 0..3 bounds.
  EXPECT_EQ(Used(), (std::vector<double>{1,  2,  3,  4,  5,  7,  9,  10, 11, 13, 16, 17, 18,
                                         19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
}

TEST_F(MaterialsDatabaseTest, OneSpeciesLeavesTheSecondBlockEmpty) {
  // With the second species emptied, rows whose gas cell is empty are not taken for it: only Xe+'s
  // force reaches slot 4, and 8..80 stay empty since Table 9 holds only such a row.
  TD(-2) = Variant();
  auto db =
      MakeDatabase({"Table      7 Materials", "Name", "Al|2700|26.98", "", "Table      8 Forces", "Heading",
                    "Xe+|Al|0.1|0.2|0.3|Y", "|Al|7|7|7|Y", "", "Table      9 Yields", "Heading", "|Al|100|1|2|45|1"});
  Run(db, {"Al"});
  EXPECT_EQ(matProp(1, 4).toDouble(), 0.1);
  ExpectEmpty(1, 8, 80);
}

TEST_F(MaterialsDatabaseTest, MaterialMissingFromTable7IsReportedAndItsRowSkipped) {
  // Steel in Table 8 is not a Table 7 material, so its row is reported and skipped while the Al
  // row below is still read; Table 9 has only its heading, so r9 = 12 exceeds last9 = 11 and no
  // yield row is read.
  auto db = MakeDatabase({"Table      7 Materials", "Name", "Al|2700|26.98", "", "Table      8 Forces", "Heading",
                          "Xe+|Steel|0.1|0.2|0.3|Y", "Xe+|Al|0.4|0.5|0.6|Y", "", "Table      9 Yields", "Heading"});
  // OK closes the material box and Ignore answers the Abort/Retry/Ignore box after it.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  Run(db, {"Al"});
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt,
            "Database wrong: material not found. Note in case of 2 materials, please separate with a pipe | Steel");
  EXPECT_EQ(matProp(1, 4).toDouble(), 0.4);
}

}  // namespace
}  // namespace qel
