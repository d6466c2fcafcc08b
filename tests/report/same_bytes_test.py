#!/usr/bin/env python3
"""The report page is the same, byte for byte, whichever system's program writes it: to a file
and to standard output, with a decimal point and with --decimal-comma, for the test herd, an empty
herd, a herd of awkward values (prices of many digits, amounts beyond the range of the sums, text
that must be escaped) and one of long names (cut to what a cell or a chart label shows).

Usage: same_bytes_test.py CASES WORK HOST PROGRAM...
  HOST     the program built for this machine
  PROGRAM  the other program's command, which may start with an emulator: wine /path/herd.exe
"""

import os
import shutil
import subprocess
import sys

CASES, WORK, HOST = sys.argv[1], sys.argv[2], sys.argv[3]
OTHER = sys.argv[4:]


def awkward_herd():
    lines = ["300"]
    prices = ["3.85", "0.000123457", "1.23457e+06", "12.3457", "3e+38", "-7.5", "0", "1e-07"]
    for i in range(1, 301):
        lines += [f"{i:012d}", f"Supplier é{i % 17} <&>'\"", f"{i % 31:02d}/{i % 13:02d}/{i % 100:02d}",
                  "Breed", "mf"[i % 2], str((i * 7919) % 5000 - 500), str(i * 3 % 700),
                  str(i % 90), prices[i % len(prices)], "unfilled" if i % 9 == 0 else
                  f"{(i * 3) % 31:02d}/{(i * 5) % 13:02d}/{(i * 7) % 100:02d}", str(i % 3 // 2),
                  str((i * 11) % 900 - 50), prices[(i * 3) % len(prices)]]
    return "\n".join(lines) + "\n"


def long_names_herd():
    """Names of thousands of characters of every width, wider than any cell or label."""
    names = ["W" * 5000, "語" * 5000, "😀" * 5000, "&a<b" * 1000, "Se\u00e1n " * 900,
             "\u0301" * 5000, "m" * 79, "i" * 300]
    lines = [str(len(names) * 2)]
    for i, name in enumerate(names * 2):
        lines += [f"{i:012d}", name + str(i), "01/02/24", name, "m", "800", "300", "50", "3",
                  "01/09/24", "1", "500", f"{1000 + i * 97.5:g}"]
    return "\n".join(lines) + "\n"


def page(program, folder, herd_file, options):
    """The page a program writes to a file and to standard output."""
    done = subprocess.run(program + ["report", *options, herd_file, "page.html", "--replace"],
                          cwd=folder, capture_output=True, timeout=120)
    if done.returncode != 0:
        sys.exit(f"{program} report {herd_file}: exit {done.returncode}, {done.stderr!r}")
    with open(os.path.join(folder, "page.html"), "rb") as f:
        written = f.read()
    shown = subprocess.run(program + ["report", *options, herd_file], cwd=folder,
                           capture_output=True, timeout=120).stdout
    return written, shown


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
herds = {"herd.txt": open(os.path.join(CASES, "herd.txt"), "rb").read(),
         "empty.txt": b"0\n", "awkward.txt": awkward_herd().encode(),
         "long_names.txt": long_names_herd().encode()}
for name, content in herds.items():
    with open(os.path.join(WORK, name), "wb") as f:
        f.write(content)
failed = False
for name in herds:
    for options in ([], ["--decimal-comma"]):
        what_page = f"{name} {' '.join(options)}".strip()
        host_written, host_shown = page([HOST], WORK, name, options)
        other_written, other_shown = page(OTHER, WORK, name, options)
        for what, host, other in (("file", host_written, other_written),
                                  ("standard output", host_shown, other_shown)):
            if host != other:
                failed = True
                print(f"FAIL: {what_page}: the pages on {what} differ", file=sys.stderr)
            if host != host_written:
                failed = True
                print(f"FAIL: {what_page}: standard output and file differ", file=sys.stderr)
sys.exit(1 if failed else 0)
