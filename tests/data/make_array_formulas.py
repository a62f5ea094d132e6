#!/usr/bin/env python3
# array_formulas.xlsx: array formulas as openpyxl (3.0, Debian 12) saves them: the formula and its range on the
# first cell, no results, nothing in the array's other cells.
import sys
import openpyxl

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "S"
for r in range(1, 6):
    ws.cell(r, 1, r)
    ws.cell(r, 2, 10 * r)
ws["C1"] = "=A1:A5*2"
ws.formula_attributes["C1"] = {"t": "array", "ref": "C1:C5"}
ws["D1"] = "=A1:B2>15"
ws.formula_attributes["D1"] = {"t": "array", "ref": "D1:E2"}
ws["F1"] = "=SUM(A1:A5)"
ws.formula_attributes["F1"] = {"t": "array", "ref": "F1"}
ws["G1"] = "=A1*2"
wb.save(sys.argv[1])
