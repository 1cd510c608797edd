#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder that its layer may not use.

The order comes from HACKING.md, from the line that starts with
"Layer order:": folders separated by "<", lowest first; folders joined by
"|" share a level and may not include each other. A folder may include its
own files and every folder of a lower level, nothing else.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
hacking = (root / "HACKING.md").read_text(encoding="utf-8")
match = re.search(r"^Layer order:\s*(.+)$", hacking, re.MULTILINE)
if not match:
    sys.exit("HACKING.md: no line 'Layer order: a < b < ...'")

level = {}
for rank, group in enumerate(match.group(1).replace("`", "").split("<")):
    for folder in group.split("|"):
        level[folder.strip()] = rank

include = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.MULTILINE)
faults = []
for path in sorted((root / "src").rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    folder = path.relative_to(root / "src").parts[0]
    if folder not in level:
        faults.append(f"{path.relative_to(root)}: folder {folder} is missing from the layer order")
        continue
    for used in include.findall(path.read_text(encoding="utf-8")):
        if used == folder:
            continue
        if used not in level:
            faults.append(f"{path.relative_to(root)}: includes {used}/, which has no layer")
        elif level[used] >= level[folder]:
            faults.append(f"{path.relative_to(root)}: {folder} may not include {used}/")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
