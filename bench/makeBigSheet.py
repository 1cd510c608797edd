#!/usr/bin/env python3
"""Writes an .xlsx whose one sheet expands to hundreds of megabytes while the
file stays small: ROWS rows over a thousand words, each with a long meaning
and sample, as inline strings. The sheet is written piece by piece.

    makeBigSheet.py OUT.xlsx ROWS
"""
import sys
import zipfile

out, rows = sys.argv[1], int(sys.argv[2])
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def cell(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/></Types>')
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel)
    z.writestr("xl/workbook.xml",
               '<?xml version="1.0" encoding="UTF-8"?><workbook %s xmlns:r="%s"><sheets>'
               '<sheet name="Lớn" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel))
    z.writestr("xl/_rels/workbook.xml.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % rel)
    with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as f:
        f.write(('<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>' % ns).encode())
        f.write(('<row r="1">%s%s%s%s%s</row>' % (cell("A1", "word"), cell("B1", "meaning"),
                                                  cell("C1", "phonetic"), cell("D1", "pos"),
                                                  cell("E1", "sample"))).encode())
        meaning = "nghĩa của từ, một câu giải thích khá dài để hàng có kích thước thật " * 2
        sample = "An example sentence that shows the word in use, long enough to matter. " * 2
        batch = []
        for r in range(2, rows + 2):
            w = "từ %d" % (r % 1000)
            batch.append('<row r="%d">%s%s%s%s%s</row>' % (
                r, cell("A%d" % r, w), cell("B%d" % r, meaning), cell("C%d" % r, "/fəˈnet/"),
                cell("D%d" % r, "n"), cell("E%d" % r, sample)))
            if len(batch) == 10000:
                f.write("".join(batch).encode())
                batch = []
        f.write("".join(batch).encode())
        f.write(b"</sheetData></worksheet>")
