#!/usr/bin/python3
"""Saves workbook_content: write_source.py openpyxl|xlsxwriter OUT.xlsx, or fods OUT.fods.

openpyxl and xlsxwriter are the programs under test themselves; the flat
.fods file is only the source that LibreOffice opens and saves.
"""
import re
import sys
from xml.sax.saxutils import escape, quoteattr

from workbook_content import ACTIVE, CELLS, SHEET, Formula


def with_openpyxl(out):
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = SHEET
    for ref, value in CELLS:
        # openpyxl keeps no result with a formula: it writes the formula alone.
        ws[ref] = value.text if isinstance(value, Formula) else value
    ws.sheet_view.selection[0].activeCell = ACTIVE
    ws.sheet_view.selection[0].sqref = ACTIVE
    wb.save(out)


def with_xlsxwriter(out):
    import xlsxwriter
    wb = xlsxwriter.Workbook(out)
    ws = wb.add_worksheet(SHEET)
    for ref, value in CELLS:
        if isinstance(value, Formula):
            ws.write_formula(ref, value.text, None, value.result)
        elif isinstance(value, bool):
            ws.write_boolean(ref, value)
        elif isinstance(value, str):
            ws.write_string(ref, value)
        else:
            ws.write_number(ref, value)
    ws.set_selection(ACTIVE)
    ws.activate()
    wb.close()


def odf_text(t):
    # Runs of blanks are written as ODF writes them: one blank, then <text:s/>
    # for the rest (every blank at the start), so that no reader collapses them.
    def run(m):
        n = len(m.group(0))
        if m.start() == 0:
            return '<text:s text:c="%d"/>' % n
        return " " + ('<text:s text:c="%d"/>' % (n - 1) if n > 1 else "")
    return re.sub(" +", run, escape(t))


def column_row(ref):
    letters, digits = re.fullmatch(r"([A-Z]+)([0-9]+)", ref).groups()
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch) - 64
    return col, int(digits)


def odf_cell(value):
    if isinstance(value, Formula):
        return ('<table:table-cell table:formula=%s office:value-type="float" office:value="%r"/>'
                % (quoteattr("of:" + re.sub(r"([A-Z]+[0-9]+)", r"[.\1]", value.text)), value.result))
    if isinstance(value, bool):
        return ('<table:table-cell table:style-name="ce1" office:value-type="boolean" office:boolean-value="%s"/>'
                % ("true" if value else "false"))
    if isinstance(value, str):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % odf_text(value)
    return '<table:table-cell office:value-type="float" office:value="%r"/>' % value


def with_fods(out):
    cells = {}
    for ref, value in CELLS:
        col, row = column_row(ref)
        cells.setdefault(row, {})[col] = value
    rows = []
    for r in range(1, max(cells) + 1):
        line, col = [], 1
        for c in sorted(cells.get(r, {})):
            if c > col:
                line.append('<table:table-cell table:number-columns-repeated="%d"/>' % (c - col))
            line.append(odf_cell(cells[r][c]))
            col = c + 1
        rows.append("<table:table-row>%s</table:table-row>" % ("".join(line) or "<table:table-cell/>"))
    doc = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:boolean-style style:name="N99"><number:boolean/></number:boolean-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N99"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="%s">
%s
</table:table></office:spreadsheet></office:body></office:document>
""" % (SHEET, "\n".join(rows))
    with open(out, "w", encoding="utf-8") as f:
        f.write(doc)


{"fods": with_fods, "openpyxl": with_openpyxl, "xlsxwriter": with_xlsxwriter}[sys.argv[1]](sys.argv[2])
