#!/usr/bin/env python3
"""herd report with weighing files: the page's growth figures read back from its HTML against a
calculation of this test's own (exact fractions, the least-squares slope written out, days by
Python's datetime), for weighing files in the forms scales and farmers write them: a scale's
session with lines above its header row and electronic IDs with a country code, pounds, a
farmer's sheet of Tag;Date;Weight with decimal commas, a workbook of several sheets, and two
files at once. Then the edges of the falling-behind rule (fewer than 3 gains, a mean of 0 or
less, a gain of exactly three quarters of the mean) and the refusals of bad cells, none of which
writes a page.

Usage: growth_test.py WORK PROGRAM...
  WORK     a scratch folder (emptied first)
  PROGRAM  the program command, which may start with an emulator: wine /path/herd.exe
Run by the system's python3, whose python3-openpyxl writes the workbook.
"""

import datetime
import html.parser
import math
import os
import re
import shutil
import subprocess
import sys
from fractions import Fraction

WORK = sys.argv[1]
HERD = sys.argv[2:]
FOLDER = os.path.join(WORK, "folder")
POUND = Fraction("0.45359237")
TARGET = 600
failures = []

try:
    import openpyxl
except ImportError:
    print("python3-openpyxl is missing: skipped")
    sys.exit(77)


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


def run(status, *arguments):
    done = subprocess.run(HERD + list(arguments), cwd=FOLDER, capture_output=True, timeout=120)
    check(done.returncode == status,
          f"herd {' '.join(arguments)} exited with {done.returncode}, not {status}; "
          f"stderr: {done.stderr[:800]!r}")
    return done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


class Page(html.parser.HTMLParser):
    """The tables of a page (each with its section's id and its class), its paragraphs that say
    why no animal falls behind, its headings of the third level and its animals' lines."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.tables = {}  # (section id, table class): rows, each a list of cell texts
        self.none = []
        self.h3 = []
        self.lines = {}  # the class of an animal's line: how many
        self.section = ""
        self.table = None
        self.inside = []
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        classes = attributes.get("class") or ""
        if tag == "section":
            self.section = attributes.get("id", "")
        elif tag == "table":
            self.table = self.tables.setdefault((self.section, classes), [])
        elif tag == "tr":
            self.table.append([])
        elif tag in ("td", "th"):
            self.table[-1].append("")
        elif tag == "sup":
            self.text("^")
        elif tag == "polyline":
            self.lines[classes] = self.lines.get(classes, 0) + 1
        elif tag == "p" and classes == "none":
            self.none.append("")
        elif tag == "h3":
            self.h3.append("")
        self.inside.append((tag, classes))

    def handle_endtag(self, tag):
        while self.inside and self.inside.pop()[0] != tag:
            pass

    def handle_data(self, data):
        self.text(data)

    def text(self, data):
        tags = [tag for tag, _ in self.inside]
        if "td" in tags or "th" in tags:
            self.table[-1][-1] += data
        elif ("p", "none") in self.inside:
            self.none[-1] += data
        elif "h3" in tags:
            self.h3[-1] += data


def herd_line(animal):
    """The 13 lines of one record of a herd data file."""
    sold = animal.get("sold")
    sale = (["50", "3", sold, "1", str(animal["out"]), "1500"] if sold
            else ["0", "0", "unfilled", "0", "0", "0"])
    return [animal["id"], animal["supplier"], animal["bought"], animal["breed"], "m", "800",
            str(animal["in"])] + sale


def write_herd(animals):
    lines = [str(len(animals))]
    for animal in animals:
        lines += herd_line(animal)
    put("herd.txt", "\n".join(lines) + "\n")


def herd_day(date):
    """The day a herd date dd/mm/yy names, or None."""
    try:
        return datetime.date(2000 + int(date[6:8]), int(date[3:5]), int(date[0:2]))
    except ValueError:
        return None


# The calculation, apart from the program: exact fractions throughout.

def all_weighings(animal, weighed):
    """The animal's weighings: the files' (day: kg), with the weight in on the bought day and the
    weight out on the sold day where the files have none that day, each above 0 kg and on a day."""
    days = dict(weighed)
    for date, kg in ((animal["bought"], animal["in"]), (animal.get("sold", ""), animal.get("out", 0))):
        day = herd_day(date)
        if day is not None and kg > 0 and day not in weighed:
            days[day] = Fraction(kg)
    return sorted(days.items())


def slope(points):
    """The least-squares slope of weight on day; None over fewer than 14 days."""
    if not points or (points[-1][0] - points[0][0]).days < 14:
        return None
    xs = [Fraction((day - points[0][0]).days) for day, _ in points]
    ys = [kg for _, kg in points]
    mean_x, mean_y = sum(xs) / len(xs), sum(ys) / len(ys)
    return (sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys))
            / sum((x - mean_x) ** 2 for x in xs))


def target_day(last_day, last_kg, gain, on_farm):
    if not on_farm:
        return ""
    if last_kg >= TARGET:
        return "reached"
    if gain is None or gain <= 0:
        return ""
    days = math.ceil((TARGET - last_kg) / gain)
    if days > (datetime.date(2099, 12, 31) - last_day).days:
        return "after 2099"
    return (last_day + datetime.timedelta(days)).strftime("%d/%m/%Y")


def two(value):
    """A figure with two decimals, as the page shows it: half away from zero is not assumed,
    so the exact value must not lie on a half cent (the cases below keep away from it)."""
    text = f"{float(value):.2f}".replace("-", "\u2212")
    return "0.00" if text == "\u22120.00" else text


def expected_figures(animals, weighed):
    """For each animal: weighings, last weighed, last weight, daily gain, target day; the animals
    falling behind; the groups' mean gains and counts falling behind."""
    rows, gains = {}, {}
    for animal in animals:
        points = all_weighings(animal, weighed.get(animal["id"], {}))
        gain = slope(points)
        gains[animal["id"]] = gain
        last_day, last_kg = points[-1] if points else (None, None)
        rows[animal["id"]] = [
            animal["id"], str(len(points)), last_day.strftime("%d/%m/%Y") if points else "",
            f"{float(last_kg):.1f}" if points else "", two(gain) if gain is not None else "–^a",
            target_day(last_day, last_kg, gain, "sold" not in animal) if points else ""]
    known = [gains[a["id"]] for a in animals if "sold" not in a and gains[a["id"]] is not None]
    mean = sum(known) / len(known) if known else None
    behind = []
    if len(known) >= 3 and mean > 0:
        behind = [a["id"] for a in animals if "sold" not in a and gains[a["id"]] is not None
                  and gains[a["id"]] < mean * Fraction(3, 4)]
    groups = {}
    for key in ("supplier", "breed"):
        for name in sorted({a[key] for a in animals}):
            own = [gains[a["id"]] for a in animals if a[key] == name and gains[a["id"]] is not None]
            groups[(key, name)] = (two(sum(own) / len(own)) if own else "–^a",
                                   str(sum(1 for a in animals if a[key] == name and a["id"] in behind)))
    return rows, behind, groups


# The herd of the forms: on the farm 101 (Ann, Angus), 102 (Ann, Angus), 123456789012 (Tom,
# Hereford), 105 (Ann, Limousin, weighed within 14 days of its purchase: no gain); sold 104 (Tom,
# Hereford), weighed on its bought day, which takes the place of its weight in.
HERD_ANIMALS = [
    dict(id="000000000101", supplier="Ann", breed="Angus", bought="01/03/24", **{"in": 300}),
    dict(id="000000000102", supplier="Ann", breed="Angus", bought="01/03/24", **{"in": 280}),
    dict(id="123456789012", supplier="Tom", breed="Hereford", bought="15/03/24", **{"in": 310}),
    dict(id="000000000104", supplier="Tom", breed="Hereford", bought="01/03/24", sold="30/09/24",
         out=521, **{"in": 300}),
    dict(id="000000000105", supplier="Ann", breed="Limousin", bought="01/03/24", **{"in": 290}),
]
D = datetime.date
# What the scale read, in kilograms as written (a pound's file writes them in pounds).
WEIGHED = {
    "000000000101": {D(2024, 4, 5): "331.5", D(2024, 5, 3): "356", D(2024, 6, 7): "390.5"},
    "000000000102": {D(2024, 4, 5): "301", D(2024, 5, 3): "309.5", D(2024, 6, 7): "318"},
    "123456789012": {D(2024, 4, 5): "335", D(2024, 6, 7): "392.5"},
    "000000000104": {D(2024, 3, 1): "305", D(2024, 6, 7): "420"},
    "000000000105": {D(2024, 3, 10): "296"},
}
# Weighings the page leaves out: of an animal not in the herd, and before 104 was bought.
LEFT_OUT = [("826000000000977", D(2024, 4, 5), "455"), ("000000000104", D(2024, 2, 28), "290")]
ELECTRONIC = {"000000000101": "372 000000000101", "000000000102": "372000000000102",
              "123456789012": "9826123456789012", "000000000104": "372000000000104",
              "000000000105": "372000000000105", "826000000000977": "826000000000977"}


def rows_of(weighed, left_out=True):
    rows = [(aid, day, kg) for aid, days in weighed.items() for day, kg in days.items()]
    return rows + (LEFT_OUT if left_out else [])


def scale_session(weighed):
    """A scale's session: its name and date above the header row, electronic IDs with a country
    code (some with a space), a time column, kilograms with a point."""
    lines = ["Session,Spring weighing", "Scale,Crush 2", "", "EID,Date,Time,Weight (kg),Notes"]
    for aid, day, kg in rows_of(weighed):
        lines.append(f"{ELECTRONIC[aid]},{day:%d/%m/%Y},08:31,{kg},")
    return {"session.csv": "\r\n".join(lines) + "\r\n"}


def pounds(weighed):
    """Visual IDs without their leading zeros, ISO dates, pounds to a tenth."""
    lines = ["VID,Weigh date,Weight (lb)"]
    for aid, day, kg in rows_of(weighed):
        lines.append(f"{int(aid)},{day:%Y-%m-%d},{float(Fraction(kg) / POUND):.1f}")
    return {"pounds.csv": "\n".join(lines) + "\n"}


def farmers_sheet(weighed):
    """A farmer's sheet: Tag;Date;Weight, d/m/yy dates, decimal commas."""
    lines = ["Tag;Date;Weight"]
    for aid, day, kg in rows_of(weighed):
        lines.append(f"{aid};{day.day}/{day.month}/{day:%y};{kg.replace('.', ',')}")
    return {"sheet.csv": "\n".join(lines) + "\n"}


def workbook(weighed):
    """A workbook: a sheet of notes, then the weighings in two sheets, with real dates and
    numbers, the heading under a title row."""
    book = openpyxl.Workbook()
    book.active.title = "Notes"
    book.active.append(["Feed bought in April"])
    rows = rows_of(weighed)
    for title, part in (("Spring", rows[::2]), ("Summer", rows[1::2])):
        sheet = book.create_sheet(title)
        sheet.append([f"{title} weighings"])
        sheet.append(["Animal ID", "Date weighed", "Live weight"])
        for aid, day, kg in part:
            sheet.append([aid, day, float(kg)])
    path = os.path.join(WORK, "weights.xlsx")
    book.save(path)
    with open(path, "rb") as f:
        return {"weights.xlsx": f.read()}


def two_files(weighed):
    """The scale's session for the first two animals (and those left out), the farmer's sheet
    for the others."""
    first = dict(list(weighed.items())[:2])
    rest = dict(list(weighed.items())[2:])
    session = scale_session(first)["session.csv"]
    lines = ["Tag;Date;Weight"] + [f"{aid};{day:%d/%m/%Y};{kg.replace('.', ',')}"
                                   for aid, days in rest.items() for day, kg in days.items()]
    return {"session.csv": session, "sheet.csv": "\n".join(lines) + "\n"}


def in_kg(form, weighed):
    """The weighings as the file holds them, in kilograms: pounds to a tenth, turned back."""
    if form is not pounds:
        return {aid: {day: Fraction(kg) for day, kg in days.items()}
                for aid, days in weighed.items()}
    return {aid: {day: Fraction(f"{float(Fraction(kg) / POUND):.1f}") * POUND
                  for day, kg in days.items()} for aid, days in weighed.items()}


def check_forms():
    """Each form of file gives the figures the calculation gives for what it holds."""
    for form in (scale_session, pounds, farmers_sheet, workbook, two_files):
        fresh_folder()
        write_herd(HERD_ANIMALS)
        files = form(WEIGHED)
        arguments = []
        for name, content in files.items():
            put(name, content)
            arguments += ["--weighings", name]
        _, err = run(0, "report", "herd.txt", "page.html", *arguments, "--target-weight", "600")
        check(re.search(rf"^herd report: 11 weighings of 5 animals read from {len(files)} "
                        rf"files?; {len(LEFT_OUT)} left out$", err, re.M),
              f"{form.__name__}: the summary line: {err!r}")
        with open(os.path.join(FOLDER, "page.html"), encoding="utf-8") as f:
            page = Page(f.read())
        check_figures(form.__name__, page, HERD_ANIMALS, in_kg(form, WEIGHED))


def check_figures(what, page, animals, weighed, target=True):
    """The page's growth figures are the calculation's; without a target weight, its table has no
    column of the day it is reached."""
    rows, behind, groups = expected_figures(animals, weighed)
    columns = None if target else -1
    growth = page.tables.get(("growth", "growth"), [[]])
    expect_equal(growth[0], ["Animal ID", "Weighings", "Last weighed", "Last weight (kg)",
                             "Average daily gain (kg/day)", f"Reaches {TARGET} kg"][:columns],
                 f"{what}: the growth table's header")
    expect_equal(growth[1:], [rows[a["id"]][:columns] for a in animals],
                 f"{what}: the growth table")
    shown_behind = [row[0] for row in page.tables.get(("growth", "behind"), [[]])[1:]]
    expect_equal(shown_behind, behind, f"{what}: the animals falling behind")
    check(("Falling behind" in page.h3) == bool(behind), f"{what}: the heading {page.h3}")
    check(bool(page.none) != bool(behind), f"{what}: why none fall behind: {page.none}")
    each = page.tables.get(("each-animal", "animals"), [[]])
    gain_column = each[0].index("Average daily gain (kg/day)") if each[0] else 0
    expect_equal([row[gain_column] for row in each[1:]], [rows[a["id"]][4] for a in animals],
                 f"{what}: the animal table's daily gains")
    for key, section in (("supplier", "by-supplier"), ("breed", "by-breed")):
        table = page.tables.get((section, "groups"), [[]])
        expect_equal([(row[0], (row[-2], row[-1])) for row in table[1:]],
                     [(name, value) for (k, name), value in groups.items() if k == key],
                     f"{what}: mean gains and animals falling behind by {key}")
    expect_equal(sum(page.lines.values()), len(animals), f"{what}: the chart's lines")
    expect_equal(page.lines.get("behind", 0), len(behind), f"{what}: lines falling behind")


# The falling-behind rule's edges: animals on the farm bought on 01/03/24 at 300 kg and weighed
# once 20 days later, gaining `gains` kg a day; a sold animal's gain never counts.
EDGES = [
    ("fewer than 3 gains", [Fraction(1), Fraction(1, 5)], "2 of the animals on the farm have a "
     "daily gain, and a mean to compare with needs 3."),
    ("a mean of 0", [Fraction(1), Fraction(-1), Fraction(0)], "the mean daily gain of the "
     "animals on the farm, 0.00 kg/day, is not above 0"),
    ("a mean below 0", [Fraction(-1, 2), Fraction(-1), Fraction(-3, 2)], "the mean daily gain "
     "of the animals on the farm, \u22121.00 kg/day, is not above 0"),
    ("exactly three quarters", [Fraction(1), Fraction(2), Fraction(1)], "none of the animals on "
     "the farm gains less than three quarters of their mean daily gain, 1.33 kg/day."),
    ("just below three quarters", [Fraction(1), Fraction(2), Fraction(99, 100)], None),
]


def check_falling_behind_edges():
    for what, gains, why in EDGES:
        fresh_folder()
        animals = [dict(id=f"{n:012d}", supplier="Ann", breed="Angus", bought="01/03/24",
                        **{"in": 300}) for n in range(1, len(gains) + 1)]
        animals.append(dict(id="000000000099", supplier="Ann", breed="Angus", bought="01/03/24",
                            sold="21/03/24", out=302, **{"in": 300}))
        write_herd(animals)
        weighed = {a["id"]: {D(2024, 3, 21): 300 + gain * 20} for a, gain in zip(animals, gains)}
        put("w.csv", "ID,Date,Weight\n" + "".join(
            f"{aid},21/03/2024,{float(days[D(2024, 3, 21)]):g}\n" for aid, days in weighed.items()))
        run(0, "report", "herd.txt", "page.html", "--weighings", "w.csv")
        with open(os.path.join(FOLDER, "page.html"), encoding="utf-8") as f:
            page = Page(f.read())
        check_figures(what, page, animals, weighed, target=False)
        if why is not None:
            check(len(page.none) == 1 and why in page.none[0], f"{what}: {page.none}")


# Each bad cell refuses the report, naming the file and the row, and no page is written.
REFUSALS = [
    ("a weight not a number", {"w.csv": "ID,Date,Weight\n101,05/04/2024,heavy\n"}, "w.csv: row 2"),
    ("a weight of 0", {"w.csv": "ID,Date,Weight\n101,05/04/2024,0\n"}, "w.csv: row 2"),
    ("a weight below 0", {"w.csv": "ID,Date,Weight\n101,05/04/2024,-5\n"}, "w.csv: row 2"),
    ("a weight over 2000 kg", {"w.csv": "ID,Date,Weight (lb)\n101,05/04/2024,4410\n"},
     "w.csv: row 2"),
    ("a date that cannot be read", {"w.csv": "ID,Date,Weight\n101,05/13/2024,400\n"},
     "w.csv: row 2"),
    ("two weight columns", {"w.csv": "ID,Date,Weight,lbs\n101,05/04/2024,400,880\n"},
     "w.csv: row 1"),
    ("two weights on one day", {"a.csv": "ID,Date,Weight\n101,05/04/2024,400\n",
                                "b.csv": "Tag,Date,Weight\n101,5/4/24,402\n"}, "b.csv: row 2"),
    ("a visual and an electronic ID of two animals",
     {"w.csv": "VID,EID,Date,Weight\n101,372000000000102,05/04/2024,400\n"}, "w.csv: row 2"),
]


def check_refusals():
    for what, files, named in REFUSALS:
        fresh_folder()
        write_herd(HERD_ANIMALS)
        arguments = []
        for name, content in files.items():
            put(name, content)
            arguments += ["--weighings", name]
        out, err = run(1, "report", "herd.txt", "page.html", *arguments)
        check(err.startswith(named) and err.endswith("no report was written\n") and out == "",
              f"{what}: {err!r}")
        check(not os.path.exists(os.path.join(FOLDER, "page.html")), f"{what}: a page was written")


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
check_forms()
check_falling_behind_edges()
check_refusals()
if failures:
    sys.exit(1)
print("every growth check passed")
