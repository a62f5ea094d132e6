#pragma once
// The one map of the cell tables' fields. A cell (p, i, j, f) of the cell
// table holds field f of cell (i, j) of primitive p; the fields are numbered
// like the result quantities, whose names and units follow the fields. Cell
// (p, 0, 0, f) is the primitive's header, with its own fields below. Read and
// write fields by these names, never by number.

namespace qel {

namespace cellfield {
// Geometry.
constexpr int CentreX = 1, CentreY = 2, CentreZ = 3;
constexpr int Area = 4;
constexpr int NormalX = 5, NormalY = 6, NormalZ = 7;

// Thruster-to-cell geometry. The geometry writes 10000 into Distance until
// the thruster geometry replaces it.
constexpr int Distance = 8;       // from the thruster's source point (m)
constexpr int Incidence = 9;      // normal against the direction to the thruster
constexpr int AxisAngle = 10;     // from the thruster axis
constexpr int Declination = 11;   // the same angle by the plain arc cosine
constexpr int Azimuth = 12;       // around the axis, 0 to 360
constexpr int SolidAngle = 35;    // seen from the source point
constexpr int IncidenceOld = 60;  // normal against the direction from the thruster

// Plume.
constexpr int Density = 13;      // total ion density
constexpr int NormCurrent = 14;
constexpr int Current = 15;      // current density at the cell (A/m2)
constexpr int Energy = 16;
constexpr int Velocity = 17;     // velocity of species 1
constexpr int Density1 = 33;     // species 1
constexpr int Density2 = 34;     // species 2
constexpr int RelCurrent = 61;   // current fraction of species 1, tabulated model
constexpr int Potential = 63;    // surface potential

// Shadowing.
constexpr int Zbuffer = 18;  // distance from the source to the first obstacle (m)
constexpr int Hidden = 20;   // 0 lit, 0.5 outside the plume cone, q + s/1000 hidden by patch s of q

// Sputtering.
constexpr int Sputtering = 19;
constexpr int IncidenceUsed = 31;
constexpr int SputYield = 59;
constexpr int BetaEmission = 62;

constexpr int NotUsed = 21;

// Heat flux, forces and moments. A force or moment is three fields in a row,
// X, Y, Z from the first one named here.
constexpr int HeatFlux = 22;
constexpr int Force = 23;
constexpr int Moment = 26;               // about the cell
constexpr int MomentAtRef = 36;          // about the reference point
constexpr int ForceWC1 = 39;             // first worst case
constexpr int MomentWC1 = 42;
constexpr int MomentAtRefWC1 = 45;
constexpr int ForceWC2 = 48;             // second worst case
constexpr int MomentWC2 = 51;
constexpr int MomentAtRefWC2 = 54;
constexpr int HeatFlowMaxCorner = 57;
constexpr int ForceMin = 64;             // envelopes over the rotation
constexpr int ForceMax = 67;
constexpr int MomentAtRefMin = 70;
constexpr int MomentAtRefMax = 73;
constexpr int MomentAtRefNeg = 76;
constexpr int MomentAtRefPos = 79;

// Cell indices as numbers, for the result files.
constexpr int Column = 29;
constexpr int Row = 30;

// Redeposition of up to five materials, one field each from the first.
constexpr int Redeposition = 90;
constexpr int Cleaning = 95;
constexpr int NetRedeposition = 100;

constexpr int Last = 120;
}  // namespace cellfield

// The name and unit the result files and the plot chooser give each fixed
// field (in UTF-8; the redeposition fields are named with their materials).
struct FieldName {
  int field;
  const char* name;
};
inline constexpr FieldName kFieldNames[] = {
    {cellfield::CentreX, "X (m)"},
    {cellfield::CentreY, "Y (m)"},
    {cellfield::CentreZ, "Z (m)"},
    {cellfield::Area, "Area (m²)"},
    {cellfield::NormalX, "Nx (m)"},
    {cellfield::NormalY, "Ny (m)"},
    {cellfield::NormalZ, "Nz (m)"},
    {cellfield::Distance, "DistanceThrToElem (m)"},
    {cellfield::Incidence, "IncidenceOnElem (deg)"},
    {cellfield::AxisAngle, "IndicatrixFromThr (deg)"},
    {cellfield::Declination, "DeclinationElem (deg)"},
    {cellfield::Azimuth, "AzimuthElem (deg)"},
    {cellfield::Density, "Density (m-3)"},
    {cellfield::NormCurrent, "NormalizedIonCurrentDensity (A.m-²/A)"},
    {cellfield::Current, "JcurrentDensity(R) ( A/m² )"},
    {cellfield::Energy, "EnergyIon+ (eV)"},
    {cellfield::Velocity, "Velocity1 (m/s)"},
    {cellfield::Zbuffer, "Zbuffer (m)"},
    {cellfield::Sputtering, "Sputtering (m/s)"},
    {cellfield::Hidden, "Hidden ()"},
    {cellfield::NotUsed, "notUsed ()"},
    {cellfield::HeatFlux, "Heatflux (W/m2)"},
    {cellfield::Force, "Fx (N)"},
    {cellfield::Force + 1, "Fy (N)"},
    {cellfield::Force + 2, "Fz (N)"},
    {cellfield::Moment, "Mx (N.m)"},
    {cellfield::Moment + 1, "My (N.m)"},
    {cellfield::Moment + 2, "Mz (N.m)"},
    {cellfield::Column, "MAJORIndex"},
    {cellfield::Row, "MinorIndex"},
    {cellfield::IncidenceUsed, "Incidence used"},
    {cellfield::Density1, "Density1 (m-3)"},
    {cellfield::Density2, "Density2 (m-3)"},
    {cellfield::SolidAngle, "SolidAngle (sr)"},
    {cellfield::MomentAtRef, "MxT_translated (N.m)"},
    {cellfield::MomentAtRef + 1, "MyT_translated (N.m)"},
    {cellfield::MomentAtRef + 2, "MzT_translated (N.m)"},
    {cellfield::ForceWC1, "Fx_WC1 (N)"},
    {cellfield::ForceWC1 + 1, "Fy_WC1 (N)"},
    {cellfield::ForceWC1 + 2, "Fz_WC1 (N)"},
    {cellfield::MomentWC1, "Mx_WC1 (N.m)"},
    {cellfield::MomentWC1 + 1, "My_WC1 (N.m)"},
    {cellfield::MomentWC1 + 2, "Mz_WC1 (N.m)"},
    {cellfield::MomentAtRefWC1, "MxT_WC1 (N.m)"},
    {cellfield::MomentAtRefWC1 + 1, "MyT_WC1 (N.m)"},
    {cellfield::MomentAtRefWC1 + 2, "MzT_WC1 (N.m)"},
    {cellfield::ForceWC2, "Fx_WC2 (N)"},
    {cellfield::ForceWC2 + 1, "Fy_WC2 (N)"},
    {cellfield::ForceWC2 + 2, "Fz_WC2 (N)"},
    {cellfield::MomentWC2, "Mx_WC2 (N.m)"},
    {cellfield::MomentWC2 + 1, "My_WC2 (N.m)"},
    {cellfield::MomentWC2 + 2, "Mz_WC2 (N.m)"},
    {cellfield::MomentAtRefWC2, "MxT_WC2 (N.m)"},
    {cellfield::MomentAtRefWC2 + 1, "MyT_WC2 (N.m)"},
    {cellfield::MomentAtRefWC2 + 2, "MzT_WC2 (N.m)"},
    {cellfield::HeatFlowMaxCorner, "HeatFlowMaxCellCorner(W/m²)"},
    {cellfield::SputYield, "SputYield (at/ion)"},
    {cellfield::IncidenceOld, "IncidenceOnElemOld (deg)"},
    {cellfield::RelCurrent, "RelCurrent (-)"},
    {cellfield::BetaEmission, "BettaEmission(-)"},
    {cellfield::Potential, "Potential(V)"},
    {cellfield::ForceMin, "Fx_min (N)"},
    {cellfield::ForceMin + 1, "Fy_min (N)"},
    {cellfield::ForceMin + 2, "Fz_min (N)"},
    {cellfield::ForceMax, "Fx_max (N)"},
    {cellfield::ForceMax + 1, "Fy_max (N)"},
    {cellfield::ForceMax + 2, "Fz_max (N)"},
    {cellfield::MomentAtRefMin, "MxTmin (N.m)"},
    {cellfield::MomentAtRefMin + 1, "MyTmin (N.m)"},
    {cellfield::MomentAtRefMin + 2, "MzTmin (N.m)"},
    {cellfield::MomentAtRefMax, "MxTmax (N.m)"},
    {cellfield::MomentAtRefMax + 1, "MyTmax (N.m)"},
    {cellfield::MomentAtRefMax + 2, "MzTmax (N.m)"},
    {cellfield::MomentAtRefNeg, "MxTneg (N.m)"},
    {cellfield::MomentAtRefNeg + 1, "MyTneg (N.m)"},
    {cellfield::MomentAtRefNeg + 2, "MzTneg (N.m)"},
    {cellfield::MomentAtRefPos, "MxTpos (N.m)"},
    {cellfield::MomentAtRefPos + 1, "MyTpos (N.m)"},
    {cellfield::MomentAtRefPos + 2, "MzTpos (N.m)"},
};

// Fields of the primitive header, cell (p, 0, 0, f).
namespace headerfield {
constexpr int Nx = 1, Ny = 2;  // cell counts on X and Y, as written in the line
constexpr int TypeValue = 3;   // Percent, volume layers, or 0
constexpr int Step1 = 4, Step2 = 5;
constexpr int First1 = 6, First2 = 7;
constexpr int Unit1 = 8, Unit2 = 9;  // 1 metres, 2 degrees, 3 ray length, 4 projected ray length
constexpr int TypeCode = 10;
constexpr int Radius = 23;
constexpr int PotentialSet = 63;  // 1 once the surface-potential table gave the primitive its potentials
}  // namespace headerfield

// Fields of the corner table (same shape as the cell table) and of the
// outline (PrimOutline (p, point, f), count at (p, 0, 0)).
namespace cornerfield {
// Corner c (1..4) of a cell, or outline point c of a patch, lives in fields
// 3c-2, 3c-1, 3c (axis 0 x, 1 y, 2 z).
constexpr int Coordinate(int corner, int axis) { return 3 * corner - 2 + axis; }
// Angle from the thruster axis of corner c in AxisAngle + c, its azimuth in
// Azimuth + c (c = 1..4).
constexpr int AxisAngle = 12;
constexpr int Azimuth = 16;
// The outline's patch count, at PrimOutline (p, 0, OutlineCount).
constexpr int OutlineCount = 0;
}  // namespace cornerfield

// Fields of the geometry's surface-potential coordinates, (p, i, j, f) for
// the cells of two-sided rectangles.
namespace potentialfield {
constexpr int LocalX = 1, LocalY = 2;  // the cell centre in the rectangle's own axes
}  // namespace potentialfield

// The step memory of the turning primitive, RotCellResults(s, i, j, f).
namespace stepfield {
// (s, i, j, Value): the cell's value of the plot at step s, step 0 the mean
// over the turn; (s, 0, 0, Value): the step's angle.
constexpr int Value = 0;
// (s, i, j, CentreX..Z): the cell's centre at step s.
constexpr int CentreX = 1, CentreY = 2, CentreZ = 3;
// (0, 0, 0, f): the cells kept on X and on Y, and the steps recorded.
constexpr int CellsX = 1, CellsY = 2, Steps = 3;
// The centres of the automatically rotating primitives, RotCellVec(s, i, j,
// f, n) for the n-th listed one, use the same fields: (0, 0, 0, CellsX and
// CellsY, n) its cells kept, (s, i, j, CentreX..Z, n) a cell's centre.
}  // namespace stepfield

// The statistics of quantity q over primitive p, kept in the cells
// (p, 0, row, q) below its header.
namespace statrow {
constexpr int Minimum = 1, Maximum = 2;
constexpr int Sum = 3;       // of the values
constexpr int Weighted = 4;  // of the values times the cell areas
// A two-sheet rectangle's sheets (1 and 2): their minimum and maximum.
constexpr int SheetMinimum(int sheet) { return 3 + 2 * sheet; }
constexpr int SheetMaximum(int sheet) { return 4 + 2 * sheet; }
}  // namespace statrow

// Shorter spelling of the corner coordinates, used throughout the geometry.
constexpr int CornerField(int corner, int axis /*0 x, 1 y, 2 z*/) { return cornerfield::Coordinate(corner, axis); }

}  // namespace qel
