#!/usr/bin/env python3
"""Memory and time of `mivo-cli import` on workbooks whose sheet expands to
hundreds of megabytes (the sheet is streamed, never held whole). For each row
count: the .xlsx size, the sheet's expanded size, the import's wall-clock
time and the peak resident memory of the mivo-cli process.
Figures of this machine, for comparison between builds only.

    bigSheetBench.py BUILD_DIR [ROWS ...]    (default: 740000 rows = 450 MB, 1000000)
"""
import os
import subprocess
import sys
import tempfile
import time
import zipfile

build = sys.argv[1]
counts = [int(a) for a in sys.argv[2:]] or [740000, 1000000]
here = os.path.dirname(os.path.abspath(__file__))
cli = os.path.join(build, "app", "mivo-cli")

with tempfile.TemporaryDirectory() as work:
    for rows in counts:
        book = os.path.join(work, "big-%d.xlsx" % rows)
        subprocess.run([sys.executable, os.path.join(here, "makeBigSheet.py"), book, str(rows)],
                       check=True)
        with zipfile.ZipFile(book) as z:
            expanded = z.getinfo("xl/worksheets/sheet1.xml").file_size
        program = os.path.join(work, "program-%d" % rows)
        subprocess.run([cli, "init", program], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "out"), "w+") as out, open(os.path.join(work, "err"), "w+") as err:
            start = time.monotonic()
            child = subprocess.Popen([cli, "--program-dir", program, "import", "--format", "xlsx",
                                      book], stdout=out, stderr=err)
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = os.waitstatus_to_exitcode(status)
            seconds = time.monotonic() - start
            out.seek(0)
            err.seek(0)
            said = out.read().strip().replace("\n", "; ") or err.read().strip()[-200:]
        print("%8d rows  xlsx %6.1f MB  sheet %6.1f MB  import %6.1f s  peak memory %6.1f MB  "
              "exit %d  %s" % (rows, os.path.getsize(book) / 1e6, expanded / 1e6, seconds,
                               usage.ru_maxrss / 1024, child.returncode, said))
