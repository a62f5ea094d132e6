#!/bin/sh
# Remakes the workbooks in this folder, each saved by the program it is named
# after, from the one description in workbook_content.py. Needs Debian 12's
# libreoffice-calc-nogui, gnumeric, python3-openpyxl and python3-xlsxwriter;
# the tests need only the files. Run it again only to change the workbook.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's own Python, where the two Debian packages install.
py=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1

cd "$here"
"$py" write_source.py openpyxl openpyxl.xlsx
"$py" write_source.py xlsxwriter xlsxwriter.xlsx

# LibreOffice opens a flat .ods source and saves it in both formats.
"$py" write_source.py fods "$work/case.fods"
for format in ods xlsx; do
  soffice "-env:UserInstallation=file://$work/profile" --headless --convert-to "$format" --outdir "$work" \
    "$work/case.fods"
  cp "$work/case.$format" "libreoffice.$format"
done

# Gnumeric opens the XlsxWriter file (it reads no flat .ods).
ssconvert -T Gnumeric_Excel:xlsx2 xlsxwriter.xlsx gnumeric.xlsx
ssconvert -T Gnumeric_OpenCalc:odf xlsxwriter.xlsx gnumeric.ods

# The six blanks of "Table      9" must be in every file as the program wrote them.
fail=0
for f in *.ods; do
  unzip -p "$f" content.xml | grep -q 'Table <text:s text:c="5"/>9' || { echo "$f: blanks lost"; fail=1; }
done
for f in *.xlsx; do
  unzip -p "$f" 'xl/*.xml' | grep -q '>Table      9<' || { echo "$f: blanks lost"; fail=1; }
done
[ "$fail" -eq 0 ]

echo "LibreOffice: $(soffice --version)"
echo "Gnumeric: $(ssconvert --version | head -1)"
echo "openpyxl: $("$py" -c 'import openpyxl; print(openpyxl.__version__)')"
echo "XlsxWriter: $("$py" -c 'import xlsxwriter; print(xlsxwriter.__version__)')"
