#!/usr/bin/env python3
"""Writes case.ods, the small .ods workbook of the workbook tests.

Sheet "Notes" comes first; "Satellite" is saved as the active sheet with the
cursor on C5. Satellite holds a model keyword cell with its option line,
three model lines, and a database block in column H. D4 is a formula saved
without a result (the reader must calculate it: 6); E4 a formula saved with
the result 99 (kept as saved: the meta part names the spreadsheet that writes
.ods as the file's generator, whose saved results stand). Run it again only
to change the fixture.
"""
import os
import zipfile

NBSP = "\u00a0"


def text(t):
    return ('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
            % t.replace("&", "&amp;").replace("<", "&lt;"))


def num(v):
    return '<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' % (v, v)


def empty(n=1):
    return '<table:table-cell table:number-columns-repeated="%d"/>' % n if n > 1 else '<table:table-cell/>'


def row(*cells):
    return '<table:table-row>%s</table:table-row>' % "".join(cells)


satellite = [
    row(empty(), text("Mission A"), empty(5), text("Beta")),
    row(empty(), text("Qeldata Solar array"), text("Rotation 0 180 5 Silent 1"), text("rev"), num(3),
        empty(2), text("DatabaseQelOmbix Test base"), empty(), num(2024)),
    row(empty(), text("Al"), text("rect 1 2 3 4"), text("- 5")),
    row(empty(), text("Kapton"), text("thr 0 0 0"),
        '<table:table-cell table:formula="of:=[.E2]*2"/>',
        '<table:table-cell table:formula="of:=[.E2]+1" office:value-type="float" office:value="99">'
        '<text:p>99</text:p></table:table-cell>',
        empty(2), text("Table      1"), text("x")),
    row(empty(), text("Si"), text("disc" + NBSP + "1 2"), empty(4), text(NBSP + "12.5 "), num(12.5)),
    row(empty(7), text("Table      9"), text("y")),
    row(empty(7), text("a")),
]

content = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">
<office:body><office:spreadsheet>
<table:table table:name="Notes">%s</table:table>
<table:table table:name="Satellite">%s</table:table>
</office:spreadsheet></office:body></office:document-content>
""" % (row(text("nothing here")), "".join(satellite))


def cursor(table, x, y):
    return ('<config:config-item-map-entry config:name="%s">'
            '<config:config-item config:name="CursorPositionX" config:type="int">%d</config:config-item>'
            '<config:config-item config:name="CursorPositionY" config:type="int">%d</config:config-item>'
            '</config:config-item-map-entry>' % (table, x, y))


settings = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-settings xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" office:version="1.2">
<office:settings><config:config-item-set config:name="ooo:view-settings">
<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>
<config:config-item config:name="ViewId" config:type="string">view1</config:config-item>
<config:config-item-map-named config:name="Tables">%s%s</config:config-item-map-named>
<config:config-item config:name="ActiveTable" config:type="string">Satellite</config:config-item>
</config:config-item-map-entry></config:config-item-map-indexed>
</config:config-item-set></office:settings></office:document-settings>
""" % (cursor("Notes", 0, 0), cursor("Satellite", 2, 4))

meta = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" office:version="1.2">
<office:meta><meta:generator>LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2</meta:generator></office:meta>
</office:document-meta>
"""

manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="settings.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""


def entry(name):
    info = zipfile.ZipInfo(name, date_time=(2025, 1, 1, 0, 0, 0))
    return info


out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "case.ods")
with zipfile.ZipFile(out, "w") as z:
    z.writestr(entry("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", compress_type=zipfile.ZIP_STORED)
    z.writestr(entry("content.xml"), content, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr(entry("settings.xml"), settings, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr(entry("meta.xml"), meta, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr(entry("META-INF/manifest.xml"), manifest, compress_type=zipfile.ZIP_DEFLATED)
