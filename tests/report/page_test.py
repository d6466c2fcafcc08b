#!/usr/bin/env python3
"""herd report: the page's figures, read back from its HTML, against values worked out by hand;
the figures against the accounting menu's totals for the same keys; what is escaped; and the
command's exit statuses, messages and files.

Usage: page_test.py CASES WORK PROGRAM...
  CASES    tests/report (herd.txt: 13 animals, several suppliers and years, sold and unsold)
  WORK     a scratch folder (emptied first)
  PROGRAM  the program command, which may start with an emulator: wine /path/herd.exe
"""

import html.parser
import os
import re
import select
import shutil
import subprocess
import sys
import time

CASES, WORK = sys.argv[1], sys.argv[2]
HERD = sys.argv[3:]
FOLDER = os.path.join(WORK, "folder")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def expect_equal(got, expected, what):
    check(got == expected, f"{what}:\n  got      {got!r}\n  expected {expected!r}")


def fresh_folder():
    shutil.rmtree(FOLDER, ignore_errors=True)
    os.makedirs(FOLDER)


def put(name, data):
    with open(os.path.join(FOLDER, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def read(name):
    with open(os.path.join(FOLDER, name), "rb") as f:
        return f.read()


def run(status, *arguments, stdin=b""):
    """Runs the program in the folder; returns its standard output and error."""
    done = subprocess.run(HERD + list(arguments), cwd=FOLDER, input=stdin, capture_output=True,
                          timeout=120)
    check(done.returncode == status,
          f"herd {' '.join(arguments)} exited with {done.returncode}, not {status}; "
          f"stderr: {done.stderr[:600]!r}")
    return done.stdout, done.stderr


class Page(html.parser.HTMLParser):
    """The parts of a report page a reader sees: headings, figures, tables, charts, notes."""

    VOID = {"meta", "br", "img", "input", "link", "hr", "wbr"}

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.stack = []  # (tag, classes) of the open elements
        self.elements = {}
        self.h1 = ""
        self.period = ""
        self.figures = []  # [name, value] of the herd in numbers
        self.tables = []  # each a list of rows, each a list of cell texts; row 0 the header
        self.charts = []  # each a list of [classes, title] of its bars
        self.notes = []
        self.texts = []
        self.section = ""
        self.section_notes = {}  # each section's id: its notes
        self.marks = {}  # each section's id: the footnote letters marked in it, in order
        self.feed(text)
        self.close()

    def inside(self, tag, css_class=None):
        return any(t == tag and (css_class is None or css_class in c) for t, c in self.stack)

    def handle_starttag(self, tag, attrs):
        classes = (dict(attrs).get("class") or "").split()
        self.elements[tag] = self.elements.get(tag, 0) + 1
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag in ("td", "th"):
            self.tables[-1][-1].append("")
        elif tag == "sup":
            self.data("^")
        elif tag == "svg" and "chart" in classes:
            self.charts.append([])
        elif tag == "rect" and "bar" in classes:
            self.charts[-1].append([" ".join(classes), ""])
        elif tag == "div" and self.inside("dl"):
            self.figures.append(["", ""])
        elif tag == "p" and "note" in classes:
            self.notes.append("")
        elif tag == "section":
            self.section = dict(attrs).get("id", "")
        if tag not in self.VOID:
            self.stack.append((tag, classes))

    def handle_endtag(self, tag):
        if tag == "p" and self.stack and "note" in self.stack[-1][1]:
            self.section_notes.setdefault(self.section, []).append(self.notes[-1])
        while self.stack:
            if self.stack.pop()[0] == tag:
                break

    def handle_data(self, data):
        self.texts.append(data)
        self.data(data)

    def data(self, text):
        if self.inside("sup") and not self.inside("p", "note") and text != "^":
            self.marks.setdefault(self.section, []).append(text)
        if self.inside("td") or self.inside("th"):
            self.tables[-1][-1][-1] += text
        elif self.inside("h1"):
            self.h1 += text
        elif self.inside("p", "period"):
            self.period += text
        elif self.inside("p", "note"):
            self.notes[-1] += text
        elif self.inside("dt"):
            self.figures[-1][0] += text
        elif self.inside("dd"):
            self.figures[-1][1] += text
        elif self.inside("title") and self.inside("rect", "bar"):
            self.charts[-1][-1][1] += text


# The test herd, worked out by hand. Days: 05/01/24 to 10/06/24 is 26 + 29 + 31 + 30 + 31 + 10 =
# 157 days (2024 is a leap year); profits are the gross sale price less cost and processing cost;
# breakeven is (cost + processing cost) / weight out. Footnotes are lettered from a in each table,
# in the order they are first needed: here ^a marks a date that names no day, ^b a sale not after
# the purchase, ^c no weight out.
ANIMAL_HEADER = ["Animal ID", "Supplier", "Breed", "Sex", "Bought", "Sold", "Days on farm",
                 "Weight in (kg)", "Weight out (kg)", "Kg gained", "Average daily gain (kg/day)",
                 "Costs (€)", "Gross sale price (€)", "Profit (€)",
                 "Breakeven per kg (€/kg)"]
ANIMALS = [
    ["000000000001", "Mary Byrne", "Angus", "m", "05/01/24", "10/06/24", "157", "300", "550",
     "250", "1.59", "850.00", "1 925.00", "1 075.00", "1.55"],
    ["000000000002", "Mary Byrne", "Hereford", "f", "20/02/23", "15/09/23", "207", "280", "500",
     "220", "1.06", "740.00", "1 600.00", "860.00", "1.48"],
    ["000000000003", "Mary Byrne", "Limousin", "m", "01/03/25", "", "", "350", "", "", "",
     "950.00", "", "", ""],
    ["000000000004", "Tom Walsh", "Charolais", "m", "10/10/23", "20/03/24", "162", "400", "420",
     "20", "0.12", "1 280.00", "1 218.00", "-62.00", "3.05"],
    ["000000000005", "Tom Walsh", "Angus", "f", "15/04/24", "01/11/24", "200", "250", "480",
     "230", "1.15", "680.00", "1 800.00", "1 120.00", "1.42"],
    ["000000000006", "Tom Walsh", "Hereford", "m", "02/05/25", "31/02/25", "–^a", "300", "510",
     "210", "–^a", "765.00", "1 581.00", "816.00", "1.50"],
    ["000000000007", "Ann Kelly", "Limousin", "f", "12/06/24", "12/06/24", "0", "320", "330",
     "10", "–^b", "935.00", "1 353.00", "418.00", "2.83"],
    ["000000000008", "Ann Kelly", "Angus", "m", "01/07/24", "", "", "260", "", "", "", "600.00",
     "", "", ""],
    ["000000000009", "Ann Kelly", "frecian", "m", "##/##/##", "##/##/##", "–^a", "250", "850",
     "600", "–^a", "455.00", "6.10", "-448.90", "0.54"],
    ["000000000010", "Sean O Neill", "Charolais", "f", "03/08/23", "05/01/24", "155", "380", "0",
     "–^c", "–^c", "1 070.00", "0.00", "-1 070.00", "–^c"],
    ["000000000011", "Sean O Neill", "Hereford", "m", "20/12/24", "10/12/24", "–^b", "290", "450",
     "160", "–^b", "790.00", "1 530.00", "740.00", "1.76"],
    ["000000000012", "Sean O Neill", "Angus", "f", "14/02/25", "30/09/25", "228", "310", "520",
     "210", "0.92", "870.00", "1 872.00", "1 002.00", "1.67"],
    ["000000000013", "Mary Byrne", "Angus", "m", "11/11/22", "28/04/23", "168", "270", "505",
     "235", "1.40", "675.00", "1 944.25", "1 269.25", "1.34"],
]
MONEY_HEADER = ["Costs (€)", "Revenues (€)", "Profit (€)"]
# Ann Kelly's revenues 1353 + 0 + 6.1 are added in single precision, as the accounting menu adds
# them: 1359.0999755859375, which is 1359.10 to the cent. Her loss holds the 600.00 of animal 8,
# still on the farm (^a); her animals sold lost 30.90 too. Mary Byrne's animal 3, still on the
# farm, makes no loss of hers.
SUPPLIERS = [
    ["Supplier", "Animals"] + MONEY_HEADER,
    ["Ann Kelly", "3", "1 990.00", "1 359.10", "-630.90^a"],
    ["Mary Byrne", "4", "3 215.00", "5 469.25", "2 254.25"],
    ["Sean O Neill", "3", "2 730.00", "3 402.00", "672.00"],
    ["Tom Walsh", "3", "2 725.00", "4 599.00", "1 874.00"],
]
# Animals 3 and 8 are still on the farm; animal 9 has sale details but a sold date of ##/##/##.
YEARS = [
    ["Year", "Sold"] + MONEY_HEADER,
    ["2023", "2", "1 415.00", "3 544.25", "2 129.25"],
    ["2024", "6", "5 605.00", "7 826.00", "2 221.00"],
    ["2025", "2", "1 635.00", "3 453.00", "1 818.00"],
    ["unknown", "1", "455.00", "6.10", "-448.90"],
]
# Eleven animals are sold, having sale details (all but 3 and 8, still on the farm, which cost
# 950 + 600); ten of them have their sold flag set (not 9). The money adds up: the revenues less
# the costs of the animals sold are the profit of the years' table, and less the costs of the
# animals on the farm that of the whole herd, the suppliers' table.
FIGURES = [["Animals", "13"], ["Sold", "11"], ["Still on the farm", "2"], ["Sold flag set", "10"],
           ["Revenues (€)", "14 829.35"], ["−Costs of the animals sold (€)", "9 110.00"],
           ["=Profit of the animals sold (€)", "5 719.35"],
           ["−Costs of the animals still on the farm (€)", "1 550.00"],
           ["=Profit of the whole herd (€)", "4 169.35"]]


def page_form(cell):
    """A figure as the page shows it: the tables above write a space between groups of digits and
    a hyphen for the minus sign, the page a narrow no-break space (U+202F) and U+2212."""
    match = re.fullmatch(r"(-?\d{1,3}(?: \d{3})*(?:\.\d+)?)(\^[a-z])?", cell)
    if match:
        return match.group(1).replace(" ", "\u202f").replace("-", "\u2212") + (match.group(2) or "")
    return cell


def in_page_form(table):
    return [[page_form(cell) for cell in row] for row in table]


def number(cell):
    """The value of a figure as the page shows it, without its footnote's mark."""
    cell = re.sub(r"\^[a-z]+$", "", cell)
    return float(cell.replace("\u202f", "").replace("\u2212", "-").replace(",", "."))


def cents(cell):
    return round(number(cell) * 100)


def check_test_herd():
    fresh_folder()
    shutil.copy(os.path.join(CASES, "herd.txt"), os.path.join(FOLDER, "herd.txt"))
    out, err = run(0, "report", "herd.txt", "herd.html")
    expect_equal(out, b"herd.html: 13 animals written\n", "report to a file")
    expect_equal(err, b"", "report to a file: standard error")
    written = read("herd.html")
    to_stdout, _ = run(0, "report", "herd.txt")
    check(to_stdout == written, "the page on standard output differs from the page in the file")
    page = Page(written.decode("utf-8"))
    expect_equal(page.h1, "Herd report: herd.txt", "heading")
    expect_equal(page.period, "Animals bought from 11/11/2022 to 02/05/2025 (and 1 date that "
                 "names no day of the calendar)", "date range of the purchases")
    expect_equal(page.figures, in_page_form(FIGURES), "the herd in numbers")
    check(len(page.tables) == 3, f"{len(page.tables)} tables, not 3")
    if len(page.tables) == 3:
        expect_equal(page.tables[0], in_page_form(SUPPLIERS), "by supplier")
        expect_equal(page.tables[1], in_page_form(YEARS), "by sale year")
        expect_equal(page.tables[2], in_page_form([ANIMAL_HEADER] + ANIMALS), "each animal")
    expected_bars = [[("bar loss" if row[-1].startswith("-") else "bar profit"),
                      f"{row[0]}: {page_form(row[-1]).split('^')[0]} €"]
                     for table in (SUPPLIERS, YEARS) for row in table[1:]]
    expect_equal([bar for chart in page.charts for bar in chart], expected_bars,
                 "chart bars (one per supplier, then one per year)")
    check(len(page.charts) == 2 and len(page.charts[0]) == 4, "two charts, 4 bars in the first")
    notes = " ".join(page.notes)
    check_footnotes(page)
    check_sum_adds_up(page)
    check("The 2 animals still on the farm are not in this table" in notes,
          "the sale-year table does not say that animals still on the farm are left out")
    return written


def check_footnotes(page):
    """In each part of the page, the footnotes marked are lettered from a in the order they are
    first marked, and each has its note below, in that order."""
    check(page.marks, "no footnote is marked on the page")
    for section, marks in page.marks.items():
        letters = list(dict.fromkeys(marks))
        expect_equal(letters, [chr(ord("a") + n) for n in range(len(letters))],
                     f"the footnote marks of {section}, in their order")
        noted = [note[1] for note in page.section_notes.get(section, []) if note.startswith("^")]
        expect_equal(noted, letters, f"the footnotes below {section}")


def check_sum_adds_up(page):
    """The herd in numbers adds up to the cent on the page: revenues less the costs of the animals
    sold are their profit, which the sale years add up to; less the costs of the animals still on
    the farm, the whole herd's, which the suppliers add up to."""
    figures = {name.lstrip("−="): value for name, value in page.figures}
    revenues, sold_costs, sold_profit, farm_costs, whole = (
        cents(figures[name + " (€)"]) for name in (
            "Revenues", "Costs of the animals sold", "Profit of the animals sold",
            "Costs of the animals still on the farm", "Profit of the whole herd"))
    check(revenues - sold_costs == sold_profit and sold_profit - farm_costs == whole,
          f"the herd in numbers does not add up: {page.figures}")
    years = sum(cents(row[-1]) for row in page.tables[1][1:])
    suppliers = sum(cents(row[-1]) for row in page.tables[0][1:])
    check(years == sold_profit, f"the sale years add up to {years / 100}, not {sold_profit / 100}")
    check(suppliers == whole, f"the suppliers add up to {suppliers / 100}, not {whole / 100}")
    for table in page.tables[:2]:
        for row in table[1:]:
            check(cents(row[3]) - cents(row[2]) == cents(row[4]),
                  f"revenues less costs are not the profit: {row}")


def check_large_herd_adds_up():
    """A herd of 900 animals bought from 7 suppliers, sold over 9 years or still on the farm, for
    over a million euros: added in single precision, as the accounting menu adds, its sums would be
    off by cents and no longer add up."""
    fresh_folder()
    lines = ["900"]
    for i in range(1, 901):
        lines += [f"{i:012d}", f"Supplier {'ABCDEFG'[i % 7]}", f"{i % 28 + 1:02d}/01/16", "Angus",
                  "m", str(900 + i % 500), "300"]
        if i % 5 == 0:
            lines += ["0", "0", "unfilled", "0", "0", "0"]
        else:
            gross = 1000 + (i * 7919) % 100000 / 100
            lines += [str(40 + i % 30), "3.1", f"01/06/{17 + i % 9:02d}", "1", "500", f"{gross:.2f}"]
    put("large.txt", "\n".join(lines) + "\n")
    out, _ = run(0, "report", "large.txt")
    check_sum_adds_up(Page(out.decode("utf-8")))


def check_decimal_comma(point_html):
    """--decimal-comma writes every figure of the page with a comma for the point, and nothing
    else differently."""
    out, err = run(0, "report", "--decimal-comma", "herd.txt", "comma.html")
    expect_equal(err, b"", "--decimal-comma: standard error")
    comma, point = Page(read("comma.html").decode("utf-8")), Page(point_html.decode("utf-8"))

    def with_comma(cell):
        return re.sub(r"(?<=[0-9])\.(?=[0-9])", ",", cell)

    expect_equal(comma.tables, [[[with_comma(cell) for cell in row] for row in table]
                                for table in point.tables], "--decimal-comma: the tables")
    expect_equal(comma.figures, [[name, with_comma(value)] for name, value in point.figures],
                 "--decimal-comma: the herd in numbers")
    expect_equal(comma.charts, [[[kind, with_comma(title)] for kind, title in chart]
                                for chart in point.charts], "--decimal-comma: the charts")
    check(any("," in cell for table in comma.tables for row in table for cell in row),
          "--decimal-comma: no decimal comma in the tables")


def check_long_names():
    """Names far longer than a cell can show are cut with an ellipsis: the page holds their start,
    never the whole of them."""
    fresh_folder()
    names = ["W" * 60000, "語" * 60000, "&<" * 30000 + "end"]
    lines = [str(len(names))]
    for i, name in enumerate(names, 1):
        lines += [f"{i:012d}", name, "01/02/24", name, "m", "800", "300", "50", "3", "01/09/24",
                  "1", "500", "1500"]
    put("long.txt", "\n".join(lines) + "\n")
    out, _ = run(0, "report", "long.txt")
    page = Page(out.decode("utf-8"))
    for row, name in zip(page.tables[0][1:], sorted(names)):
        expect_equal(row[0], name[:80] + "…", "a long supplier name in the supplier table")
    for row in page.tables[2][1:]:
        check(len(row[1]) == 81 and len(row[2]) == 81, f"long names not cut: {len(row[1])}")
    check(len(out) < 100000, f"a page of {len(out)} bytes for three animals")


def check_short_stay():
    """Over fewer than 14 days on the farm gut fill swamps the gain: an animal sold after 13 days
    shows none, one sold after 14 does."""
    fresh_folder()
    lines = ["2"]
    for i, (sold, weight_out) in enumerate((("14/02/24", "313"), ("15/02/24", "314")), 1):
        lines += [f"{i:012d}", "Ann", "01/02/24", "Angus", "m", "800", "300", "50", "3", sold,
                  "1", weight_out, "1500"]
    put("short.txt", "\n".join(lines) + "\n")
    out, _ = run(0, "report", "short.txt")
    page = Page(out.decode("utf-8"))
    gains = [(row[6], row[9], row[10]) for row in page.tables[2][1:]]
    expect_equal(gains, [("13", "13", "–^a"), ("14", "14", "1.00")], "gains of 13 and 14 days")
    check(any(note.startswith("^a Sold within 14 days of its purchase") for note in page.notes),
          f"no footnote for a stay of 13 days: {page.notes}")


def accounting_session(keys):
    """The console input that asks the accounting menu for every total of every key."""
    lines = ["20", "2", "herd.txt", "11"]
    for options, key in keys:
        for option in options:
            lines += [option, "1", key]
    return ("\n".join(lines + ["0", "14"]) + "\n").encode()


def dialogue_amount(segment):
    """The amount a total printed at the end of its dialogue; none when it printed a text."""
    last = [line for line in segment.split("\n") if line.strip()][-1]
    loss = last.endswith("\teuros")
    match = re.search(r"(-?[0-9.]+(?:e[+-][0-9]+)?)(\teuros)?$", last)
    if not match or not re.search(r"[0-9]", match.group(1)):
        return None
    return -float(match.group(1)) if loss else float(match.group(1))


def check_accounting_agrees(page_html):
    """The page's costs, revenues and profits are what options 1-9 print for the same keys."""
    page = Page(page_html.decode("utf-8"))
    keys = [(("1", "4", "7"), row[0]) for row in page.tables[0][1:]]
    keys += [(("3", "6", "9"), "/" + row[0][2:]) for row in page.tables[1][1:]
             if row[0] != "unknown"]
    expected = [number(row[column]) for row in page.tables[0][1:] for column in (2, 3, 4)]
    expected += [number(row[column]) for row in page.tables[1][1:] if row[0] != "unknown"
                 for column in (2, 3, 4)]
    out, _ = run(0, stdin=accounting_session(keys))
    segments = out.decode("utf-8").split("Here is your Accounting Menu")[1:]
    amounts = [dialogue_amount(segment) for segment in segments[:len(expected)]]
    compared = 0
    for shown, printed in zip(expected, amounts):
        if printed is None:
            continue
        compared += 1
        # The dialogue shows six significant digits; the page two decimals of the same sum.
        check(abs(shown - printed) <= abs(printed) * 5e-6 + 0.005,
              f"the page shows {shown}, the accounting menu {printed}")
    check(compared >= 20, f"only {compared} totals of the accounting menu could be compared")


def check_escaping():
    fresh_folder()
    name = "a&'b.txt"
    evil = '<script>alert("x")</script> & \'q\' \x1b[2J<invalid>'
    record = ["000000000001", evil, "01/01/24", "<b>Angus</b>", "m<i>", "1", "2", "3", "4",
              "<img/src=x>", "1", "5", "3e+38", "000000000002", evil, "02/01/24", "x", "f", "1",
              "2", "3", "4", "03/01/24", "1", "5", "3e+38"]
    # Two bytes that are not UTF-8 end each supplier name.
    data = ("2\n" + "\n".join(record) + "\n").encode().replace(b"<invalid>", b"\xff\xfe")
    put(name, data)
    out, _ = run(0, "report", name)
    check(b"<script" not in out and b"<img" not in out and b"<b>" not in out and b"\x1b" not in out,
          "text from the file reached the page as markup or controls")
    text = out.decode("utf-8")  # raises if any byte is not UTF-8
    page = Page(text)
    check(page.elements.get("script", 0) == 0 and page.elements.get("img", 0) == 0
          and page.elements.get("b", 0) == 0 and page.elements.get("i", 0) == 0,
          f"the page holds elements from the file: {page.elements}")
    expect_equal(page.h1, "Herd report: a&'b.txt", "escaped file name")
    supplier = '<script>alert("x")</script> & \'q\' \ufffd[2J\ufffd\ufffd'
    expect_equal(page.tables[0][1][0], supplier, "escaped supplier name")
    expect_equal(page.tables[2][1][3], "m<i>", "escaped sex")
    # Two gross sale prices of 3e+38 add up beyond the largest single-precision number.
    expect_equal(page.tables[0][1][3:], ["–^a", "–^a"], "revenues too large to add up")
    expect_equal(dict(page.figures).get("Revenues (€)"), "–^a", "herd revenues too large to add up")
    check(any(n.startswith("^a Too large to show") for n in page.notes),
          "no footnote for a sum too large")
    check_footnotes(page)
    shown = [cell for table in page.tables for row in table for cell in row]
    shown += [value for _, value in page.figures]
    check(not any(re.search(r"inf|nan", cell, re.IGNORECASE) for cell in shown),
          "inf or nan on the page")


def check_empty_and_damaged():
    for name, content in (("zero.txt", "0\n"), ("empty.txt", "")):
        fresh_folder()
        put(name, content)
        out, err = run(0, "report", name, "page.html")
        expect_equal(out, f"page.html: 0 animals written\n".encode(), f"report of {name}")
        page = Page(read("page.html").decode("utf-8"))
        check("The herd data file holds no animals." in "".join(page.texts),
              f"{name}: the page does not say there are no animals")
        check(not page.tables and not page.charts, f"{name}: tables or charts on an empty page")
    fresh_folder()
    put("short.txt", "2\n000000000001\nAnn\n")
    put("big.txt", "1001\n")
    put("negative.txt", "-1\n")
    put("photo.jpg", b"\xff\xd8\xff\xe0 JFIF")  # another kind of file, not an empty herd
    put("my list.csv", "\ufeffAnimal ID;Supplier;Cost\r\n000000000001;Ann;5\r\n")
    put("sheet.xlsx", b"PK\x03\x04" + b"0" * 26 + b"[Content_Types].xml")
    os.mkdir(os.path.join(FOLDER, "folder.txt"))
    for name, message in (
            ("my list.csv", 'my list.csv: is a CSV file, not a herd data file; to make a herd data '
                            'file of it: herd import "my list.csv" HERDFILE'),
            ("sheet.xlsx", "sheet.xlsx: is an Excel workbook (.xlsx), not a herd data file; to "
                           "make a herd data file of it: herd import sheet.xlsx HERDFILE"),
            ("missing.txt", "missing.txt: no such file"),
            ("folder.txt", "folder.txt: is not a regular file"),
            ("short.txt", "short.txt: is not a valid herd data file; no report was written"),
            ("negative.txt", "negative.txt: is not a valid herd data file; no report was written"),
            ("photo.jpg", "photo.jpg: is not a valid herd data file; no report was written"),
            ("big.txt", "big.txt: holds more records than the register has slots; "
                        "no report was written")):
        out, err = run(1, "report", name, "page.html")
        expect_equal(err, (message + "\n").encode(), f"report of {name}")
        expect_equal(out, b"", f"report of {name}: standard output")
        check(not os.path.exists(os.path.join(FOLDER, "page.html")), f"{name}: a page was written")
        out, err = run(1, "report", name)
        expect_equal(out, b"", f"report of {name} to standard output")


def check_command_line():
    fresh_folder()
    out, _ = run(0, "report", "--help")
    check(b"\n  herd report herd.txt herd.html\n" in out, "report --help: no example")
    check(b"\n  herd report [--decimal-comma] HERDFILE [HTMLFILE] [--replace]\n" in out,
          "report --help: no usage")
    for arguments in (["report"], ["report", "a.txt", "b.html", "c.html"],
                      ["report", "a.txt", "--force"], ["report", "a.txt", "--replace"]):
        out, err = run(2, *arguments)
        check(err.startswith(b"herd: ") and b"\nUsage:\n" in err and out == b"",
              f"herd {' '.join(arguments)}: no usage")
    expect_equal(err.split(b"\n")[0], b"herd: --replace needs an HTML file to replace",
                 "--replace without an HTML file")
    shutil.copy(os.path.join(CASES, "herd.txt"), os.path.join(FOLDER, "herd.txt"))
    put("page.html", "old\n")
    out, err = run(1, "report", "herd.txt", "page.html")
    expect_equal(err, b"page.html: already exists; add --replace to replace it\n", "no --replace")
    expect_equal(read("page.html"), b"old\n", "no --replace")
    out, err = run(0, "report", "--replace", "herd.txt", "page.html")
    check(read("page.html").startswith(b"<!DOCTYPE html>"), "--replace did not replace the page")
    out, err = run(1, "report", "herd.txt", "./herd.txt", "--replace")
    expect_equal(err, b"./herd.txt: is the file being read; choose another name\n", "over itself")
    check(read("herd.txt") == open(os.path.join(CASES, "herd.txt"), "rb").read(),
          "a report over its own herd data file changed it")
    expect_equal(sorted(os.listdir(FOLDER)), ["herd.txt", "page.html"], "files left behind")


def run_on_terminal(status, *arguments):
    """Runs the program in the folder with a pseudo-terminal as its standard output; returns what
    the terminal showed and the standard error."""
    terminal, program_side = os.openpty()
    try:
        process = subprocess.Popen(HERD + list(arguments), cwd=FOLDER, stdin=subprocess.DEVNULL,
                                   stdout=program_side, stderr=subprocess.PIPE)
        os.close(program_side)
        program_side = -1
        shown = b""
        deadline = time.monotonic() + 120
        # The terminal is read while the program runs, so that a page written there cannot fill it.
        while time.monotonic() < deadline:
            if select.select([terminal], [], [], 0.1)[0]:
                try:
                    chunk = os.read(terminal, 65536)
                except OSError:  # the program, the terminal's last writer, has ended
                    chunk = b""
                shown += chunk
                if chunk:
                    continue
            if process.poll() is not None:
                break
        else:
            process.kill()
        err = process.stderr.read()
        process.stderr.close()
        check(process.wait() == status,
              f"herd {' '.join(arguments)} on a terminal exited with {process.returncode}, "
              f"not {status}; stderr: {err[:600]!r}")
        return shown, err
    finally:
        os.close(terminal)
        if program_side >= 0:
            os.close(program_side)


def check_terminal():
    """A page is never poured onto a terminal: without an HTML file, the command names one."""
    if len(HERD) != 1 or os.name != "posix":
        print("terminal checks skipped: they need the program itself on Linux (a pseudo-terminal)")
        return
    fresh_folder()
    shutil.copy(os.path.join(CASES, "herd.txt"), os.path.join(FOLDER, "herd.txt"))
    for herd_file, suggested in (("herd.txt", "herd report herd.txt herd.html"),
                                 ("farm/my herd.txt", 'herd report "farm/my herd.txt" '
                                                      '"farm/my herd.html"'),
                                 ("page.html", "herd report page.html page-report.html"),
                                 ("cows", "herd report cows cows.html")):
        shown, err = run_on_terminal(2, "report", herd_file)
        expect_equal(err, f"herd report: give an HTML file to write: {suggested}\n".encode(),
                     f"report of {herd_file} to a terminal")
        expect_equal(shown, b"", f"report of {herd_file} to a terminal: what the terminal shows")
    expect_equal(sorted(os.listdir(FOLDER)), ["herd.txt"], "files after the refusals")
    shown, err = run_on_terminal(0, "report", "herd.txt", "page.html")
    expect_equal((shown, err), (b"page.html: 13 animals written\r\n", b""),
                 "report to a file, run at a terminal")
    check(read("page.html").startswith(b"<!DOCTYPE html>"), "no page written from a terminal")


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
check_command_line()
page_html = check_test_herd()
check_decimal_comma(page_html)
check_accounting_agrees(page_html)
check_large_herd_adds_up()
check_long_names()
check_short_stay()
check_escaping()
check_empty_and_damaged()
check_terminal()
if failures:
    sys.exit(1)
print("every report check passed")
