#!/usr/bin/python3
# The entries of an MDict .mdx as Debian's pyglossary reads them (its
# independent reader, pyglossary.plugin_lib.readmdict), as JSON on standard
# output: [[key, record], ...] in file order, records decoded to text with the
# header's style sheet substituted by the reader's own method.
import contextlib
import json
import sys

# The reader prints its notes ("Try Brutal Force ...") on standard output.
with contextlib.redirect_stdout(sys.stderr):
    from pyglossary.plugin_lib.readmdict import MDX


def main():
    with contextlib.redirect_stdout(sys.stderr):
        mdx = MDX(sys.argv[1])
        items = list(mdx.items())
    # The packaged reader looks the style sheet up under a text key while the
    # header's keys are bytes, so it never substitutes; give it the sheet.
    sheet = mdx.header.get(b"StyleSheet", b"").decode("utf-8").splitlines()
    mdx._stylesheet = {sheet[i]: (sheet[i + 1], sheet[i + 2]) for i in range(0, len(sheet) - 2, 3)}
    out = []
    for key, record in items:
        text = record.decode("utf-8")
        if mdx._stylesheet:
            text = mdx._substitute_stylesheet(text)
        out.append([key.decode("utf-8"), text])
    json.dump(out, sys.stdout, ensure_ascii=False)


main()
