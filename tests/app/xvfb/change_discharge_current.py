#!/usr/bin/python3
"""Saves the workbook anew with the demo thruster's discharge current set to
the value given, as a person editing it would: written beside it, then
renamed over it.

    change_discharge_current.py WORKBOOK AMPERES
"""
import os
import sys

import openpyxl

path, amperes = sys.argv[1], float(sys.argv[2])
book = openpyxl.load_workbook(path)
sheet = book["Spacecraft"]
changed = 0
for row in sheet.iter_rows():
    for cell in row:
        if cell.value == "DemoHall" and sheet.cell(row=cell.row, column=cell.column + 1).value == "Hall 1.5 kW":
            sheet.cell(row=cell.row, column=cell.column + 2).value = amperes
            changed += 1
if changed != 1:
    sys.exit("the thruster's row was not found once")
temporary = path + ".saving.xlsx"
book.save(temporary)
os.replace(temporary, path)
