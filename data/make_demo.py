#!/usr/bin/python3
"""Writes the demo workbooks demo.xlsx and demo-full.xlsx.

    python3 make_demo.py           writes both beside this script
    python3 make_demo.py DIR       writes both into DIR
    python3 make_demo.py --check   exits 1 when a workbook beside this
                                   script differs from what it would write

demo.xlsx, sheet "Spacecraft": a geostationary telecom spacecraft carrying
one Hall thruster for station keeping. The model block hangs under the
keyword cell B3 (option line in C3): a 1.8 x 1.8 x 2.4 m box bus of six
faces, two solar wings along +Y and -Y (the +Y one turns about Y, with its
Rot% table), a dish antenna on the earth face (+X), a two-sided deployable
radiator below the +X face, and the thruster on a bracket under the aft
face (-Z), canted 40 degrees towards +Y. The database block starts at N3:
the thruster model (Table 1, its ion species in Table 10), Xe+ and Xe++
(Table 6), four materials (Table 7) with their force coefficients (Table 8)
and sputtering-yield rows from 50 to 1000 eV for both ions (Table 9).

demo-full.xlsx, sheet "Spacecraft": the same spacecraft with a thruster
whose plume is measured (Table 1 model code 1000: current density, ion
energy and Xe+ fraction tabulated against the angle from its axis), the +Y
wing at surface potentials from +10 V at its root to +100 V at its tip, an
omni antenna mast (a cylinder) beside the thruster, and, as the last line, a
column of plume along the thruster's axis divided into three volume layers,
whose densities give the radio-signal report. Two cases on the sheet: one
computation under B3, and under B21 the same model with the option
Spectrum, the erosion per angular bin of the plume table. The active cell
saved in the file (B3) picks the case; select B21 and save to run the
spectrum.

Needs Debian's python3-openpyxl. The archives are written again with fixed
entry times, so the files change only when this script does.
"""
import datetime
import io
import os
import sys
import zipfile

import openpyxl

SHEET = "Spacecraft"
ACTIVE = "B3"

# Model lines: material cell, specification, and the cell after it.
# The bus faces are rects turned outward; the wing marked "A R Y" turns about
# Y through the rotation steps, at the angles and time fractions of its Rot%
# cell (30-degree steps of a sun-tracking turn); the radiator's first sheet
# (mirrors, SiO2) faces out and its second (silvered, Ag) faces the bus; the
# thruster's material cell names its model in Table 1.
ROT_TABLE = "Rot% " + " ".join("%d 0.0833" % a for a in range(0, 360, 30))
MODEL = [
    ("Kapton", "BusPlusX rect 2.4 1.8 cells 6 4 R Y 90 T 0.9 0 0"),
    ("Kapton", "BusMinusX rect 2.4 1.8 cells 6 4 R Y -90 T -0.9 0 0"),
    ("SiO2", "BusPlusY rect 1.8 2.4 cells 4 6 R X -90 T 0 0.9 0"),
    ("SiO2", "BusMinusY rect 1.8 2.4 cells 4 6 R X 90 T 0 -0.9 0"),
    ("Kapton", "BusPlusZ rect 1.8 1.8 cells 4 4 T 0 0 1.2"),
    ("Kapton", "BusMinusZ rect 1.8 1.8 cells 4 4 R X 180 T 0 0 -1.2"),
    ("SiO2", "WingPlusY rect 2 5 cells 8 16 A R Y T 0 3.6 0", ROT_TABLE),
    ("SiO2", "WingMinusY rect 2 5 cells 8 16 T 0 -3.6 0"),
    ("Al", "Antenna par 0.6 0.15 1 cells 12 4 R Y 90 T 1 0 0.4"),
    ("SiO2|Ag", "Radiator rect2sides -0.6 0.6 -0.45 0.45 1.1 1.1 -0.03 cells 6 8 R Y 90 T 1.05 0.6 -1.8"),
    ("DemoHall", "Hall thr 0.05 0.2 cells 4 2 R X -140 T 0 0.6 -1.3"),
]

# Database tables, each a title row, a heading row and its data rows.
THRUSTER = "DemoHall"
TABLE1 = ("Table      1 Thruster models",
          ["Model", "Kind", "Discharge current (A)", "Ion energy (eV)", "c12", "c13", "c14", "Half-angle (deg)",
           "c16", "c17", "c18", "c19", "c20", "c21", "c22", "c23", "Plume model"],
          # Cosine law cos^5 within 90 degrees, normalised over the half-space
          # ((5 + 1) / 2 = 3), at the nominal ion energy everywhere (model 0).
          [[THRUSTER, "Hall 1.5 kW", 5, 300, 3, 5, 0, 90, 0, 0, 0, 90, 0, 0, 0, 0, 0]])
TABLE10 = ("Table     10 Thruster ion species",
           ["Model", "Species", "Density fraction"],
           [[THRUSTER, "Xe+", 0.9],
            [THRUSTER, "Xe++", 0.1]])
TABLE6 = ("Table      6 Ion species",
          ["Name", "Element", "Charge", "Molar mass (g/mol)"],
          [["Xe+", "Xenon", 1, 131.29],
           ["Xe++", "Xenon", 2, 131.29]])
TABLE7 = ("Table      7 Materials",
          ["Name", "Density (kg/m3)", "Molar mass (g/mol)"],
          [["Al", 2700, 26.98],
           ["Ag", 10490, 107.87],
           ["Kapton", 1420, 382.3],
           ["SiO2", 2200, 60.08]])
# Normal and tangential momentum accommodation, energy accommodation.
FORCE = {"Al": (0.85, 0.9, 0.8), "Ag": (0.8, 0.85, 0.75), "Kapton": (0.9, 0.95, 0.85), "SiO2": (0.9, 0.9, 0.85)}
TABLE8 = ("Table      8 Force interaction",
          ["Gas", "Material", "Sigma n", "Sigma t", "Alpha E", "Used"],
          [[gas, m] + list(FORCE[m]) + ["Y"] for gas in ("Xe+", "Xe++") for m in ("Al", "Ag", "Kapton", "SiO2")])
# Xe on each material against the impact energy (eV): yield at normal
# incidence and at the angle of maximum yield (atoms, for Kapton and SiO2
# molecules, per ion), that angle (deg), and the ion-induced electron
# emission. The ion's charge is in its impact energy, so both ions share
# the rows.
YIELDS = {
    "Al": [(50, 0.01, 0.025, 60, 0.01), (100, 0.08, 0.19, 62, 0.012), (200, 0.27, 0.62, 64, 0.015),
           (300, 0.42, 0.95, 65, 0.018), (500, 0.65, 1.4, 66, 0.022), (1000, 1.0, 2.1, 68, 0.03)],
    "Ag": [(50, 0.05, 0.1, 58, 0.01), (100, 0.35, 0.7, 60, 0.012), (200, 1.0, 1.9, 62, 0.015),
           (300, 1.5, 2.8, 63, 0.018), (500, 2.3, 4.1, 64, 0.022), (1000, 3.5, 6.0, 65, 0.03)],
    "Kapton": [(50, 0.001, 0.003, 60, 0.02), (100, 0.004, 0.011, 62, 0.025), (200, 0.012, 0.032, 64, 0.03),
               (300, 0.02, 0.052, 65, 0.035), (500, 0.032, 0.08, 66, 0.04), (1000, 0.05, 0.12, 68, 0.05)],
    "SiO2": [(50, 0.003, 0.008, 60, 0.02), (100, 0.03, 0.08, 62, 0.025), (200, 0.1, 0.25, 64, 0.03),
             (300, 0.17, 0.41, 65, 0.035), (500, 0.3, 0.69, 66, 0.04), (1000, 0.55, 1.2, 68, 0.05)],
}
TABLE9 = ("Table      9 Sputtering yields",
          ["Gas", "Material", "Energy (eV)", "Y0 (at/ion)", "Ymax (at/ion)", "Angle of Ymax (deg)", "Emission"],
          [[gas, m] + list(row) for gas in ("Xe+", "Xe++") for m in ("Al", "Ag", "Kapton", "SiO2")
           for row in YIELDS[m]])
# Table 9 comes last: the block ends at the first two empty cells under it.
TABLES = [TABLE1, TABLE10, TABLE6, TABLE7, TABLE8, TABLE9]

DB_COL = 14  # column N


def database_cells(tables):
    """The database block: its keyword in N3, the tables from N5 down."""
    out = [
        ("N2", "Xenon plume data"),
        ("N3", "DatabaseQelOmbix Demo database"),
    ]
    row = 5
    for title, heading, rows in tables:
        out.append(((row, DB_COL), title))
        for c, text in enumerate(heading):
            out.append(((row + 1, DB_COL + c), text))
        for r, values in enumerate(rows):
            for c, value in enumerate(values):
                out.append(((row + 2 + r, DB_COL + c), value))
        row += 2 + len(rows) + 1  # one empty row between tables
    return out


def model_cells(row, model):
    """Model lines from this row down: material in B, specification in C, then D on."""
    out = []
    for k, line in enumerate(model):
        for c, value in enumerate(line):
            out.append(((row + k, 2 + c), value))
    return out


def cells():
    return ([("A1", "QelOmbix demo: a geostationary telecom spacecraft with a Hall thruster for station keeping"),
             ("B2", "GEO telecom"),
             ("B3", "Qeldata Demo spacecraft"),
             # The heat-flux pass turns the wing at the "Rotation" angles, which
             # must be those of its Rot% table.
             ("C3", "Rotation 0 360 30 Twall 300 Haccuracy 1")]
            + model_cells(4, MODEL) + database_cells(TABLES))


# The full demo. Its thruster's plume is a table per angle from the axis
# (model code 1000), written as tables-in-cell in Table 1: the normalised
# ion current density ((A/m2)/A, a narrow core and wide wings, about 99 % of
# the current within 90 degrees) in column 5, the ion energy (eV, falling
# off the axis) in column 11 and the Xe+ share of the ion density in
# column 12; column 16 bounds the angle of the energy look-up. A spectrum
# takes the density table bin by bin, from the outermost (80 to 90 degrees)
# in.
THRUSTER_TAB = "DemoHallTab"
DENSITY_TABLE = "0 1.9|10 1.5|20 0.75|30 0.3|40 0.12|50 0.06|60 0.035|70 0.02|80 0.012|90 0.006"
ENERGY_TABLE = "0 300|20 290|40 260|60 200|75 140|90 80"
XE1_TABLE = "0 0.8|30 0.85|60 0.9|90 0.95"
FULL_TABLE1 = (TABLE1[0],
               ["Model", "Kind", "Discharge current (A)", "Ion energy (eV)", "c12 / density table", "c13", "c14",
                "Half-angle (deg)", "c16", "c17", "c18 / energy table", "c19 / Xe+ share table", "c20", "c21",
                "c22", "c23 / energy table limit (deg)", "Plume model"],
               TABLE1[2] + [[THRUSTER_TAB, "Hall 1.5 kW, measured plume", 5, 300, DENSITY_TABLE, 0, 0, 90, 0, 0,
                             ENERGY_TABLE, XE1_TABLE, 0, 0, 0, 90, 1000]])
FULL_TABLE10 = (TABLE10[0], TABLE10[1],
                TABLE10[2] + [[THRUSTER_TAB, "Xe+", 0.9], [THRUSTER_TAB, "Xe++", 0.1]])
FULL_TABLES = [FULL_TABLE1, FULL_TABLE10, TABLE6, TABLE7, TABLE8, TABLE9]

# Potentials of the +Y wing's cells, a function of their place on it: V1 V2
# and a shape across and along the wing. The factor is 1 across it (COS 0)
# and falls along it from 1 at the root to 0 at the tip (half a cosine
# period), so the cells go from V2 = +10 V at the root to V1 = +100 V at the
# tip. The ions reach a cell with their energy less its potential.
WING_POTENTIAL = "V 100 10 COS 0 COS 0.5"
# The plume column: a cylinder of radius 1 m and length 3 m on the
# thruster's axis, from 2 m downstream of its exit, in three layers (the
# size value 3); it must be the last line. Its outer shell counts as a
# surface of the model, the two inner ones are volume cells.
FULL_MODEL = MODEL[:6] + [
    ("SiO2", "WingPlusY rect 2 5 cells 8 16 A R Y T 0 3.6 0", ROT_TABLE, WING_POTENTIAL),
    MODEL[7], MODEL[8], MODEL[9],
    ("Al", "OmniMast cyl 0.06 1.2 1 cells 12 6 R X 180 T 0.6 0.6 -1.2"),
    (THRUSTER_TAB, "Hall thr 0.05 0.2 cells 4 2 R X -140 T 0 0.6 -1.3"),
    ("Al", "PlumeColumn cyl 1 3 3 cells 12 6 R X -140 T 0 1.886 -2.832"),
]
FULL_OPTIONS = "Rotation 0 360 30 Twall 300 Haccuracy 1"
SPECTRUM_ROW = 21


def full_cells():
    first = 3  # the first case's keyword row
    return ([("A1", "QelOmbix full demo: tabulated Hall thruster plume, surface potentials, a mast, volume layers"),
             ("A3", "One computation"),
             ("B2", "GEO telecom"),
             ((first, 2), "Qeldata Full demo spacecraft"),
             ((first, 3), FULL_OPTIONS),
             ("A%d" % SPECTRUM_ROW, "Spectrum: select B%d and save" % SPECTRUM_ROW),
             ("B%d" % (SPECTRUM_ROW - 1), "GEO telecom"),
             ((SPECTRUM_ROW, 2), "Qeldata Full demo spectrum"),
             ((SPECTRUM_ROW, 3), FULL_OPTIONS + " Spectrum 1")]
            + model_cells(first + 1, FULL_MODEL) + model_cells(SPECTRUM_ROW + 1, FULL_MODEL)
            + database_cells(FULL_TABLES))


def workbook_bytes(cell_list, active):
    """The workbook's bytes: the same entries in the same order, each with a
    fixed time, so the file changes only when this script does."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = SHEET
    for ref, value in cell_list:
        if isinstance(ref, tuple):
            ws.cell(row=ref[0], column=ref[1], value=value)
        else:
            ws[ref] = value
    ws.sheet_view.selection[0].activeCell = active
    ws.sheet_view.selection[0].sqref = active
    ws.column_dimensions["C"].width = 70
    ws.column_dimensions["D"].width = 40
    ws.column_dimensions["N"].width = 30
    stamp = datetime.datetime(2026, 1, 1)
    wb.properties.created = stamp
    wb.properties.modified = stamp
    wb.properties.creator = "QelOmbix"
    buffer = io.BytesIO()
    wb.save(buffer)
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(buffer.getvalue())) as src, \
            zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
        for info in src.infolist():
            entry = zipfile.ZipInfo(info.filename, date_time=(2026, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            dst.writestr(entry, src.read(info.filename))
    return out.getvalue()


def workbooks():
    """Each workbook's file name and bytes."""
    return [("demo.xlsx", workbook_bytes(cells(), ACTIVE)),
            ("demo-full.xlsx", workbook_bytes(full_cells(), ACTIVE))]


def main(args):
    here = os.path.dirname(os.path.abspath(__file__))
    if args == ["--check"]:
        stale = []
        for name, data in workbooks():
            path = os.path.join(here, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(name)
        for name in stale:
            print("%s differs from what make_demo.py writes" % name, file=sys.stderr)
        return 1 if stale else 0
    folder = args[0] if args else here
    for name, data in workbooks():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
