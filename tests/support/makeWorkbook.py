#!/usr/bin/env python3
"""Writes a workbook described in JSON (standard input) for the import tests.

{"format": "xls" | "xlsx" | "ods", "path": "...", "sheets": [
  {"name": "...", "rows": [[cell, ...], ...], "merges": [[row1, col1, row2, col2]]}]}

A cell is null (empty), a string, {"n": number}, {"d": "yyyy-mm-dd"},
{"b": true|false}, or {"f": "formula", "v": the value saved with it}.
.xls is written by xlwt; .xlsx and .ods are zip packages written here, so
that formulas carry saved values as spreadsheet programs write them.
"""
import datetime
import json
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr


def col_name(c):
    name = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        name = chr(65 + r) + name
    return name


def write_xls(book, path):
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for sheet in book["sheets"]:
        ws = wb.add_sheet(sheet["name"], cell_overwrite_ok=True)
        merged = {}
        for r1, c1, r2, c2 in sheet.get("merges", []):
            merged[(r1, c1)] = (r2, c2)
        for r, row in enumerate(sheet["rows"]):
            for c, cell in enumerate(row):
                if cell is None:
                    continue
                style = xlwt.Style.default_style
                if isinstance(cell, str):
                    value = cell
                elif "n" in cell:
                    value = cell["n"]
                elif "d" in cell:
                    value = datetime.datetime.strptime(cell["d"], "%Y-%m-%d")
                    style = date_style
                elif "b" in cell:
                    value = bool(cell["b"])
                else:
                    value = xlwt.Formula(cell["f"])
                if (r, c) in merged:
                    r2, c2 = merged[(r, c)]
                    ws.write_merge(r, r2, c, c2, value, style)
                else:
                    ws.write(r, c, value, style)
    wb.save(path)


def xlsx_cell(ref, cell, strings):
    if isinstance(cell, str):
        strings.append(cell)
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, len(strings) - 1)
    if "n" in cell:
        return '<c r="%s"><v>%r</v></c>' % (ref, cell["n"])
    if "d" in cell:
        d = datetime.datetime.strptime(cell["d"], "%Y-%m-%d")
        serial = (d - datetime.datetime(1899, 12, 30)).days
        return '<c r="%s" s="1"><v>%d</v></c>' % (ref, serial)
    if "b" in cell:
        return '<c r="%s" t="b"><v>%d</v></c>' % (ref, 1 if cell["b"] else 0)
    v = cell["v"]
    if isinstance(v, str):
        return '<c r="%s" t="str"><f>%s</f><v>%s</v></c>' % (ref, escape(cell["f"]), escape(v))
    return '<c r="%s"><f>%s</f><v>%r</v></c>' % (ref, escape(cell["f"]), v)


def write_xlsx(book, path):
    strings = []
    sheets = []
    for sheet in book["sheets"]:
        rows = []
        for r, row in enumerate(sheet["rows"]):
            cells = "".join(xlsx_cell(col_name(c) + str(r + 1), cell, strings)
                            for c, cell in enumerate(row) if cell is not None)
            rows.append('<row r="%d">%s</row>' % (r + 1, cells))
        merges = "".join('<mergeCell ref="%s%d:%s%d"/>' % (col_name(c1), r1 + 1, col_name(c2), r2 + 1)
                         for r1, c1, r2, c2 in sheet.get("merges", []))
        sheets.append('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                      '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                      '<sheetData>%s</sheetData>%s</worksheet>'
                      % ("".join(rows), '<mergeCells>%s</mergeCells>' % merges if merges else ""))
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1)
                             for i in range(len(sheets))) + '</Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel)
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><workbook %s xmlns:r="%s"><sheets>%s</sheets></workbook>'
                   % (ns, rel, "".join('<sheet name=%s sheetId="%d" r:id="rId%d"/>' % (quoteattr(s["name"]), i + 1, i + 1)
                                       for i, s in enumerate(book["sheets"]))))
        n = len(sheets)
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   + "".join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, rel, i + 1)
                             for i in range(n))
                   + '<Relationship Id="rId%d" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % (n + 1, rel)
                   + '<Relationship Id="rId%d" Type="%s/styles" Target="/xl/styles.xml"/>' % (n + 2, rel)
                   + '</Relationships>')
        z.writestr("xl/styles.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><styleSheet %s><cellXfs count="2">'
                   '<xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>' % ns)
        z.writestr("xl/sharedStrings.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><sst %s count="%d">%s</sst>'
                   % (ns, len(strings), "".join('<si><t xml:space="preserve">%s</t></si>' % escape(s) for s in strings)))
        for i, s in enumerate(sheets):
            z.writestr("xl/worksheets/sheet%d.xml" % (i + 1), s)


def ods_paragraphs(text):
    return "".join("<text:p>%s</text:p>" % escape(line) for line in text.split("\n"))


def ods_cell(cell, span):
    if cell is None:
        return "<table:table-cell/>"
    attrs = span
    if isinstance(cell, str):
        return '<table:table-cell office:value-type="string"%s>%s</table:table-cell>' % (attrs, ods_paragraphs(cell))
    if "n" in cell:
        return '<table:table-cell office:value-type="float" office:value="%r"%s><text:p>%r</text:p></table:table-cell>' % (cell["n"], attrs, cell["n"])
    if "d" in cell:
        return '<table:table-cell office:value-type="date" office:date-value="%s"%s><text:p>%s</text:p></table:table-cell>' % (cell["d"], attrs, cell["d"])
    if "b" in cell:
        v = "true" if cell["b"] else "false"
        return '<table:table-cell office:value-type="boolean" office:boolean-value="%s"%s><text:p>%s</text:p></table:table-cell>' % (v, attrs, v.upper())
    v = cell["v"]
    formula = quoteattr("of:=" + cell["f"])
    if isinstance(v, str):
        return '<table:table-cell table:formula=%s office:value-type="string"%s>%s</table:table-cell>' % (formula, attrs, ods_paragraphs(v))
    return '<table:table-cell table:formula=%s office:value-type="float" office:value="%r"%s><text:p>%r</text:p></table:table-cell>' % (formula, v, attrs, v)


def write_ods(book, path):
    tables = []
    for sheet in book["sheets"]:
        spans = {}
        covered = set()
        for r1, c1, r2, c2 in sheet.get("merges", []):
            spans[(r1, c1)] = ' table:number-rows-spanned="%d" table:number-columns-spanned="%d"' % (r2 - r1 + 1, c2 - c1 + 1)
            for r in range(r1, r2 + 1):
                for c in range(c1, c2 + 1):
                    if (r, c) != (r1, c1):
                        covered.add((r, c))
        rows = []
        for r, row in enumerate(sheet["rows"]):
            cells = []
            for c, cell in enumerate(row):
                if (r, c) in covered:
                    cells.append("<table:covered-table-cell/>")
                else:
                    cells.append(ods_cell(cell, spans.get((r, c), "")))
            # Spreadsheet programs end rows and sheets with repeated empty cells.
            cells.append('<table:table-cell table:number-columns-repeated="1010"/>')
            rows.append("<table:table-row>%s</table:table-row>" % "".join(cells))
        rows.append('<table:table-row table:number-rows-repeated="1048500"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>')
        tables.append('<table:table table:name=%s>%s</table:table>' % (quoteattr(sheet["name"]), "".join(rows)))
    content = ('<?xml version="1.0" encoding="UTF-8"?>'
               '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
               '<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document-content>'
               % "".join(tables))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                   '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                   '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
        z.writestr("content.xml", content)


def main():
    book = json.load(sys.stdin)
    {"xls": write_xls, "xlsx": write_xlsx, "ods": write_ods}[book["format"]](book, book["path"])


if __name__ == "__main__":
    main()
