// The bundled demo workbook (data/demo.xlsx, written by data/make_demo.py):
// read through the workbook link as the program reads it, then taken through
// the engine's phases that stand today, in the driver's order: geometry,
// potentials and rotation weights, thruster geometry, thruster record and
// materials, plume, shadowing and heat flux.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/cell_fields.h"
#include "engine/core/pass_scope.h"
#include "engine/database/database_lookup.h"
#include "engine/database/database_state.h"
#include "engine/database/materials.h"
#include "engine/database/rotation_table.h"
#include "engine/database/sputter_yield.h"
#include "engine/database/thruster_data.h"
#include "engine/driver/model_sizing.h"
#include "engine/driver/run_state.h"
#include "engine/effects/heat_flux.h"
#include "engine/geometry/geometry_builder.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/potentials.h"
#include "engine/plume/thruster_cells_fixture.h"
#include "engine/plume/thruster_plume.h"
#include "engine/shadow/ray_trace.h"
#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::LinkFixture;

// The model lines as data/make_demo.py writes them; line 7 turns.
struct ModelLine {
  const char* material;
  const char* spec;
};
const ModelLine kModel[] = {
    {"Kapton", "BusPlusX rect 2.4 1.8 cells 6 4 R Y 90 T 0.9 0 0"},
    {"Kapton", "BusMinusX rect 2.4 1.8 cells 6 4 R Y -90 T -0.9 0 0"},
    {"SiO2", "BusPlusY rect 1.8 2.4 cells 4 6 R X -90 T 0 0.9 0"},
    {"SiO2", "BusMinusY rect 1.8 2.4 cells 4 6 R X 90 T 0 -0.9 0"},
    {"Kapton", "BusPlusZ rect 1.8 1.8 cells 4 4 T 0 0 1.2"},
    {"Kapton", "BusMinusZ rect 1.8 1.8 cells 4 4 R X 180 T 0 0 -1.2"},
    {"SiO2", "WingPlusY rect 2 5 cells 8 16 A R Y T 0 3.6 0"},
    {"SiO2", "WingMinusY rect 2 5 cells 8 16 T 0 -3.6 0"},
    {"Al", "Antenna par 0.6 0.15 1 cells 12 4 R Y 90 T 1 0 0.4"},
    {"SiO2|Ag", "Radiator rect2sides -0.6 0.6 -0.45 0.45 1.1 1.1 -0.03 cells 6 8 R Y 90 T 1.05 0.6 -1.8"},
    {"DemoHall", "Hall thr 0.05 0.2 cells 4 2 R X -140 T 0 0.6 -1.3"},
};
constexpr Long kLines = 11;
constexpr Long kWing = 7, kWingMinusY = 8, kAntenna = 9, kRadiator = 10, kThruster = 11;
const char* const kRotTable =
    "Rot% 0 0.0833 30 0.0833 60 0.0833 90 0.0833 120 0.0833 150 0.0833 180 0.0833 210 0.0833 240 0.0833 270 0.0833 "
    "300 0.0833 330 0.0833";

// The tables a read of the demo hands to the driver, and the options it sets.
struct DemoRead {
  DemoRead() {
    f.port.answerRepeatedly(MsgAnswer::Abort);  // any box means a failed read: end it
    try {
      CommExcel(f.cx);
    } catch (const AbortRequested&) {
      ADD_FAILURE() << "the read ended the program";
    }
    for (const Text& box : f.port.boxTexts()) ADD_FAILURE() << "message: " << FromCp1252(box);
    for (const Text& w : f.port.warnings) ADD_FAILURE() << "warning: " << FromCp1252(w);
  }
  const LinkTables& tables() const { return f.driver.last; }
  const RunOptions& options() const { return f.out.options; }

  LinkFixture f{QEL_DEMO_WORKBOOK};
};

TEST(DemoWorkbook, TheLinkReadsTheModelBlockAndTheOptionLine) {
  DemoRead demo;
  ASSERT_EQ(demo.f.driver.calls, 1);
  const LinkTables& t = demo.tables();
  EXPECT_EQ(demo.f.out.ModelName, FixedText("Demo spacecraft GEO telecom Rotation 0 360 30 Twall 300 Haccuracy 1", 96));
  EXPECT_EQ(t.OptionLineText, "Rotation 0 360 30 Twall 300 Haccuracy 1");
  ASSERT_EQ(t.ModelLineCount.toDouble(), kLines);
  for (Long r = 1; r <= kLines; ++r) {
    const ModelLine& line = kModel[r - 1];
    EXPECT_EQ(t.ModelTable(r, 1), line.material) << "line " << r;
    EXPECT_EQ(t.ModelTable(r, 2), line.spec) << "line " << r;
    EXPECT_EQ(t.ModelTable(r, 3), r == kWing ? kRotTable : "") << "line " << r;
    for (int c = 4; c <= 11; ++c) EXPECT_EQ(t.ModelTable(r, c), "") << "line " << r << ", column " << c;
  }

  const RunOptions& o = demo.options();
  EXPECT_EQ(o.AutoRotStart, 0);
  EXPECT_EQ(o.AutoRotEnd, 360);
  EXPECT_EQ(o.AutoRotStep, 30);
  EXPECT_EQ(o.Twall, 300);
  EXPECT_EQ(o.TableList(0), 0);
  EXPECT_EQ(o.NotHidden, 0);
  EXPECT_EQ(o.Spectrum, -1);
  EXPECT_EQ(o.Silent, 0);
  EXPECT_EQ(o.Physics.elemCharge, PhysicalConstants::Precise().elemCharge);
  EXPECT_EQ(o.Physics.avogadro, PhysicalConstants::Precise().avogadro);
}

// Every table the engine reads, found where the demo puts it.
TEST(DemoWorkbook, TheLinkReadsTheDatabaseBlock) {
  DemoRead demo;
  const LinkTables& t = demo.tables();
  EXPECT_EQ(demo.f.out.DatabaseName, FixedText("Demo database Xenon plume data", 96));
  const Long rows = static_cast<Long>(t.DbRowCount.toDouble());
  ASSERT_EQ(rows, 82);  // from "Table      1" to the last yield row
  struct TableRows {
    Long table, first, last;
    const char* title;
  };
  const TableRows kTables[] = {
      {1, 3, 3, "Table      1 Thruster models"},     {10, 7, 8, "Table     10 Thruster ion species"},
      {6, 12, 13, "Table      6 Ion species"},       {7, 17, 20, "Table      7 Materials"},
      {8, 24, 31, "Table      8 Force interaction"}, {9, 35, 82, "Table      9 Sputtering yields"},
  };
  for (const TableRows& k : kTables) {
    Long first = 0, last = 0, heading = 0;
    DataBaseTableRows(demo.f.port, t.DatabaseTable, rows, k.table, "", first, last, heading);
    EXPECT_EQ(t.DatabaseTable(first - 2, 1), k.title);
    EXPECT_EQ(first, k.first) << "Table " << k.table;
    EXPECT_EQ(last, k.last) << "Table " << k.table;
  }
  EXPECT_TRUE(demo.f.port.prompts.empty());
  // The thruster row reaches column 17, its plume model code.
  const char* const thruster[] = {"DemoHall", "Hall 1.5 kW", "5",  "300", "3", "5", "0", "90", "0",
                                  "0",        "0",           "90", "0",   "0", "0", "0", "0"};
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(t.DatabaseTable(3, c), thruster[c - 1]) << "column " << c;
  EXPECT_EQ(t.DatabaseTable(3, 18), "");
  // A yield row as the clipboard gives it: Xe++ on SiO2 at 1000 eV.
  const char* const yield[] = {"Xe++", "SiO2", "1000", "0.55", "1.2", "68", "0.05"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(t.DatabaseTable(82, c), yield[c - 1]) << "column " << c;
}

// The engine's phases that stand today, taken on the demo as the driver
// takes them (its error-free road: no box may be shown).
class DemoRun : public ::testing::Test {
 protected:
  DemoRun() {
    // The link's tables are the driver's own copies.
    modelTable = demo.tables().ModelTable;
    database = demo.tables().DatabaseTable;
    dbRows = static_cast<Long>(demo.tables().DbRowCount.toDouble());
    physics = demo.options().Physics;
    port.separators = {".", ""};
  }

  void Build() {
    run.SizeNames(kLines);
    ASSERT_TRUE(MeasureModelLines(env, modelTable, kLines, run, std::uint64_t{1} << 32));
    run.SizeForModel(kLines, run.model.maxNx, run.model.maxNy);
    geometry.autoRotationList(0) = 0;
    run.autoRotation.rotPrimIndex = 0;
    aSpaceApplicationGeometry(env, geometry, modelTable, run.model, nPrim, run.autoRotation);
  }

  // Potentials, rotation weights, thruster geometry, record and materials.
  void Prepare() {
    Build();
    ReadPotentialFunctionTables(env, modelTable, run.model, nPrim, geometry.potentialCoords);
    ReadRotPercentShiftTable(env, modelTable, run.model.rotTableCol, nPrim, rotTable,
                             run.autoRotation.rotPrimIndex != 0);
    run.SetRotationSteps(rotTable(1, 1).toDouble(), rotTable(2, 1).toDouble());
    run.SizeRotationTables(run.rotation.nRot);

    ThrusterSetup& thr = run.thruster;
    thr.thrPrim = kThruster;
    const Vec3 source = run.model.cellTable.centre(kThruster, 1, 1);
    thr.thrFrame = test::ThrusterFrame(source, run.model.cellTable.normal(kThruster, 1, 1));
    for (int k = 1; k <= 3; ++k) thr.posThr(k) = source(k);
    aSpaceApplicationAnglesThrusters(port, run.model, thr, Scope(), CompatRelease());

    run.SizeThrusterRecord();
    thr.dbLinesUsed(0) = 0;
    thr.thrModelName = Trim(modelTable(kThruster, 1));
    aSpaceApplicationthrusterData(env, database, dbRows, thr, physics);

    MaterialTables& m = run.materials;
    Long heading = 0;
    DataBaseTableRows(port, database, dbRows, 7, "", m.tbl7First, m.tbl7Last, heading);
    DataBaseTableRows(port, database, dbRows, 8, "", m.tbl8First, m.tbl8Last, heading);
    DataBaseTableRows(port, database, dbRows, 9, "", m.tbl9First, m.tbl9Last, heading);
    m.nMat = m.tbl7Last - m.tbl7First + 1;
    run.SizeMaterials(m.nMat);
    VbArray<Text, 1> listUsed(Bounds{0, m.nMat});
    m.nModelMat = ModelMaterialsList(modelTable, run.model.nPrimSurf, kThruster, 1, m.modelMatList, listUsed);
    run.EnlargeDbLinesUsed(m.nModelMat);
    aSpaceApplicationDataBaseMATERIALS(env, database, m, thr);
  }

  void PlumeAndShadows() {
    aSpaceApplicationThrusterPLUME(port, run.model, run.thruster, Scope(), run.plume, physics);
    aSpaceApplicationRayTrac(port, shadow, run.model, Scope(), run.plume, demo.options().NotHidden,
                             run.shadowProcessText);
  }

  void HeatFlux(double plot) {
    const RunOptions& o = demo.options();
    HeatFluxOptions options;
    options.twall = o.Twall;
    options.rotation = RotationOption{o.AutoRotStart, o.AutoRotEnd, o.AutoRotStep};
    options.indexPlotShown = plot;
    options.autoRotPrim = static_cast<double>(run.autoRotation.rotPrimIndex);
    options.notHidden = o.NotHidden;
    run.SizeVectorLines(options.autoRotPrim, o.AutoRotStart, o.AutoRotEnd, o.AutoRotStep);
    HeatFluxModel model{modelTable, run.model, nPrim, run.thruster, run.materials, physics, CompatRelease()};
    HeatFluxTurning turning{env, geometry, run.autoRotation, run.plume, shadow, run.rotation, rotTable};
    aSpaceApplicationEffectHEATFLUX(model, turning, options, run.heatFlux);
  }

  PassScope Scope() const { return PassScope::AllLines(nPrim, kThruster); }
  float F(Long p, Long i, Long j, int field) const { return run.model.cellTable(p, i, j, field); }
  void ExpectNoPrompt() const {
    for (const test::RecordedPrompt& p : port.prompts) ADD_FAILURE() << "prompt: " << FromCp1252(p.prompt);
    for (const Text& w : port.warnings) ADD_FAILURE() << "warning: " << FromCp1252(w);
  }

  DemoRead demo;
  test::ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  VbArray<Text, 2> modelTable;
  VbArray<Text, 2> database;
  Long dbRows = 0;
  PhysicalConstants physics;
  RunState run;
  GeometryState geometry;
  Long nPrim = kLines;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  ShadowMemory shadow;
};

TEST_F(DemoRun, TheGeometryBuildsEveryLine) {
  Build();
  ExpectNoPrompt();
  EXPECT_EQ(nPrim, kLines);
  EXPECT_EQ(run.model.nPrimSurf, kLines);
  struct Built {
    const char* name;
    double typeCode, nx, ny;
  };
  const Built kBuilt[] = {
      {"BusPlusX", 1, 6, 4}, {"BusMinusX", 1, 6, 4},   {"BusPlusY", 1, 4, 6},   {"BusMinusY", 1, 4, 6},
      {"BusPlusZ", 1, 4, 4}, {"BusMinusZ", 1, 4, 4},   {"WingPlusY", 1, 8, 16}, {"WingMinusY", 1, 8, 16},
      {"Antenna", 5, 12, 4}, {"Radiator", 15, 6, 8}, {"Hall", 0, 4, 2},
  };
  for (Long p = 1; p <= kLines; ++p) {
    const Built& b = kBuilt[p - 1];
    EXPECT_EQ(run.model.primNames(p), b.name);
    EXPECT_EQ(run.model.cellTable.header(p, headerfield::TypeCode), b.typeCode) << b.name;
    EXPECT_EQ(run.model.cellTable.header(p, headerfield::Nx), b.nx) << b.name;
    EXPECT_EQ(run.model.cellTable.header(p, headerfield::Ny), b.ny) << b.name;
  }
  // Only the +Y wing turns, about Y.
  EXPECT_EQ(geometry.autoRotationList(0), 1);
  EXPECT_EQ(geometry.autoRotationList(1), kWing);
  EXPECT_EQ(run.autoRotation.rotPrimIndex, kWing);
  EXPECT_EQ(run.autoRotation.rotAxisText, "Y");

  // The bus faces look outward from the box, each at its own distance from the centre.
  struct Face {
    Long p;
    Vec3 normal;
    double distance;
  };
  const Face kFaces[] = {{1, Vec3(1, 0, 0), 0.9},  {2, Vec3(-1, 0, 0), 0.9}, {3, Vec3(0, 1, 0), 0.9},
                         {4, Vec3(0, -1, 0), 0.9}, {5, Vec3(0, 0, 1), 1.2},  {6, Vec3(0, 0, -1), 1.2}};
  for (const Face& face : kFaces)
    for (Long i = 1; i <= run.model.cellTable.header(face.p, headerfield::Nx); ++i)
      for (Long j = 1; j <= run.model.cellTable.header(face.p, headerfield::Ny); ++j) {
        const Vec3 n = run.model.cellTable.normal(face.p, i, j);
        const Vec3 c = run.model.cellTable.centre(face.p, i, j);
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(n(k), face.normal(k), 1e-6) << run.model.primNames(face.p);
        EXPECT_NEAR(Dot(c, face.normal), face.distance, 1e-6) << run.model.primNames(face.p);
      }
  // The thruster sits under the aft face and fires down, canted 40 degrees towards +Y.
  const Vec3 exit = run.model.cellTable.centre(kThruster, 1, 1);
  const Vec3 axis = run.model.cellTable.normal(kThruster, 1, 1);
  const double cant = 140 * std::numbers::pi / 180;
  EXPECT_NEAR(exit(1), 0, 1e-7);
  EXPECT_NEAR(exit(2), 0.6, 1e-7);
  EXPECT_NEAR(exit(3), -1.3, 1e-7);
  EXPECT_NEAR(axis(1), 0, 1e-7);
  EXPECT_NEAR(axis(2), std::sin(cant), 1e-7);
  EXPECT_NEAR(axis(3), std::cos(cant), 1e-7);
}

TEST_F(DemoRun, RecordMaterialsAndRotationTableReadAsIntended) {
  Prepare();
  ExpectNoPrompt();

  // No line asks for surface potentials.
  for (Long p = 1; p <= kLines; ++p) EXPECT_EQ(run.model.cellTable.header(p, headerfield::PotentialSet), 0) << p;

  // Twelve equal steps of 30 degrees, the weights made exactly equal.
  EXPECT_EQ(rotTable(-1, 1).toDouble(), 0);
  ASSERT_EQ(rotTable(-1, 2).toDouble(), 12);
  EXPECT_NEAR(rotTable(0, 2).toDouble(), 12 * 0.0833, 1e-12);
  for (Long k = 1; k <= 12; ++k) {
    EXPECT_EQ(rotTable(k, 1).toDouble(), 30.0 * (k - 1));
    EXPECT_EQ(rotTable(k, 2).toDouble(), 1.0 / 12);
  }
  EXPECT_EQ(run.rotation.nRot, 12);

  // The Hall thruster: 2.5 A of ions at 300 eV on a cos^5 law within 90
  // degrees, nine Xe+ to one Xe++ by density, hence the current shares.
  const ThrusterRecord td = run.thruster.record();
  EXPECT_EQ(td.species1Name(), "Xe+");
  EXPECT_EQ(td.species2Name(), "Xe++");
  EXPECT_EQ(td.at(thrslot::SpeciesCount), 2);
  EXPECT_EQ(td.charge1(), 1);
  EXPECT_EQ(td.charge2(), 2);
  EXPECT_EQ(td.molarMass1(), 131.29);
  const double doubly = 0.1 * std::pow(2.0, 1.5);
  EXPECT_NEAR(td.share1(), 0.9 / (0.9 + doubly), 1e-12);
  EXPECT_NEAR(td.share2(), doubly / (0.9 + doubly), 1e-12);
  const double coefficients[] = {5, 300, 3, 5, 0, 90, 0, 0, 0, 90, 0, 0, 0, 0, 0};
  for (Long k = 10; k <= 24; ++k) EXPECT_EQ(td.coefficient(k), coefficients[k - 10]) << "TD(" << k << ")";

  // The record's rows: Tables 1, 10 and 6, each with its title and heading.
  const VbArray<Variant, 1>& usedRows = run.thruster.dbLinesUsed;
  const double recordRows[] = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13};
  for (Long k = 1; k <= 11; ++k) EXPECT_EQ(usedRows(k).toDouble(), recordRows[k - 1]) << k;

  // The model's materials in order of first use, the thruster's line left out.
  const MaterialTables& m = run.materials;
  ASSERT_EQ(m.nModelMat, 4);
  const char* const used[] = {"Kapton", "SiO2", "Al", "Ag"};
  for (Long k = 1; k <= 4; ++k) EXPECT_EQ(m.modelMatList(k), used[k - 1]);

  // Each material's Table 7 values, its force coefficients and its six
  // yield rows for both ions; the 300 eV row checked here.
  struct MaterialCase {
    const char* name;
    double density, molarMass, sigmaN, sigmaT, alphaE;
    double yieldAt300[5];
  };
  const MaterialCase kMaterials[] = {
      {"Al", 2700, 26.98, 0.85, 0.9, 0.8, {300, 0.42, 0.95, 65, 0.018}},
      {"Ag", 10490, 107.87, 0.8, 0.85, 0.75, {300, 1.5, 2.8, 63, 0.018}},
      {"Kapton", 1420, 382.3, 0.9, 0.95, 0.85, {300, 0.02, 0.052, 65, 0.035}},
      {"SiO2", 2200, 60.08, 0.9, 0.9, 0.85, {300, 0.17, 0.41, 65, 0.035}},
  };
  ASSERT_EQ(m.nMat, 4);
  for (Long k = 1; k <= 4; ++k) {
    const MaterialCase& c = kMaterials[k - 1];
    EXPECT_EQ(m.matName(k), c.name);
    auto prop = [&](int slot) { return m.matProp(k, slot).toDouble(); };
    EXPECT_EQ(prop(2), c.density) << c.name;
    EXPECT_EQ(prop(3), c.molarMass) << c.name;
    for (int o : {0, 40}) {
      EXPECT_EQ(prop(o + 4), c.sigmaN) << c.name;
      EXPECT_EQ(prop(o + 5), c.sigmaT) << c.name;
      EXPECT_EQ(prop(o + 6), c.alphaE) << c.name;
      EXPECT_EQ(prop(o + 7), 1) << c.name;
      EXPECT_EQ(prop(o + 8), 6) << c.name;
      for (int v = 0; v < 5; ++v)
        EXPECT_EQ(prop(o + 9 + 5 * 3 + v), c.yieldAt300[v]) << c.name << " slot " << o + 24 + v;
    }
  }
}

// The yields the sputtering will ask for: each model material at the ions'
// nominal impact energies (300 eV for Xe+, 600 eV for Xe++) lies inside its
// table, so no extrapolation is announced.
TEST_F(DemoRun, YieldsAtTheNominalEnergiesStayInsideTheTables) {
  Prepare();
  const MaterialTables& m = run.materials;
  DatabaseState state;
  for (Long k = 1; k <= m.nMat; ++k) {
    VbArray<Variant, 1> rows(Bounds{1, 2});
    VbArray<Variant, 3> table(Bounds{1, 2}, Bounds{0, 6}, Bounds{1, 5});
    for (int g = 1; g <= 2; ++g) {
      rows(g) = m.matProp(k, 8 + 40 * (g - 1));
      for (Long r = 1; r <= 6; ++r)
        for (int c = 1; c <= 5; ++c) table(g, r, c) = m.matProp(k, 8 + 40 * (g - 1) + 5 * (r - 1) + c);
    }
    VbArray<Variant, 2> atEnergy(Bounds{1, 2}, Bounds{1, 8});
    SputtYieldVsEnergy(env, state, 300, rows, table, atEnergy);
    EXPECT_EQ(atEnergy(1, 1).toDouble(), m.matProp(k, 9 + 15 + 1).toDouble()) << m.matName(k);
    SputtYieldVsEnergy(env, state, 600, rows, table, atEnergy);
    // Between the 500 and 1000 eV rows, growing with the energy.
    EXPECT_GT(atEnergy(2, 1).toDouble(), m.matProp(k, 40 + 9 + 20 + 1).toDouble()) << m.matName(k);
    EXPECT_LT(atEnergy(2, 1).toDouble(), m.matProp(k, 40 + 9 + 25 + 1).toDouble()) << m.matName(k);
    EXPECT_GT(SputtYield_at_ion(env, 45, 2, atEnergy, 0), atEnergy(2, 1).toDouble()) << m.matName(k);
  }
  EXPECT_FALSE(state.yieldExtrapolationWarned);
  ExpectNoPrompt();
}

// The plume on the +Y wing's outer corner cell (4, 16), worked out by hand
// from the model lines and the thruster row: the cell centre lies at
// (0.125, 5.94375, 0), the thruster's exit at (0, 0.6, -1.3) with the axis
// (0, sin 140, cos 140); N = 3 cos^5(theta) / pi, J = N I / r^2 with
// I = 5 / 2 A, and the density of each ion its share of the current over
// its charge and speed at 300 eV.
TEST_F(DemoRun, PlumeCurrentOnTheWingTipAsWorkedByHand) {
  Prepare();
  PlumeAndShadows();
  ExpectNoPrompt();
  EXPECT_EQ(run.plume.plumeMaxAngle, 90);

  const double pi = std::numbers::pi;
  const Vec3 d(0.125 - 0, 5.94375 - 0.6, 0 - -1.3);
  const double r2 = Dot(d, d);
  const double cosTheta = Dot(d, Vec3(0, std::sin(140 * pi / 180), std::cos(140 * pi / 180))) / std::sqrt(r2);
  const double N = 3 * std::pow(cosTheta, 5) / pi;
  const double I = 2.5;
  const double J = N * I / r2;
  const double e = PhysicalConstants::Precise().elemCharge;
  const double mass = 131.29 / 1000 / PhysicalConstants::Precise().avogadro;
  const double doubly = 0.1 * std::pow(2.0, 1.5);
  const double share1 = 0.9 / (0.9 + doubly), share2 = doubly / (0.9 + doubly);
  const double n1 = J / e / std::sqrt(2 * e * 300 / mass) * share1;
  const double n2 = J / (2 * e) / std::sqrt(2 * 2 * e * 300 / mass) * share2;

  const Long i = 4, j = 16;
  EXPECT_NEAR(F(kWing, i, j, cellfield::Distance), std::sqrt(r2), 1e-6 * std::sqrt(r2));
  EXPECT_NEAR(F(kWing, i, j, cellfield::AxisAngle), std::acos(cosTheta) * 180 / pi, 1e-4);
  EXPECT_NEAR(F(kWing, i, j, cellfield::Current), J, 1e-5 * J);
  EXPECT_NEAR(J, 1.352e-3, 1e-6);  // about 1.35 mA/m2
  EXPECT_NEAR(F(kWing, i, j, cellfield::Density1), n1, 1e-5 * n1);
  EXPECT_NEAR(F(kWing, i, j, cellfield::Density), n1 + n2, 1e-5 * (n1 + n2));
  EXPECT_EQ(F(kWing, i, j, cellfield::Energy), 300);
  EXPECT_EQ(F(kWing, i, j, cellfield::Hidden), 0);  // nothing stands between
}

// What the thruster sees: the -Y wing and the antenna lie behind its exit
// plane; the radiator's outer sheet hides behind its inner one; the heat
// flux warms the cells the plume reaches and no other.
TEST_F(DemoRun, ShadowsAndHeatFlux) {
  Prepare();
  PlumeAndShadows();
  EXPECT_EQ(run.shadowProcessText, " Process: With shadow");
  for (Long p : {kWingMinusY, kAntenna})
    for (Long i = 1; i <= run.model.cellTable.header(p, headerfield::Nx); ++i)
      for (Long j = 1; j <= run.model.cellTable.header(p, headerfield::Ny); ++j)
        EXPECT_EQ(F(p, i, j, cellfield::Hidden), 0.5f) << run.model.primNames(p) << " " << i << "," << j;
  // The radiator reaches beyond the cone's 90 degrees. Rows 1 to 4 are its
  // outer sheet, hidden by patch 2, the inner sheet (rows 5 to 8).
  int outside = 0;
  for (Long i = 1; i <= 6; ++i)
    for (Long j = 1; j <= 8; ++j) {
      const float hidden = F(kRadiator, i, j, cellfield::Hidden);
      if (F(kRadiator, i, j, cellfield::AxisAngle) > 90) {
        ++outside;
        EXPECT_EQ(hidden, 0.5f) << i << "," << j;
      } else if (j > 4) {
        EXPECT_EQ(hidden, 0) << i << "," << j;
      } else {
        EXPECT_EQ(hidden, 10.002f) << i << "," << j;
      }
    }
  EXPECT_EQ(outside, 6);

  HeatFlux(19);
  ExpectNoPrompt();
  for (Long p = 1; p < kThruster; ++p)
    for (Long i = 1; i <= run.model.cellTable.header(p, headerfield::Nx); ++i)
      for (Long j = 1; j <= run.model.cellTable.header(p, headerfield::Ny); ++j) {
        const float flux = F(p, i, j, cellfield::HeatFlux);
        // A sheet of the radiator takes the plume on its outer face only.
        const bool backOfSheet = p == kRadiator && F(p, i, j, cellfield::Incidence) > 90;
        const bool reached = F(p, i, j, cellfield::Hidden) == 0 && F(p, i, j, cellfield::Current) > 0 && !backOfSheet;
        if (reached)
          EXPECT_GT(flux, 0) << run.model.primNames(p) << " " << i << "," << j;
        else
          EXPECT_EQ(flux, 0) << run.model.primNames(p) << " " << i << "," << j;
      }
  EXPECT_GT(run.heatFlux.primMaxTable(kRadiator, cellfield::HeatFlowMaxCorner), 0);
  EXPECT_EQ(run.heatFlux.primMaxTable(kAntenna, cellfield::HeatFlowMaxCorner), 0);
}

// A heat-flux plot turns the +Y wing through the "Rotation" option's steps,
// the angles of its Rot% table, without a message.
TEST_F(DemoRun, TheWingTurnsThroughTheRotationSteps) {
  Prepare();
  PlumeAndShadows();
  HeatFlux(cellfield::HeatFlux);
  ExpectNoPrompt();
  ASSERT_EQ(run.heatFlux.autoRotSums(0, 0), 12);
  for (Long k = 1; k <= 12; ++k) EXPECT_EQ(run.heatFlux.autoRotSums(k, 0), 30.0f * (k - 1)) << k;
}

}  // namespace
}  // namespace qel
