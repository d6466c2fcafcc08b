#!/usr/bin/env python3
"""herd report in a real browser. Headless Chromium, driven by Selenium, shows the page on a
desktop screen (1280 px wide) and on a phone's (390 px) and measures what a person sees: the page
never wider than the window, each table's key column on the screen without scrolling sideways, no
two cells of a table over each other (once a table is scrolled sideways, cells slide under its
first column alone), no text of a chart outside the chart's box and no figure cut off in its cell
or box; for the test herd, a herd of 1000 animals and a table of hostile herds (names of 60,000
characters, amounts of 39 digits, amounts of a few cents). On the desktop the animal table scrolls
in its own box under its column headers; on the phone the page scrolls as one, no Animal ID breaks
over two lines, and a table wider than the screen shows a shadow on its right edge until it is
scrolled to its end. The screenshots have both colours of
the charts; the rendered DOM holds the three tables and a bar per supplier and per year; and the
page of 1000 animals printed to PDF is A4 with every page's table rows whole under their header
row.

Usage: browser_test.py CASES WORK PROGRAM...
  CASES    tests/report (herd.txt)
  WORK     a scratch folder (emptied first); the screenshots are left there as report.png and
           report-phone.png
  PROGRAM  the program command
Run by the system's python3 (Debian's python3-selenium). Exits 77 (skipped) when chromium,
chromium-driver, python3-selenium or poppler-utils is missing.
"""

import datetime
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
CHROMEDRIVER = "/usr/bin/chromedriver"
failures = []

for tool in ("chromium", "pdftotext", "pdfinfo", CHROMEDRIVER):
    if shutil.which(tool) is None:
        print(f"{tool} is missing: skipped")
        sys.exit(77)
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    print("python3-selenium is missing: skipped")
    sys.exit(77)

CHROMIUM_OPTIONS = ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--hide-scrollbars"]
DESKTOP, PHONE = 1280, 390


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def fresh_profile():
    fresh_profile.count += 1
    return os.path.join(WORK, f"profile-{fresh_profile.count}")


fresh_profile.count = 0


def chromium(*arguments):
    """Runs headless Chromium with a profile of its own under WORK; returns its stdout."""
    done = subprocess.run(["chromium", *CHROMIUM_OPTIONS, f"--user-data-dir={fresh_profile()}",
                           *arguments], capture_output=True, timeout=300,
                          env=dict(os.environ, HOME=WORK))
    check(done.returncode == 0, f"chromium {arguments} exited with {done.returncode}: "
          f"{done.stderr[-800:]!r}")
    return done.stdout.decode("utf-8", "replace")


def page_url(name):
    return "file://" + os.path.abspath(os.path.join(WORK, name))


def report(herd_file, page, *options):
    done = subprocess.run(HERD + ["report", herd_file, page, "--replace", *options], cwd=WORK,
                          capture_output=True, timeout=120)
    check(done.returncode == 0, f"herd report {herd_file}: {done.stderr!r}")


def write_herd(name, animals):
    """A herd data file of the animals, each a dict of the fields that differ from a sold one."""
    lines = [str(len(animals))]
    for i, animal in enumerate(animals, 1):
        fields = dict(id=f"{i:012d}", supplier="Ann Kelly", bought="01/02/24", breed="Angus",
                      sex="m", cost="800", weight_in="300", processing="50", price="3",
                      sold="01/09/24", flag="1", weight_out="500", gross="1500")
        fields.update(animal)
        lines += list(fields.values())
    with open(os.path.join(WORK, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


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


def write_weighings(herd_path, path, every):
    """A scale's weighings of each animal of the herd with a bought date, every `every` days from
    its purchase to its sale, for 300 days at most, gaining 0.2 to 1.6 kg a day."""
    with open(herd_path) as f:
        lines = f.read().split("\n")
    rows = ["Session: pen 4", "Animal ID,Date,Weight (kg)"]
    for i in range(int(lines[0])):
        record = lines[1 + 13 * i:14 + 13 * i]
        bought, sold = day_of(record[2]), day_of(record[9])
        if bought is None:
            continue
        last = bought + datetime.timedelta(300)
        last = min(last, sold) if sold is not None and sold > bought else last
        gain, weight_in = 0.2 + (i * 7 % 15) / 10, int(record[6])
        days = range(every, (last - bought).days, every)
        for day in days:
            rows.append(f"{record[0]},{bought + datetime.timedelta(day)},"
                        f"{weight_in + gain * day + (day * 13 % 7) - 3:.1f}")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


def day_of(date):
    """The day a herd date dd/mm/yy names, or None."""
    try:
        return datetime.date(2000 + int(date[6:8]), int(date[3:5]), int(date[0:2]))
    except ValueError:
        return None


# Herds whose pages must still show every figure and label whole. Each name is of 60,000
# characters of one kind; there are enough suppliers for the chart of bars lying down.
LONG = 60000


def long_text(text):
    return text * (LONG // len(text))


def long_word(text):
    """A long text without blanks, for an ID, a sex or a date, which are single words."""
    return long_text(text.replace(" ", "-"))


HOSTILE_HERDS = {
    "long_names": [dict(supplier=long_text(text), breed=long_text(text), id=long_word(text),
                        sex=long_word(text), bought=long_word(text), sold=long_word(text))
                   for text in ("W", "m", "語", "😀", "&<", "ﷺ", "\u0301", "Ann Kelly ")],
    "few_long_names": [dict(supplier="W" * LONG), dict(supplier="語" * LONG)],
    "extreme_amounts": [dict(supplier="Big", gross="3.4e+38"), dict(supplier="Neg", gross="-3.4e+38"),
                        dict(supplier="Low", cost="-2147483648", processing="-2147483648"),
                        dict(supplier="Heavy", weight_in="-2147483648", weight_out="2147483647"),
                        dict(supplier="Small", gross="1e-07")],
    "many_extreme_amounts": [dict(supplier=f"S{i}", gross="3.4e+38" if i % 2 else "-3.4e+38")
                             for i in range(30)],
    "tiny_amounts": [dict(supplier="Only", gross="850.4")],
    "tiny_loss": [dict(supplier="Loss", gross="849.996"), dict(supplier="Even", gross="850")],
    "loss_beside_profit": [dict(supplier="Profit", gross="5810"),
                           dict(supplier="Loss", gross="820", sold="01/09/23")],
}

# What a page shows that a person could not read: each problem as a line of text.
PROBLEMS_SCRIPT = r"""
const problems = [];
const inside = (outer, inner, what) => {
  if (inner.width === 0 && inner.height === 0) return;
  if (inner.left < outer.left - 1 || inner.right > outer.right + 1 ||
      inner.top < outer.top - 1 || inner.bottom > outer.bottom + 1) {
    problems.push(`${what} (${Math.round(inner.left)}..${Math.round(inner.right)} x ` +
                  `${Math.round(inner.top)}..${Math.round(inner.bottom)}) is outside its box ` +
                  `(${Math.round(outer.left)}..${Math.round(outer.right)} x ` +
                  `${Math.round(outer.top)}..${Math.round(outer.bottom)})`);
  }
};
const doc = document.documentElement;
if (doc.scrollWidth > window.innerWidth) {
  problems.push(`the page is ${doc.scrollWidth} px wide in a window of ${window.innerWidth}`);
}
for (const svg of document.querySelectorAll('svg.chart')) {
  const box = svg.getBoundingClientRect();
  for (const text of svg.querySelectorAll('text')) {
    inside(box, text.getBoundingClientRect(), `chart text "${text.textContent.slice(0, 30)}"`);
  }
}
for (const table of document.querySelectorAll('table')) {
  const header = table.querySelector('thead th');
  const r = header.getBoundingClientRect();
  if (r.left < 0 || r.right > window.innerWidth) {
    problems.push(`the header "${header.textContent}" is at ${Math.round(r.left)}..` +
                  `${Math.round(r.right)}, not in the window`);
  }
}
for (const cell of document.querySelectorAll('td, th, .figures dd, .sum dd')) {
  if (cell.scrollWidth > cell.clientWidth + 1) {
    problems.push(`"${cell.textContent.slice(0, 30)}" is cut: ${cell.scrollWidth} px in ` +
                  `${cell.clientWidth}`);
  }
}
return problems;
"""

# Scrolls the animal table down and to the right inside its box, with the box in the window;
# returns what stays in view.
SCROLLED_SCRIPT = r"""
const box = document.querySelector('#each-animal .table');
box.scrollIntoView();
box.scrollTop = box.scrollHeight / 2;
box.scrollLeft = box.scrollWidth;
const area = box.getBoundingClientRect();
const headers = [...box.querySelectorAll('thead th')];
const header = headers.map(h => h.getBoundingClientRect());
const firstRow = box.querySelector('tbody tr').getBoundingClientRect();
const profit = headers.findIndex(h => h.textContent.startsWith('Profit'));
return {scrolled: box.scrollTop, area: [area.top, area.bottom, area.left, area.right],
        headerTop: Math.min(...header.map(r => r.top)), firstRowTop: firstRow.top,
        window: window.innerHeight, key: [header[0].left, header[0].right],
        profit: [header[profit].left, header[profit].right]};
"""

# Where the cells of each table's rows lie over each other, with every table at rest or, given
# true, scrolled sideways to its end: at rest none may; scrolled, cells may slide under the first
# column alone, which must stay on top of them.
OVERLAPS_SCRIPT = r"""
const scrolled = arguments[0];
const problems = [];
for (const box of document.querySelectorAll('.table')) {
  box.scrollLeft = scrolled ? box.scrollWidth : 0;
  for (const row of box.querySelectorAll('tr')) {
    const cells = [...row.children].map(cell => cell.getBoundingClientRect());
    for (let i = scrolled ? 1 : 0; i + 1 < cells.length; ++i) {
      if (cells[i].right > cells[i + 1].left + 1) {
        problems.push(`in the row of "${row.children[0].textContent.slice(0, 20)}", cell ${i + 1} ` +
                      `(..${Math.round(cells[i].right)}) lies over cell ${i + 2} ` +
                      `(${Math.round(cells[i + 1].left)}..)`);
      }
    }
  }
  const first = box.querySelector('tbody tr > :first-child');
  first.scrollIntoView({block: 'center'});
  const r = first.getBoundingClientRect();
  const top = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  if (!first.contains(top)) {
    problems.push(`"${first.textContent.slice(0, 20)}" is under ${top && top.outerHTML.slice(0, 40)}`);
  }
  box.scrollLeft = 0;
}
return problems;
"""

# What keeps the page from scrolling as one on a phone: a box that scrolls up and down by itself, or
# hides what it holds; and an Animal ID over two lines.
PHONE_SCRIPT = r"""
const problems = [];
for (const element of document.querySelectorAll('body *')) {
  if (getComputedStyle(element).overflowY !== 'visible' &&
      element.scrollHeight > element.clientHeight + 1) {
    problems.push(`a ${element.tagName} of class "${element.className}" scrolls up and down ` +
                  `by itself: ${element.scrollHeight} px in ${element.clientHeight}`);
  }
}
for (const id of document.querySelectorAll('.animals tbody th, .growth tbody th, .behind tbody th')) {
  const range = document.createRange();
  range.selectNodeContents(id);
  const lines = new Set([...range.getClientRects()].map(r => Math.round(r.top))).size;
  if (lines !== 1) problems.push(`the Animal ID "${id.textContent}" takes ${lines} lines`);
}
return problems;
"""

# The box of table `arguments[0]` in view, scrolled sideways to its start or, given true as
# `arguments[1]`, to its end: whether it is wider than its box, and where its rows are in the window.
EDGE_SCRIPT = r"""
const box = document.querySelectorAll('.table')[arguments[0]];
box.scrollIntoView({block: 'start'});
box.scrollLeft = arguments[1] ? box.scrollWidth : 0;
const area = box.getBoundingClientRect();
const rows = box.querySelector('tbody').getBoundingClientRect();
return {wider: box.scrollWidth > box.clientWidth + 1, right: Math.round(area.right),
        top: Math.max(0, Math.ceil(rows.top)),
        bottom: Math.min(window.innerHeight, Math.floor(rows.bottom))};
"""

# The rendered size of the bars of the supplier chart.
BARS_SCRIPT = r"""
return [...document.querySelectorAll('#by-supplier rect.bar')].map(bar => {
  const r = bar.getBoundingClientRect();
  return [bar.getAttribute('class'), r.width, r.height];
});
"""


class Browser:
    """Headless Chromium under Selenium, its window set to a desktop's or a phone's size."""

    def __init__(self):
        options = webdriver.ChromeOptions()
        for option in CHROMIUM_OPTIONS + [f"--user-data-dir={fresh_profile()}"]:
            options.add_argument(option)
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def show(self, page, width, height=900):
        """Loads the page in a window `width` px wide; a headless window is never narrower than
        500 px, so a phone's is emulated."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        self.driver.get(page_url(page))

    def run(self, script):
        return self.driver.execute_script(script)

    def run_with(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def close(self):
        self.driver.quit()


def check_readable(browser, page):
    """At both widths, nothing of the page is out of view or cut off."""
    for width in (DESKTOP, PHONE):
        browser.show(page, width)
        for problem in browser.run(PROBLEMS_SCRIPT):
            fail(f"{page} at {width} px: {problem}")


def check_scrolled_table(browser, page):
    """On the desktop, the animal table scrolls inside its box, its headers staying at the box's
    top and its key and Profit columns in view."""
    for width in (DESKTOP,):
        browser.show(page, width)
        seen = browser.run(SCROLLED_SCRIPT)
        top, bottom, left, right = seen["area"]
        where = f"{page} at {width} px, the animal table scrolled"
        check(seen["scrolled"] > 1000, f"{where}: it did not scroll inside its box: {seen}")
        check(top - 1 <= seen["headerTop"] <= top + 1 and -1 <= top < seen["window"],
              f"{where}: the headers are not at the top of the box in view: {seen}")
        check(seen["firstRowTop"] < top, f"{where}: the rows did not move under the headers")
        check(left - 1 <= seen["key"][0] and seen["key"][1] <= right + 1,
              f"{where}: the Animal ID column is out of view: {seen}")
        check(left - 1 <= seen["profit"][0] and seen["profit"][1] <= right + 1,
              f"{where}: the Profit column is out of view: {seen}")


def check_cells_apart(browser, page):
    """At both widths, no cell of a table lies over another at rest; scrolled sideways, cells slide
    under the first column alone."""
    for width in (DESKTOP, PHONE):
        browser.show(page, width)
        for scrolled in (False, True):
            for problem in browser.run_with(OVERLAPS_SCRIPT, scrolled):
                fail(f"{page} at {width} px{', scrolled' if scrolled else ''}: {problem}")


def edge_brightness(browser, table, at_end):
    """The mean brightness of the last 3 pixel columns of a table's box, over its rows in view;
    and whether the table is wider than its box."""
    seen = browser.run_with(EDGE_SCRIPT, table, at_end)
    shot = os.path.join(WORK, "edge.png")
    browser.screenshot(shot)
    _, _, channels, rows = decode_png(shot)
    pixels = [sum(row[x * channels:x * channels + 3]) / 3
              for row in rows[seen["top"]:seen["bottom"]]
              for x in range(seen["right"] - 3, seen["right"])]
    return (sum(pixels) / len(pixels) if pixels else 255), seen["wider"]


def check_phone(browser, page):
    """On a phone the page scrolls as one and no Animal ID takes two lines; a table wider than
    the screen shows a shadow on its right edge, which goes once the table is scrolled to its end,
    and a table that fits shows none."""
    browser.show(page, PHONE)
    for problem in browser.run(PHONE_SCRIPT):
        fail(f"{page} at {PHONE} px: {problem}")
    wider_tables = 0
    for table in range(browser.run("return document.querySelectorAll('.table').length")):
        at_rest, wider = edge_brightness(browser, table, False)
        at_end, _ = edge_brightness(browser, table, True)
        where = f"{page} at {PHONE} px, table {table + 1}"
        if wider:
            wider_tables += 1
            check(at_rest < at_end - 25,
                  f"{where} is wider than the screen, but its right edge shows no shadow: "
                  f"brightness {at_rest:.0f} at rest, {at_end:.0f} at its end")
        else:
            check(at_rest > 230, f"{where} fits the screen, but its right edge is dark: {at_rest:.0f}")
    check(wider_tables > 0, f"{page} at {PHONE} px: no table is wider than the screen")


def check_small_loss_visible(browser):
    """A loss of 30 beside a profit of 4960 is a bar a person can see."""
    browser.show("loss_beside_profit.html", DESKTOP)
    bars = browser.run(BARS_SCRIPT)
    loss = [bar for bar in bars if bar[0] == "bar loss"]
    check(len(bars) == 2 and len(loss) == 1 and loss[0][2] >= 1.9,
          f"the loss of 30 beside a profit of 4960 is not visible: {bars}")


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


def check_screenshot(browser, width, height, name):
    """A screenshot of the test herd's page that is not blank and shows both bar colours."""
    shot = os.path.join(WORK, name)
    browser.show("herd.html", width, height)
    browser.screenshot(shot)
    shot_width, shot_height, channels, rows = decode_png(shot)
    check((shot_width, shot_height) == (width, height),
          f"screenshot of {shot_width}x{shot_height}, not {width}x{height}")
    counts = {}
    for row in rows[::2]:
        for x in range(0, shot_width * channels, channels * 2):
            pixel = row[x:x + 3]
            counts[pixel] = counts.get(pixel, 0) + 1
    total = sum(counts.values())
    white = counts.get(b"\xff\xff\xff", 0)
    check(total - white > total // 20, f"{name} is nearly blank: {white} of {total} white")
    # The solid profit bars and the stripes of the loss bars, as the style sheet colours them.
    check(counts.get(bytes.fromhex("1b5e20"), 0) > 300, f"no profit bar on {name}")
    check(counts.get(bytes.fromhex("a4161a"), 0) > 20, f"no loss bar on {name}")


class Dom(html.parser.HTMLParser):
    """Counts what the rendered DOM holds: tables and their body rows, charts (each figure, which
    may hold a chart in pieces) and their bars."""

    def __init__(self, text):
        super().__init__()
        self.table_rows, self.chart_bars, self.scripts, self._in_body = [], [], 0, False
        self.animal_lines, self.behind_lines = 0, 0
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        classes = (dict(attrs).get("class") or "").split()
        if tag == "table":
            self.table_rows.append(0)
        elif tag == "tbody":
            self._in_body = True
        elif tag == "tr" and self._in_body:
            self.table_rows[-1] += 1
        elif tag == "figure":
            self.chart_bars.append(0)
        elif tag == "rect" and "bar" in classes:
            self.chart_bars[-1] += 1
        elif tag == "script":
            self.scripts += 1
        elif tag == "polyline":
            self.animal_lines += 1
            self.behind_lines += "behind" in classes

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


def check_weighed_dom(page, tables, animal_lines):
    """The growth section's tables and chart in the rendered DOM: the rows of the animals falling
    behind, then of the tables after it (growth, by supplier, by breed, by sale year, each
    animal); one line per animal weighed, those falling behind among them."""
    dom = Dom(chromium("--dump-dom", page_url(page)))
    check(dom.table_rows[1:] == tables and dom.table_rows[0] > 0,
          f"{page}: table rows {dom.table_rows}, expected some falling behind, then {tables}")
    check(dom.animal_lines == animal_lines and dom.behind_lines == dom.table_rows[0],
          f"{page}: {dom.animal_lines} lines of animals ({dom.behind_lines} falling behind), "
          f"expected {animal_lines} ({dom.table_rows[0]})")
    check(dom.scripts == 0, f"{page}: {dom.scripts} scripts")


def check_printed(suppliers, page="big.html", weighed=False):
    pdf = os.path.join(WORK, page.replace(".html", ".pdf"))
    chromium(f"--print-to-pdf={pdf}", "--no-pdf-header-footer", page_url(page))
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    check(re.search(r"^Page size:.*\(A4\)", info, re.M), f"not A4: {info}")
    # The header rows are told apart by what follows the Animal ID: a header that wraps stands on
    # its last line, beside the one-line headers (vertical-align: bottom).
    header_of = {"supplier": re.compile(r"^\s*Supplier\s+Animals\s+Costs"),
                 "year": re.compile(r"^\s*Year\s+Sold\s"),
                 "animal": re.compile(r"^\s*Animal ID\s+Supplier\s")}
    if weighed:
        header_of["growth"] = re.compile(r"^\s*Animal ID\s+Weighings\s")
        header_of["behind"] = re.compile(r"^\s*Animal ID\s+(?!Weighings|Supplier)\S")
    amount = r"−?\d{1,3}(?:[ \u202f]\d{3})*\.\d\d"  # pdftotext writes U+202F as a space
    money_cells = rf"\s+\d+\s+{amount}\s+{amount}\s+{amount}[a-z]?"  # a profit may have a footnote
    money = money_cells + r"\s*$"
    names = "|".join(re.escape(name) for name in suppliers)
    row_of = {"supplier": re.compile(rf"^\s*(?:{names}){money}"),
              "year": re.compile(rf"^\s*(?:20\d\d|unknown){money}"),
              "animal": re.compile(r"^\s*\d{12}\s+[A-Z]")}
    if weighed:
        # A supplier's mean daily gain (or "–" and a footnote) and its animals falling behind.
        row_of["supplier"] = re.compile(
            rf"^\s*(?:{names}){money_cells}\s+(?:−?\d+\.\d\d|–[a-z])\s+\d+\s*$")
        row_of["growth"] = re.compile(r"^\s*\d{12}\s+\d+\s+\d\d/\d\d/\d{4}\s")
        row_of["behind"] = re.compile(r"^\s*\d{12}\s+−?\d+\.\d\d\s+\d\d/\d\d/\d{4}\s")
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
    check(pages_with_rows["animal"] >= 10 and pages_with_rows["supplier"] >= 2
          and (not weighed or pages_with_rows["growth"] >= 10 and pages_with_rows["behind"] >= 1),
          f"{page}: {pages} pages; pages holding rows of each table: {pages_with_rows}")


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
shutil.copy(os.path.join(CASES, "herd.txt"), os.path.join(WORK, "herd.txt"))
suppliers = write_big_herd(os.path.join(WORK, "big.txt"))
report("herd.txt", "herd.html")
report("big.txt", "big.html")
for name, animals in HOSTILE_HERDS.items():
    write_herd(f"{name}.txt", animals)
    report(f"{name}.txt", f"{name}.html")
# The pages with a growth section: the test herd weighed weekly, the big herd every ten days (over
# 20,000 weighings), and the suppliers of 60,000 characters beside their mean gains.
WEIGHED = {"herd": 7, "big": 10, "few_long_names": 7}
for name, every in WEIGHED.items():
    write_weighings(os.path.join(WORK, f"{name}.txt"),
                                            os.path.join(WORK, f"{name}-weighings.csv"), every)
    report(f"{name}.txt", f"{name}-weighed.html", "--weighings", f"{name}-weighings.csv",
           "--target-weight", "600")
WEIGHED_PAGES = [f"{name}-weighed.html" for name in WEIGHED]
browser = Browser()
try:
    check_screenshot(browser, DESKTOP, 1800, "report.png")
    check_screenshot(browser, PHONE, 1600, "report-phone.png")
    for page in ["herd.html", "big.html"] + [f"{name}.html" for name in HOSTILE_HERDS]:
        check_readable(browser, page)
    for page in WEIGHED_PAGES:
        check_readable(browser, page)
    check_scrolled_table(browser, "big.html")
    check_scrolled_table(browser, "big-weighed.html")
    for page in ["herd.html", "big.html"] + [f"{name}.html" for name in HOSTILE_HERDS]:
        check_cells_apart(browser, page)
    for page in WEIGHED_PAGES:
        check_cells_apart(browser, page)
    for page in ("herd.html", "big.html", "long_names.html", "big-weighed.html"):
        check_phone(browser, page)
    check_small_loss_visible(browser)
finally:
    browser.close()
check_dom("herd.html", animals=13, suppliers=4, years=4)
check_dom("big.html", animals=1000, suppliers=len(suppliers), years=12)
check_weighed_dom("big-weighed.html", [1000, len(suppliers), 5, 12, 1000],
                  animal_lines=1000)  # each has its weight in, if nothing else
check_printed(suppliers)
check_printed(suppliers, "big-weighed.html", weighed=True)
if failures:
    sys.exit(1)
print("the page fits a desktop's and a phone's screen, hostile herds included, and prints on A4 "
      "with a header row above the rows of every page")
