"""The one small workbook that every program saves: sheet "Case".

A model block under the keyword cell B2 (its option line in C2) with five
model lines, the last two equal; a database block from column N with
"Table      1" to "Table      9" (six blanks each), two equal rows and a
last row reaching the 21st column. Decimals, Booleans, formulas with their
results, runs of blanks, an accented letter and no-break spaces are spread
over it. Cells are (address, value); a Formula carries the result a program
that calculates saves with it.
"""
from collections import namedtuple

Formula = namedtuple("Formula", "text result")

NBSP = "\u00a0"
SHEET = "Case"
ACTIVE = "B2"

CELLS = [
    ("B1", "Mission R"),
    ("N1", "Beta"),
    ("B2", "Qeldata Real files"),
    ("C2", "Rotation 0 180 5 Haccuracy 1"),
    ("D2", "rev"),
    ("E2", 3),
    ("N2", "DatabaseQelOmbix Real base"),
    ("P2", 2024),
    # Model lines.
    ("B3", "Al"), ("C3", "rect 1 2"), ("D3", "- 5"), ("E3", 0.25), ("F3", True), ("G3", Formula("=1+2", 3)),
    ("H3", 1234.5678), ("I3", -0.001),
    ("B4", "Kapton"), ("C4", "disc   1   2"), ("D4", "Caf\u00e9"), ("E4", -1.5), ("F4", False),
    ("G4", Formula("=E3+E4", -1.25)),
    ("B5", "Si"), ("C5", "disc" + NBSP + "1 2"), ("E5", 0.1),
    ("B6", "Cu"), ("C6", "sphere 2"), ("E6", 7.5),
    ("B7", "Cu"), ("C7", "sphere 2"), ("E7", 7.5),
    # Database block.
    ("N10", "Table      1"), ("O10", "x"),
    ("N11", NBSP + "12.5 "), ("O11", 12.5),
] + [("N%d" % (10 + k), "Table      %d" % k) for k in range(2, 10)] + [("O%d" % (10 + k), k + 0.5) for k in range(2, 10)] + [
    ("N20", "dup line"), ("O20", 0.125), ("P20", "same"),
    ("N21", "dup line"), ("O21", 0.125), ("P21", "same"),
    ("N22", "end"), ("AH22", "last"), ("AI22", "beyond the block"),
]
