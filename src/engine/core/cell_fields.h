#pragma once
// The one map of the cell tables' fields. A cell (p, i, j, f) of the cell
// table holds field f of cell (i, j) of primitive p; the fields are numbered
// like the result quantities, and the name the result files give each one is
// written beside it. Cell (p, 0, 0, f) is the primitive's header, with its
// own fields below. Read and write fields by these names, never by number.

namespace qel {

namespace cellfield {
// Geometry.
constexpr int CentreX = 1, CentreY = 2, CentreZ = 3;  // "X (m)", "Y (m)", "Z (m)"
constexpr int Area = 4;                               // "Area (m²)"
constexpr int NormalX = 5, NormalY = 6, NormalZ = 7;  // "Nx (m)", "Ny (m)", "Nz (m)"

// Thruster-to-cell geometry. The geometry writes 10000 into Distance until
// the thruster geometry replaces it.
constexpr int Distance = 8;       // "DistanceThrToElem (m)": from the thruster's source point
constexpr int Incidence = 9;      // "IncidenceOnElem (deg)": normal against the direction to the thruster
constexpr int AxisAngle = 10;     // "IndicatrixFromThr (deg)": from the thruster axis
constexpr int Declination = 11;   // "DeclinationElem (deg)": the same angle by the plain arc cosine
constexpr int Azimuth = 12;       // "AzimuthElem (deg)": around the axis, 0 to 360
constexpr int SolidAngle = 35;    // "SolidAngle (sr)": seen from the source point
constexpr int IncidenceOld = 60;  // "IncidenceOnElemOld (deg)": normal against the direction from the thruster

// Plume.
constexpr int Density = 13;      // "Density (m-3)": total ion density
constexpr int NormCurrent = 14;  // "NormalizedIonCurrentDensity (A.m-²/A)"
constexpr int Current = 15;      // "JcurrentDensity(R) ( A/m² )": current density at the cell
constexpr int Energy = 16;       // "EnergyIon+ (eV)"
constexpr int Velocity = 17;     // "Velocity1 (m/s)": velocity of species 1
constexpr int Density1 = 33;     // "Density1 (m-3)": species 1
constexpr int Density2 = 34;     // "Density2 (m-3)": species 2
constexpr int RelCurrent = 61;   // "RelCurrent (-)": current fraction of species 1, tabulated model
constexpr int Potential = 63;    // "Potential(V)": surface potential

// Shadowing.
constexpr int Zbuffer = 18;  // "Zbuffer (m)": distance from the source to the first obstacle
constexpr int Hidden = 20;   // "Hidden ()": 0 lit, 0.5 outside the plume cone, q + s/1000 hidden by patch s of q

// Sputtering.
constexpr int Sputtering = 19;     // "Sputtering (m/s)"
constexpr int IncidenceUsed = 31;  // "Incidence used"
constexpr int SputYield = 59;      // "SputYield (at/ion)"
constexpr int BetaEmission = 62;   // "BettaEmission(-)"

constexpr int NotUsed = 21;  // "notUsed ()"

// Heat flux, forces and moments. A force or moment is three fields in a row,
// X, Y, Z from the first one named here.
constexpr int HeatFlux = 22;             // "Heatflux (W/m2)"
constexpr int Force = 23;                // "Fx (N)", "Fy (N)", "Fz (N)"
constexpr int Moment = 26;               // "Mx (N.m)" ...: about the cell
constexpr int MomentAtRef = 36;          // "MxT_translated (N.m)" ...: about the reference point
constexpr int ForceWC1 = 39;             // "Fx_WC1 (N)" ...: first worst case
constexpr int MomentWC1 = 42;            // "Mx_WC1 (N.m)" ...
constexpr int MomentAtRefWC1 = 45;       // "MxT_WC1 (N.m)" ...
constexpr int ForceWC2 = 48;             // "Fx_WC2 (N)" ...: second worst case
constexpr int MomentWC2 = 51;            // "Mx_WC2 (N.m)" ...
constexpr int MomentAtRefWC2 = 54;       // "MxT_WC2 (N.m)" ...
constexpr int HeatFlowMaxCorner = 57;    // "HeatFlowMaxCellCorner(W/m²)"
constexpr int ForceMin = 64;             // "Fx_min (N)" ...: envelopes over the rotation
constexpr int ForceMax = 67;             // "Fx_max (N)" ...
constexpr int MomentAtRefMin = 70;       // "MxTmin (N.m)" ...
constexpr int MomentAtRefMax = 73;       // "MxTmax (N.m)" ...
constexpr int MomentAtRefNeg = 76;       // "MxTneg (N.m)" ...
constexpr int MomentAtRefPos = 79;       // "MxTpos (N.m)" ...

// Cell indices as numbers, for the result files.
constexpr int Column = 29;  // "MAJORIndex"
constexpr int Row = 30;     // "MinorIndex"

// Redeposition of up to five materials, one field each from the first.
constexpr int Redeposition = 90;     // "Redeposition (m/s)" (with the material's name once known)
constexpr int Cleaning = 95;         // "SputteringCleaning (m/s)"
constexpr int NetRedeposition = 100;  // net redeposition

constexpr int Last = 120;
}  // namespace cellfield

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
}  // namespace cornerfield

// Shorter spelling of the corner coordinates, used throughout the geometry.
constexpr int CornerField(int corner, int axis /*0 x, 1 y, 2 z*/) { return cornerfield::Coordinate(corner, axis); }

}  // namespace qel
