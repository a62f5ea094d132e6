#!/usr/bin/python3
"""strip_results.py IN.ods OUT.ods: the same file with every formula cell's
saved result taken out (its value attributes and paragraphs), as a writer
that does not calculate leaves formulas; every other part kept byte for byte.
"""
import re
import sys
import zipfile

RESULT = re.compile(r'\s(?:office:value-type|office:value|office:string-value|office:boolean-value|'
                    r'calcext:value-type)="[^"]*"')
CELL = re.compile(r'<table:table-cell\b([^>]*?)(/>|>.*?</table:table-cell>)', re.S)


def bare(match):
    attributes = match.group(1)
    if "table:formula=" not in attributes:
        return match.group(0)
    return "<table:table-cell" + RESULT.sub("", attributes) + "/>"


source = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], "w") as out:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename == "content.xml":
            data = CELL.sub(bare, data.decode("utf-8")).encode("utf-8")
        out.writestr(item, data)
