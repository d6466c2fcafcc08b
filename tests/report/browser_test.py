#!/usr/bin/env python3
"""herd report in a real browser: headless Chromium loads the page from a file and renders it
(a screenshot that is not blank, with both colours of the charts), its rendered DOM holds the
three tables and two charts with one bar per supplier and per year, and the page of a herd of
1000 animals printed to PDF is A4 with every page's table rows under their header row.

Usage: browser_test.py CASES WORK PROGRAM...
  CASES    tests/report (herd.txt)
  WORK     a scratch folder (emptied first); the screenshot is left there as report.png
  PROGRAM  the program command
Exits 77 (skipped) when chromium or poppler-utils is missing.
"""

import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

CASES, WORK = sys.argv[1], sys.argv[2]
HERD = sys.argv[3:]
failures = []

for tool in ("chromium", "pdftotext", "pdfinfo"):
    if shutil.which(tool) is None:
        print(f"{tool} is missing: skipped")
        sys.exit(77)


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def chromium(*arguments):
    """Runs headless Chromium with a profile of its own under WORK; returns its stdout."""
    chromium.runs += 1
    profile = os.path.join(WORK, f"profile-{chromium.runs}")
    done = subprocess.run(
        ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", f"--user-data-dir={profile}", *arguments],
        capture_output=True, timeout=300, env=dict(os.environ, HOME=WORK))
    check(done.returncode == 0, f"chromium {arguments} exited with {done.returncode}: "
          f"{done.stderr[-800:]!r}")
    return done.stdout.decode("utf-8", "replace")


chromium.runs = 0


def page_url(name):
    return "file://" + os.path.abspath(os.path.join(WORK, name))


def write_big_herd(path):
    """1000 animals of 120 suppliers, sold over eleven years, some still on the farm."""
    first = ["Ann", "Brid", "Cathal", "Declan", "Eileen", "Fionn", "Grainne", "Hugh", "Ita",
             "John", "Kate", "Liam"]
    last = ["Byrne", "Walsh", "Kelly", "Ryan", "Nolan", "Burke", "Doyle", "Lynch", "Quinn",
            "Moran"]
    suppliers = [f"{a} {b}" for a in first for b in last]
    breeds = ["Angus", "Hereford", "Limousin", "Charolais", "Simmental"]
    lines = ["1000"]
    for i in range(1, 1001):
        cost, weight_in = 400 + (i * 37) % 900, 200 + (i * 13) % 250
        lines += [f"{i:012d}", suppliers[(i * 7) % len(suppliers)],
                  f"{i % 28 + 1:02d}/{i % 12 + 1:02d}/{14 + i % 10:02d}", breeds[i % 5],
                  "m" if i % 2 else "f", str(cost), str(weight_in)]
        if i % 6 == 0:
            lines += ["0", "0", "unfilled", "0", "0", "0"]
            continue
        weight_out = weight_in + 150 + (i * 11) % 300
        price = 2 + (i % 20) / 10
        sold = "##/##/##" if i % 97 == 0 else f"{(i + 9) % 28 + 1:02d}/{(i + 5) % 12 + 1:02d}/{15 + i % 11:02d}"
        lines += [str(30 + i % 40), f"{price:g}", sold, "1", str(weight_out),
                  f"{weight_out * price:g}"]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return suppliers


def report(herd_file, page):
    done = subprocess.run(HERD + ["report", herd_file, page, "--replace"], cwd=WORK,
                          capture_output=True, timeout=120)
    check(done.returncode == 0, f"herd report {herd_file}: {done.stderr!r}")


def decode_png(path):
    """Width, height, channels and rows of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, compressed = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 6):
                raise ValueError(f"{path}: a PNG form this test does not read")
        elif kind == b"IDAT":
            compressed += body
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(compressed), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                nearest = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
                line[i] = (line[i] + nearest) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_screenshot():
    shot = os.path.join(WORK, "report.png")
    chromium(f"--screenshot={shot}", "--window-size=1280,1800", page_url("herd.html"))
    width, height, channels, rows = decode_png(shot)
    check((width, height) == (1280, 1800), f"screenshot of {width}x{height}")
    counts = {}
    for row in rows[::2]:
        for x in range(0, width * channels, channels * 2):
            pixel = row[x:x + 3]
            counts[pixel] = counts.get(pixel, 0) + 1
    total = sum(counts.values())
    white = counts.get(b"\xff\xff\xff", 0)
    check(total - white > total // 20, f"the screenshot is nearly blank: {white} of {total} white")
    # The solid profit bars and the stripes of the loss bars, as the style sheet colours them.
    check(counts.get(bytes.fromhex("1b5e20"), 0) > 500, "no profit bar on the screenshot")
    check(counts.get(bytes.fromhex("a4161a"), 0) > 20, "no loss bar on the screenshot")


class Dom(html.parser.HTMLParser):
    """Counts what the rendered DOM holds: tables and their body rows, charts and their bars."""

    def __init__(self, text):
        super().__init__()
        self.table_rows, self.chart_bars, self.scripts, self._in_body = [], [], 0, False
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        classes = (dict(attrs).get("class") or "").split()
        if tag == "table":
            self.table_rows.append(0)
        elif tag == "tbody":
            self._in_body = True
        elif tag == "tr" and self._in_body:
            self.table_rows[-1] += 1
        elif tag == "svg" and "chart" in classes:
            self.chart_bars.append(0)
        elif tag == "rect" and "bar" in classes:
            self.chart_bars[-1] += 1
        elif tag == "script":
            self.scripts += 1

    def handle_endtag(self, tag):
        if tag == "tbody":
            self._in_body = False


def check_dom(page, animals, suppliers, years):
    dom = Dom(chromium("--dump-dom", page_url(page)))
    check(dom.table_rows == [suppliers, years, animals],
          f"{page}: table rows {dom.table_rows}, expected {[suppliers, years, animals]}")
    check(dom.chart_bars == [suppliers, years],
          f"{page}: chart bars {dom.chart_bars}, expected {[suppliers, years]}")
    check(dom.scripts == 0, f"{page}: {dom.scripts} scripts")


def check_printed(suppliers):
    pdf = os.path.join(WORK, "big.pdf")
    chromium(f"--print-to-pdf={pdf}", "--no-pdf-header-footer", page_url("big.html"))
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    check(re.search(r"^Page size:.*\(A4\)", info, re.M), f"not A4: {info}")
    header_of = {"supplier": re.compile(r"^\s*Supplier\s+Animals\s+Costs"),
                 "year": re.compile(r"^\s*Year\s+Animals sold\s+Costs"),
                 "animal": re.compile(r"^\s*Animal ID\s")}
    money = r"\s+\d+\s+-?\d+\.\d\d\s+-?\d+\.\d\d\s+-?\d+\.\d\d\s*$"
    names = "|".join(re.escape(name) for name in suppliers)
    row_of = {"supplier": re.compile(rf"^\s*(?:{names}){money}"),
              "year": re.compile(rf"^\s*(?:20\d\d|unknown){money}"),
              "animal": re.compile(r"^\s*\d{12}\s")}
    pages_with_rows = {kind: 0 for kind in row_of}
    for number in range(1, pages + 1):
        text = subprocess.run(["pdftotext", "-layout", "-f", str(number), "-l", str(number), pdf,
                               "-"], capture_output=True, text=True).stdout
        headed, counted = set(), set()
        for line in text.split("\n"):
            for kind, header in header_of.items():
                if header.search(line):
                    headed.add(kind)
            for kind, row in row_of.items():
                if row.search(line):
                    check(kind in headed, f"page {number}: a {kind} row before its header row: "
                          f"{line.strip()!r}")
                    headed.add(kind)  # one failure per table and page
                    counted.add(kind)
        for kind in counted:
            pages_with_rows[kind] += 1
    # The tables must run over several pages for the check to mean anything.
    check(pages_with_rows["animal"] >= 10 and pages_with_rows["supplier"] >= 2,
          f"{pages} pages; pages holding rows of each table: {pages_with_rows}")


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
shutil.copy(os.path.join(CASES, "herd.txt"), os.path.join(WORK, "herd.txt"))
suppliers = write_big_herd(os.path.join(WORK, "big.txt"))
report("herd.txt", "herd.html")
report("big.txt", "big.html")
check_screenshot()
check_dom("herd.html", animals=13, suppliers=4, years=4)
check_dom("big.html", animals=1000, suppliers=len(suppliers), years=12)
check_printed(suppliers)
if failures:
    sys.exit(1)
print("the page renders, and prints on A4 with a header row above the rows of every page")
