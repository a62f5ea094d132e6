#pragma once
// The cell-table fields the thruster geometry and the plume model write and
// read, numbered like the result quantities.

namespace qel::plumefield {

// Thruster-to-cell geometry.
constexpr int Distance = 8;       // from the thruster's source point (m)
constexpr int Incidence = 9;      // normal against the direction to the thruster (deg)
constexpr int AxisAngle = 10;     // from the thruster axis (deg)
constexpr int Declination = 11;   // the same angle by the plain arc cosine (deg)
constexpr int Azimuth = 12;       // around the axis, 0 to 360 (deg)
constexpr int SolidAngle = 35;    // seen from the source point (sr)
constexpr int IncidenceOld = 60;  // normal against the direction from the thruster (deg)

// Corner-table fields: angle from the axis of corner c in CornerAxisAngle + c,
// its azimuth in CornerAzimuth + c (c = 1..4); the outline's patches alike.
constexpr int CornerAxisAngle = 12;
constexpr int CornerAzimuth = 16;

// Plume.
constexpr int Density = 13;      // total ion density (m-3)
constexpr int NormCurrent = 14;  // normalised ion current density ((A/m2)/A)
constexpr int Current = 15;      // current density at the cell (A/m2)
constexpr int Energy = 16;       // ion energy (eV)
constexpr int Velocity = 17;     // velocity of species 1 (m/s)
constexpr int Density1 = 33;     // species 1 (m-3)
constexpr int Density2 = 34;     // species 2 (m-3)
constexpr int RelCurrent = 61;   // current fraction of species 1, tabulated model
constexpr int Potential = 63;    // surface potential (V); header field 63 is the primitive's flag

}  // namespace qel::plumefield
