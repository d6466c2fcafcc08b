#!/usr/bin/env python3
"""The recovery copy as a user meets it: sessions driven through pipes like a person typing, a
session killed with SIGKILL, quit with and without a save, a load over typed work, two sessions at
once, a lock file removed and a copy swapped for a link under a running session, copies that are
not what a save writes, and `herd recover` listing, writing and discarding the copies that are
left.

usage: recovery_test.py [--state PATTERN] PROGRAM...

PROGRAM may begin with an emulator (wine-run.sh PREFIX herd.exe). Without --state, every session
gets XDG_STATE_HOME in a temporary folder; with it (Wine, which takes its own LOCALAPPDATA), the
copies are looked for in the one folder PATTERN matches (once its parent exists), which is
emptied before each check.
"""
import glob
import os
import random
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

STEP_SECONDS = 30  # generous for the sanitizer build and for Wine; a stalled program never answers

SIZE_PROMPT = "greater than the number of members on file\n"
MAIN_MENU = " 14.  quit the program and exit\n\n"
NO_COPIES = "no recovery copies\n"
LISTED = re.compile(r"^ +(\d+)  started \d{4}-\d\d-\d\d \d\d:\d\d, last changed "
                    r"\d{4}-\d\d-\d\d \d\d:\d\d, (\d+) members?"
                    r"(?:, replaced by loading (\S+))?(, still running)?$", re.M)
KEPT_LINE = re.compile(r"^herd: (\d+) members?(, and \d+)?( replaced by loading \S+"
                       r"| replaced by \d+ loads)?,? (was|were) not saved; "
                       r"`herd recover` brings (it|them) back\n$")
EARLIER_LINE = "herd: unsaved work of an earlier session is kept; `herd recover` lists it\n"
# A process number no system gives (above Linux's largest, and not a multiple of 4 as on Windows),
# for copies of sessions that have ended.
ENDED_PROCESS = 2000000001


def member_lines(number, cost):
    """What a farmer types after option 5 for a member without sales data."""
    return [f"{number:012d}", str(cost), "Mary Byrne", "01/03/24", "250", "f", "Hereford", "0"]


class Checks:
    def __init__(self, program, state):
        self.program = program
        self.given_state = state
        self.failures = 0
        self.scratch = tempfile.mkdtemp(prefix="herd-recovery-")
        self.state = state or os.path.join(self.scratch, "state", "herd")
        self.env = dict(os.environ)
        if not state:
            self.env["XDG_STATE_HOME"] = os.path.join(self.scratch, "state")

    def check(self, condition, message):
        if not condition:
            print(f"FAIL: {message}", file=sys.stderr)
            self.failures += 1
        return condition

    def fresh(self, name):
        """An empty working folder, and an empty state folder."""
        shutil.rmtree(self.state, ignore_errors=True)
        folder = os.path.join(self.scratch, name)
        os.makedirs(folder)
        return folder

    def copies(self):
        """The files in the state folder (the copies, and lock files while sessions run)."""
        return sorted(os.listdir(self.state)) if os.path.isdir(self.state) else []

    def start(self, folder, user=None, env=None):
        return Session(self.program, folder, env or self.env, user)

    def run(self, folder, arguments, typed="", env=None, user=None):
        as_user = {} if user is None else {"user": user, "group": user, "extra_groups": []}
        result = subprocess.run(self.program + arguments, cwd=folder, env=env or self.env,
                                input=typed.encode(), capture_output=True, timeout=STEP_SECONDS,
                                **as_user)
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    def listing(self, folder):
        status, out, err = self.run(folder, ["recover"])
        self.check(status == 0 and err == "", f"herd recover: status {status}, stderr {err!r}")
        return out, [(int(n), int(members), bool(running))
                     for n, members, _, running in LISTED.findall(out)]

    def replaced_listing(self, folder):
        """The listing as (members, replaced by, still running), in its order."""
        out = self.listing(folder)[0]
        return out, [(int(members), by, bool(running))
                     for _, members, by, running in LISTED.findall(out)]

    def ended_copy(self, content, name=None, age_days=0):
        """Puts a copy of an ended session in the state folder; returns its path."""
        os.makedirs(self.state, exist_ok=True)
        path = os.path.join(self.state, name or f"herd-20200101T000000Z-{ENDED_PROCESS}.txt")
        with open(path, "wb") as copy:
            copy.write(content)
        if age_days:
            moment = os.path.getmtime(path) - age_days * 24 * 60 * 60
            os.utime(path, (moment, moment))
        return path

    def copy_files(self):
        """The copies of the register in the state folder (not their lock or side files)."""
        return [f for f in self.copies() if f.endswith(".txt")]


class Session:
    """The program driven through pipes: each line is typed once the output asks for it; run as
    the user of that number when `user` is given."""

    def __init__(self, program, folder, env, user=None):
        as_user = {} if user is None else {"user": user, "group": user, "extra_groups": []}
        self.process = subprocess.Popen(program, cwd=folder, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, **as_user)
        self.output = b""
        self.wait_for(SIZE_PROMPT)

    def wait_for(self, wanted):
        """Reads the output until what arrived since the last line typed ends with `wanted`."""
        end = wanted.encode()
        start = len(self.output)
        while not self.output[start:].endswith(end):
            ready, _, _ = select.select([self.process.stdout], [], [], STEP_SECONDS)
            if not ready:
                sys.exit(f"no {wanted!r} within {STEP_SECONDS} s; the output ends with "
                         f"{self.output[-300:]!r}")
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                sys.exit(f"the output ended before {wanted!r}")
            self.output += chunk

    def type(self, lines, wanted=MAIN_MENU):
        """Types the lines at once, then waits until the program waits for more after `wanted`."""
        self.process.stdin.write("".join(line + "\n" for line in lines).encode())
        self.process.stdin.flush()
        self.wait_for(wanted)

    def create(self, number, cost=300):
        self.type(["5"] + member_lines(number, cost))

    def quit(self, lines=("14",)):
        self.process.stdin.write("".join(line + "\n" for line in lines).encode())
        self.process.stdin.close()
        self.output += self.process.stdout.read()
        err = self.process.stderr.read().decode()
        return self.process.wait(timeout=STEP_SECONDS), self.output, err

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=STEP_SECONDS)
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            stream.close()


def read_bytes(path):
    """The file's bytes; None when there is no such file."""
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None


def typed_at_once(c, folder, lines):
    """The console output and standard error of a session given all its lines at once."""
    status, out, err = c.run(folder, [], "".join(line + "\n" for line in lines))
    c.check(status == 0, f"a session from a file ended with status {status}")
    return out, err


def check_killed_session(c):
    """Three members typed, the main menu shown, then SIGKILL: the copy holds all three."""
    typed = ["20"]
    for number in (101, 102, 103):
        typed += ["5"] + member_lines(number, 300)
    # What option 12 saves at that point, from a session given the same lines.
    saved_folder = c.fresh("saved")
    typed_at_once(c, saved_folder, typed + ["12", "saved.txt", "14"])
    c.check(c.copies() == [], f"a saved session left {c.copies()} in the state folder")

    folder = c.fresh("killed")
    session = c.start(folder)
    session.type(["20"])
    for number in (101, 102, 103):
        session.create(number)
    session.kill()
    out, listed = c.listing(folder)
    c.check([(members, running) for _, members, running in listed] == [(3, False)],
            f"after the kill, herd recover lists {out!r}, not one ended copy of 3 members")

    session = c.start(folder)  # the killed session's copy again, as the next session finds it
    session.type(["20"])
    status, _, err = session.quit()
    c.check(err == EARLIER_LINE, f"a session after the kill says {err!r} on stderr")

    status, out, err = c.run(folder, ["recover", "1", "out.txt"])
    c.check(status == 0 and out == "out.txt: 3 animals written\nrecovery copy 1 is deleted\n",
            f"herd recover 1 out.txt: status {status}, {out!r}, {err!r}")
    with open(os.path.join(folder, "out.txt"), "rb") as got, \
            open(os.path.join(saved_folder, "saved.txt"), "rb") as saved:
        c.check(got.read() == saved.read(), "the recovered file differs from what option 12 saves")
    c.check(c.copies() == [], f"the recovered copy is still there: {c.copies()}")


def check_killed_in_amend(c):
    """The values of an amendment are in the copy as they are typed, before it is finished."""
    folder = c.fresh("amend")
    session = c.start(folder)
    session.type(["20", "1"])
    session.type(["7", "000000000002"], "Enter 1 for yes or 0 for no.\n\n\n")
    session.type(["1", "000000000042"], "please enter the cost of the animal\n")
    session.type(["777"], "supplied this animal\n\n")
    session.kill()
    status, _, err = c.run(folder, ["recover", "1", "amended.txt"])
    with open(os.path.join(folder, "amended.txt"), encoding="ascii") as amended:
        lines = amended.read().split("\n")
    second = lines[1 + 13:1 + 26]
    c.check(status == 0 and second[0] == "000000000042" and second[5] == "777",
            f"the copy of a half-typed amendment holds {second}, status {status}, {err!r}")


def check_quit_save_and_no_change(c):
    """The copy stays after a quit without saving; a save, or no change at all, leaves none. The
    console output is the same with recovery as the transcripts show it without."""
    cases = [
        # (what is typed after the size, is a copy kept)
        (["5"] + member_lines(7, 100) + ["14"], True),
        (["5"] + member_lines(7, 100) + ["12", "herd.txt", "14"], False),
        (["4", "8", "11", "1", "1", "Mary Byrne", "0", "14"], False),
        (["1", "6", "000000000001", "6", "000000000002", "6", "000000000003", "14"], False),
    ]
    for index, (lines, kept) in enumerate(cases):
        folder = c.fresh(f"quit{index}")
        session = c.start(folder)
        session.type(["20"])
        status, out, err = session.quit(lines)
        label = f"session {lines}"
        c.check(status == 0, f"{label}: status {status}")
        listed = c.listing(folder)[1]
        if kept:
            c.check(KEPT_LINE.match(err) is not None and "1 member was not saved" in err,
                    f"{label}: stderr {err!r}")
            c.check([members for _, members, _ in listed] == [1], f"{label}: listed {listed}")
        else:
            c.check(err == "" and listed == [] and c.copies() == [],
                    f"{label}: stderr {err!r}, copies {c.copies()}")
        by_file = typed_at_once(c, c.fresh(f"file{index}"), ["20"] + lines)[0]
        c.check(out.decode() == by_file, f"{label}: the console output differs from a file's")


def check_changed_back(c):
    """A register that was saved, changed and changed back holds nothing unsaved at the end."""
    folder = c.fresh("changed_back")
    session = c.start(folder)
    session.type(["20"])
    session.create(5, 40)
    session.type(["12", "herd.txt"])
    c.check(not [f for f in c.copies() if f.endswith(".txt")],
            f"a saved register still has a copy: {c.copies()}")
    session.create(6, 50)
    c.check(len([f for f in c.copies() if f.endswith(".txt")]) == 1,
            f"a changed register has no copy: {c.copies()}")
    session.type(["6", "000000000006"])
    status, _, err = session.quit()
    c.check(err == "" and c.copies() == [], f"changed back: stderr {err!r}, {c.copies()}")


def check_two_sessions(c):
    """Two sessions at once keep a copy each; the live one is listed as still running and is
    neither written nor deleted by herd recover."""
    folder = c.fresh("two")
    first = c.start(folder)
    first.type(["20", "1"])
    second = c.start(folder)
    second.type(["20"])
    second.create(9)
    listed = c.listing(folder)[1]
    c.check(sorted((members, running) for _, members, running in listed) == [(1, True), (3, True)],
            f"two running sessions are listed as {listed}")
    status, _, err = first.quit()
    out, listed = c.listing(folder)
    c.check(sorted((members, running) for _, members, running in listed) == [(1, True), (3, False)],
            f"with the first session ended, the list is {out!r}")
    running = [n for n, _, live in listed if live][0]
    ended = [n for n, _, live in listed if not live][0]
    for arguments in (["recover", str(running), "x.txt"], ["recover", "--discard", str(running)]):
        status, out, err = c.run(folder, arguments)
        c.check(status == 1 and err == f"recovery copy {running}: its session is still running; "
                                      "quit it first\n" and not os.path.exists(
                                          os.path.join(folder, "x.txt")),
                f"herd {' '.join(arguments)}: status {status}, {err!r}")
    status, out, err = c.run(folder, ["recover", "--discard", str(ended)])
    c.check(status == 0 and out == f"recovery copy {ended} is deleted\n",
            f"discard: status {status}, {out!r}, {err!r}")
    status, _, err = second.quit(["12", "herd.txt", "14"])
    c.check(err == "" and c.copies() == [], f"the second session left {c.copies()}, {err!r}")


def check_recover_messages(c):
    """The command's refusals: a taken name, a copy that is not there, a mistyped number."""
    folder = c.fresh("messages")
    status, out, _ = c.run(folder, ["recover"])
    c.check(status == 0 and out == NO_COPIES, f"with no copies: {status}, {out!r}")
    typed_at_once(c, folder, ["20", "1", "14"])
    open(os.path.join(folder, "taken.txt"), "w", encoding="ascii").write("mine\n")
    cases = [
        (["recover", "1", "taken.txt"], 1, "taken.txt: already exists; add --replace to replace it\n"),
        (["recover", "2", "new.txt"], 1,
         "recovery copy 2: there is no such copy (`herd recover` lists 1)\n"),
        (["recover", "--discard", "3"], 1,
         "recovery copy 3: there is no such copy (`herd recover` lists 1)\n"),
        (["recover", "0", "new.txt"], 2, 'herd: "0" is not the number of a recovery copy\n'),
        (["recover", "one", "new.txt"], 2, 'herd: "one" is not the number of a recovery copy\n'),
        (["recover", "1"], 2, "herd: recover takes the number of a copy and a herd data file\n"),
        (["recover", "--replace"], 2,
         "herd: recover takes the number of a copy and a herd data file\n"),
        (["recover", "--discard"], 2, "herd: recover --discard takes the number of one copy\n"),
        (["recover", "--discard", "1", "--replace"], 2,
         "herd: recover --discard deletes a copy and takes no --replace\n"),
    ]
    for arguments, want_status, want_first in cases:
        status, out, err = c.run(folder, arguments)
        first = err.split("\n")[0] + "\n"
        c.check(status == want_status and first == want_first and out == "",
                f"herd {' '.join(arguments)}: status {status}, stderr starts {first!r}")
        if want_status == 2:
            c.check("\nUsage:\n" in "\n" + err, f"herd {' '.join(arguments)}: no usage shown")
    status, out, err = c.run(folder, ["recover", "1", "taken.txt", "--replace"])
    c.check(status == 0 and c.copies() == [], f"--replace: status {status}, {err!r}")
    with open(os.path.join(folder, "taken.txt"), encoding="ascii") as taken:
        c.check(taken.readline() == "3\n", "--replace did not write the copy")


def check_old_copies(c):
    """Copies of ended sessions are deleted when a dialogue starts, once every time known of each
    is 30 days old and an earlier start-up, a day before at least, found it old (its mark, an
    empty file of that start-up's time, planted here); the start-up line says how many. A copy found old
    for the first time is marked and kept, and so is a copy whose side file says it is old while
    its own file is new (a clock that was wrong when it was written)."""
    record = open(os.path.join(os.path.dirname(__file__), "transcripts",
                               "file_unusual_values_round_trip.setup", "values.txt"),
                  "rb").read()
    deleted_one = "1 recovery copy last changed over 30 days ago was deleted"
    day = 24 * 60 * 60
    cases = [
        # (per copy: its age in days, the age in days of the time its side file records (None:
        # no side file), how many days before a start-up found it old (None: none did), and the
        # files of it left afterwards; the start-up line)
        ([(31, None, 2, ""), (29, None, None, ".txt")],
         EARLIER_LINE[:-1] + "; " + deleted_one + "\n"),
        ([(31, None, 2, "")], "herd: " + deleted_one + "\n"),
        ([(45, 45, 2, ""), (31, None, 3, ""), (0, None, None, ".txt")],
         EARLIER_LINE[:-1] + "; 2 recovery copies last changed over 30 days ago were deleted\n"),
        ([(31, None, None, ".txt .old")], EARLIER_LINE),  # found old now, for the first time
        ([(31, None, 0.5, ".txt .old")], EARLIER_LINE),   # found old less than a day before
        ([(0, 31, 2, ".txt .about")], EARLIER_LINE),      # its own file is new: no longer old
        ([(31, -400, 2, ".txt .about")], EARLIER_LINE),   # its side file's time is in the future
    ]
    for index, (copies, line) in enumerate(cases):
        folder = c.fresh(f"old{index}")
        now = time.time()
        kept = ["notes.txt"]
        for number, (age, recorded, found, left) in enumerate(copies):
            stem = f"herd-2020010{number + 1}T000000Z-{ENDED_PROCESS + 10 * number}"
            c.ended_copy(record, stem + ".txt", age)
            if recorded is not None:
                with open(os.path.join(c.state, stem + ".about"), "w", encoding="ascii") as side:
                    side.write(f"last changed {int(now - recorded * day)}\n")
            if found is not None:
                mark = os.path.join(c.state, stem + ".old")
                open(mark, "wb").close()
                os.utime(mark, (now - found * day, now - found * day))
            kept += [stem + ending for ending in left.split()]
        open(os.path.join(c.state, "notes.txt"), "w", encoding="ascii").write("not a copy\n")
        session = c.start(folder)
        session.type(["20"])
        status, _, err = session.quit()
        c.check(err == line, f"start-up with copies {copies} says {err!r}")
        c.check(c.copies() == sorted(kept), f"after start-up with copies {copies} the state "
                                            f"folder holds {c.copies()}, not {sorted(kept)}")


def check_load_over_typed_work(c):
    """A load over typed members keeps them as a copy of their own, listed as replaced by that
    load; written out, it is what option 12 would have saved before the load. The console output
    is the same as without the copy."""
    saved_folder = c.fresh("typed_then_saved")
    typed = ["20", "5"] + member_lines(7, 100)
    typed_at_once(c, saved_folder, typed + ["12", "saved.txt", "14"])
    before_load = read_bytes(os.path.join(saved_folder, "saved.txt"))
    herd_file = before_load.replace(b"000000000007", b"000000000077")

    folder = c.fresh("load_over_typed")
    open(os.path.join(folder, "herd.txt"), "wb").write(herd_file)
    session = c.start(folder)
    session.type(typed)
    status, out, err = session.quit(["2", "herd.txt", "14"])
    c.check(err == "herd: 1 member replaced by loading herd.txt was not saved; `herd recover` "
                   "brings it back\n", f"load over a typed member: stderr {err!r}")
    listed = c.replaced_listing(folder)
    c.check(listed[1] == [(1, "herd.txt", False)], f"load over a typed member: {listed[0]!r}")
    by_file = c.fresh("load_over_typed_by_file")
    open(os.path.join(by_file, "herd.txt"), "wb").write(herd_file)
    c.check(out.decode() == typed_at_once(c, by_file, typed + ["2", "herd.txt", "14"])[0],
            "a load over typed work changed the console output")
    status, out, err = c.run(folder, ["recover", "1", "out.txt"])
    c.check(status == 0 and out == "out.txt: 1 animal written\nrecovery copy 1 is deleted\n",
            f"herd recover 1 out.txt: status {status}, {out!r}, {err!r}")
    c.check(read_bytes(os.path.join(folder, "out.txt")) == before_load,
            "the replaced register differs from its save")
    c.check(c.copies() == [], f"written out, the copy left {c.copies()}")

    # Typed, loaded over, typed again, then the end of the input: both are kept, one line.
    folder = c.fresh("load_then_typed")
    open(os.path.join(folder, "herd.txt"), "wb").write(herd_file)
    out, err = typed_at_once(c, folder, typed + ["2", "herd.txt", "5"] + member_lines(8, 90))
    c.check(err == "herd: 2 members, and 1 replaced by loading herd.txt, were not saved; "
                   "`herd recover` brings them back\n", f"typed after the load: stderr {err!r}")
    listed = sorted(c.replaced_listing(folder)[1])
    c.check(listed == [(1, "herd.txt", False), (2, "", False)], f"typed after the load: {listed}")

    # A load over what was saved, or over what another load brought, keeps nothing.
    folder = c.fresh("load_over_saved")
    open(os.path.join(folder, "herd.txt"), "wb").write(herd_file)
    out, err = typed_at_once(c, folder, typed + ["12", "a.txt", "2", "herd.txt", "2", "a.txt",
                                                 "14"])
    c.check(err == "" and c.copies() == [], f"loads over saved work: {err!r}, {c.copies()}")


def check_lock_file_removed(c):
    """A running session whose lock file is removed is still listed as running, neither written
    out nor discarded, and its quit line is true; so is one whose copy is removed."""
    folder = c.fresh("lock_removed")
    session = c.start(folder)
    session.type(["20"])
    session.create(31)
    for name in c.copies():
        if name.endswith(".lock"):
            os.remove(os.path.join(c.state, name))
    out, listed = c.listing(folder)
    c.check([(members, running) for _, members, running in listed] == [(1, True)],
            f"with its lock file removed, a running session is listed as {out!r}")
    for arguments in (["recover", "--discard", "1"], ["recover", "1", "x.txt"]):
        status, _, err = c.run(folder, arguments)
        c.check(status == 1 and "still running" in err and len(c.copy_files()) == 1,
                f"herd {' '.join(arguments)} of a running session without its lock file: {err!r}")
    for name in c.copy_files():
        os.remove(os.path.join(c.state, name))  # the copy too: the quit line must still be true
    status, _, err = session.quit()
    c.check(err == "herd: 1 member was not saved; `herd recover` brings it back\n",
            f"quit without lock file and copy: {err!r}")
    listed = c.listing(folder)[1]
    c.check([(members, running) for _, members, running in listed] == [(1, False)],
            f"after the quit the copy is listed as {listed}")


def check_copies_not_as_saved(c):
    """herd recover writes a copy only when its bytes are exactly what a save writes of the
    records option 2 reads from it; otherwise it says what is wrong and writes nothing."""
    saved_folder = c.fresh("sample_saved")
    typed_at_once(c, saved_folder, ["20", "1", "12", "saved.txt", "14"])
    saved = read_bytes(os.path.join(saved_folder, "saved.txt"))
    lines = saved.split(b"\n")
    by_hand = read_bytes(os.path.join(os.path.dirname(__file__), "transcripts",
                                      "file_unusual_values_round_trip.setup", "values.txt"))
    not_valid = ("is not a valid herd data file: a record is cut short or holds a value that "
                 "cannot be read")
    cases = [
        (saved, None),
        (saved + b"\0" * (1 << 20), "has 1048576 bytes after its last record"),
        (saved + b"\n", "has 1 byte after its last record"),
        (b"\n".join(lines[:6] + [b"0" + lines[6]] + lines[7:]),
         "holds at line 7 what a save does not write there"),
        (by_hand, "holds at line 10 what a save does not write there"),
        (saved.replace(b"\n", b"\r\n"), "holds at line 1 what a save does not write there"),
        (saved[:-20], not_valid),
        (b"\0" * 64, not_valid),
        (b"0\n", "holds no records"),
        (b"1001\n", "holds more records than a register has slots"),
    ]
    for index, (content, wrong) in enumerate(cases):
        folder = c.fresh(f"not_as_saved{index}")
        path = c.ended_copy(content)
        status, out, err = c.run(folder, ["recover", "1", "out.txt"])
        label = f"a copy of {content[:12]!r}... ({len(content)} bytes)"
        if wrong is None:
            c.check(status == 0 and read_bytes(os.path.join(folder, "out.txt")) == content,
                    f"{label}: {status}, {err!r}")
            continue
        # Under Wine the copy's path is shown as Windows names it.
        shown = os.path.basename(path) if c.given_state else path
        c.check(status == 1 and out == "" and err.startswith("recovery copy 1: ") and
                err.endswith(f"{shown} {wrong}; nothing was written\n") and
                not os.path.exists(os.path.join(folder, "out.txt")) and
                os.path.exists(path), f"{label}: status {status}, {err!r}")


def check_private_and_unusable_folders(c):
    """Linux: the folder is the owner's (0700, narrowed when it was wider), the copy too (0600); a
    relative XDG_STATE_HOME is never used (it would lead into the working folder); a folder that
    cannot be made, or that belongs to another user (or is a link to such a folder), is said
    once and changes nothing else."""
    folder = c.fresh("modes")
    os.makedirs(c.state, mode=0o755)
    os.chmod(c.state, 0o755)  # as an earlier version, or the umask, may have left it
    session = c.start(folder)
    session.type(["20", "1"])
    copy = [f for f in c.copies() if f.endswith(".txt")][0]
    c.check(stat.S_IMODE(os.stat(c.state).st_mode) == 0o700, "the state folder is not 0700")
    c.check(stat.S_IMODE(os.stat(os.path.join(c.state, copy)).st_mode) == 0o600,
            "the copy is not 0600")
    session.quit()

    blocked = os.path.join(c.scratch, "a_file")
    open(blocked, "w", encoding="ascii").close()
    lines = ["20", "1", "3", "000000000002", "14"]
    # A folder of the user's shared with others (sticky, like /tmp), as the state folder or
    # behind a link: never narrowed nor used.
    shared = os.path.join(c.scratch, "shared")
    sticky_home = os.path.join(c.scratch, "sticky")
    link_home = os.path.join(c.scratch, "to_shared")
    for made in (shared, os.path.join(sticky_home, "herd"), link_home):
        os.makedirs(made)
    for made in (shared, os.path.join(sticky_home, "herd")):
        os.chmod(made, 0o1777)
    os.symlink(shared, os.path.join(link_home, "herd"))
    unusable = [(blocked, c.scratch, "could not be made"),
                ("relative", blocked, "could not be made"),
                (sticky_home, c.scratch, "is a folder others may use too (its sticky bit is set)"),
                (link_home, c.scratch, "is a link to a folder that is not private to you (0700)")]
    if os.geteuid() == 0:  # only root can give a folder to another user
        others = os.path.join(c.scratch, "others", "herd")
        os.makedirs(others)
        os.chown(others, 65534, 65534)
        linked = os.path.join(c.scratch, "linked")
        os.makedirs(linked)
        os.symlink(others, os.path.join(linked, "herd"))
        unusable += [(os.path.dirname(others), c.scratch, "belongs to another user"),
                     (linked, c.scratch, "belongs to another user")]
    else:
        print("skipped as not root: a state folder of another user", file=sys.stderr)
    for index, (state_home, home, why) in enumerate(unusable):
        folder = c.fresh(f"unusable{index}")
        env = dict(c.env, XDG_STATE_HOME=state_home, HOME=home)
        result = subprocess.run(c.program, cwd=folder, env=env, capture_output=True,
                                input="".join(line + "\n" for line in lines).encode(),
                                timeout=STEP_SECONDS)
        expected = typed_at_once(c, c.fresh(f"usable{index}"), lines)[0]
        c.check(result.returncode == 0 and result.stdout.decode() == expected
                and os.listdir(folder) == [], f"XDG_STATE_HOME={state_home}: changed the run")
        err = result.stderr.decode()
        c.check(err.startswith("herd: no recovery copy of the register can be kept (")
                and why in err and err.endswith("save with option 12 to keep your work\n")
                and err.count("\n") == 1, f"XDG_STATE_HOME={state_home}: stderr {err!r}")
    if os.geteuid() == 0:
        c.check(os.listdir(others) == [], f"a folder of another user got {os.listdir(others)}")
    for made in (shared, os.path.join(sticky_home, "herd")):
        c.check(stat.S_IMODE(os.stat(made).st_mode) == 0o1777 and os.listdir(made) == [],
                f"the shared folder {made} was changed")


def check_links_in_state_folder(c):
    """Linux: links swapped in for the copy and the lock file of a running session lead the keeper
    nowhere: the file a link leads to keeps its content and rights, no file is made where a link
    leads, and the copy is a file of its own again (0600). Under Wine a Linux link is followed
    below the Windows calls, so the Windows program never sees one as a link."""
    folder = c.fresh("links")
    victim = os.path.join(c.scratch, "victim.txt")
    with open(victim, "w", encoding="ascii") as mine:
        mine.write("mine\n")
    os.chmod(victim, 0o644)
    nowhere = os.path.join(c.scratch, "made_by_a_link.txt")
    session = c.start(folder)
    session.type(["20"])
    session.create(41)
    copy = os.path.join(c.state, c.copy_files()[0])
    lock = copy[:-len(".txt")] + ".lock"
    os.remove(copy)
    os.symlink(victim, copy)
    os.remove(lock)
    os.symlink(nowhere, lock)
    session.create(42)
    c.check(not os.path.islink(copy) and stat.S_IMODE(os.stat(copy).st_mode) == 0o600,
            "the copy is still a link, or not 0600, after the next change")
    status, _, err = session.quit()
    c.check(err == "herd: 2 members were not saved; `herd recover` brings them back\n",
            f"links under a running session: stderr {err!r}")
    with open(victim, encoding="ascii") as mine:
        c.check(mine.read() == "mine\n" and stat.S_IMODE(os.stat(victim).st_mode) == 0o644,
                "the file a link led to was changed")
    c.check(not os.path.exists(nowhere), "a file was made where the lock file's link led")
    status, out, err = c.run(folder, ["recover", "1", "out.txt"])
    c.check(status == 0 and out.startswith("out.txt: 2 animals written\n"),
            f"recover after links: status {status}, {out!r}, {err!r}")
    c.check(not os.path.exists(nowhere), "a file was made where the lock file's link led")



def check_recover_into_state_folder(c):
    """Linux: herd recover N FILE never writes into the folder of the copies, however FILE leads
    there (another session's copy, a link, ".."): it names the folder, writes and deletes
    nothing."""
    folder = c.fresh("into_state")
    typed_at_once(c, folder, ["20", "1", "14"])
    other = c.ended_copy(b"1\n")
    os.symlink(other, os.path.join(folder, "link.txt"))
    os.makedirs(os.path.join(folder, "sub"))
    before = {name: read_bytes(os.path.join(c.state, name)) for name in c.copies()}
    for target in [other, os.path.join(c.state, "new.txt"), "link.txt",
                   os.path.join("sub", "..", os.path.relpath(c.state, folder), "x.txt")]:
        status, out, err = c.run(folder, ["recover", "1", target, "--replace"])
        c.check(status == 1 and out == "" and
                err == f"{target}: is in {c.state}, the folder of the recovery copies; write the "
                       "copy to a file outside it\n", f"herd recover 1 {target}: {status}, {err!r}")
        after = {name: read_bytes(os.path.join(c.state, name)) for name in c.copies()}
        c.check(after == before, f"herd recover 1 {target} changed the state folder")


def herd_text(*ids):
    """A herd data file of animals of these IDs, bought and not sold."""
    lines = [str(len(ids))]
    for number in ids:
        lines += [f"{number:012d}", "Ann", "01/02/23", "Angus", "m", "1", "2", "0", "0", "unfilled",
                  "0", "0", "0"]
    return ("\n".join(lines) + "\n").encode()


def check_copies_told_apart(c):
    """Copies the listing would say the same of are told apart: two of one minute by their times to
    the second; two of one second by what one holds that the other does not, or as the same. The
    other copies keep their times to the minute."""
    folder = c.fresh("told_apart")
    minute = 1709287200  # 2024-03-01 10:00:00 UTC
    copies = [  # session started (seconds after the minute), process, last changed, content
        (5, 2000000001, minute + 3605, herd_text(1)),
        (40, 2000000003, minute + 3640, herd_text(2)),
        (-3600, 2000000005, minute + 10, herd_text(7)),
        (-3600, 2000000007, minute + 10, herd_text(8)),
        (-7200, 2000000009, minute - 3000, herd_text(3)),
        (-7200, 2000000011, minute - 3000, herd_text(3)),
        (-10800, 2000000013, minute - 9000, herd_text(4, 5)),
    ]
    for started, process, changed, content in copies:
        stamp = time.strftime("%Y%m%dT%H%M%SZ", time.gmtime(minute + started))
        path = c.ended_copy(content, f"herd-{stamp}-{process}.txt")
        with open(path[:-len(".txt")] + ".about", "wb") as side:
            side.write(f"last changed {changed}\n".encode())
    out = c.listing(folder)[0]
    lines = dict(re.findall(r"^ +(\d+)  (.*)$", out, re.M))
    texts = list(lines.values())
    c.check(len(texts) == 7 and len(set(texts)) == 7, f"copies listed alike: {out}")
    with_seconds = [n for n, text in lines.items() if re.search(r" \d\d:\d\d:\d\d,", text)]
    c.check(len(with_seconds) == 6, f"not the six alike to the minute to the second: {out}")

    def number_of(ending):
        found = [n for n, text in lines.items() if re.search(ending, text)]
        return found[0] if len(found) == 1 else None

    seven, eight = number_of("holds animal 000000000007, which copy"), \
        number_of("holds animal 000000000008, which copy")
    c.check(seven and eight and lines[seven].endswith(f"which copy {eight} does not")
            and lines[eight].endswith(f"which copy {seven} does not"),
            f"two copies of one second told apart by their animals: {out}")
    same = [n for n, text in lines.items() if ", the same as copy " in text]
    c.check(len(same) == 2 and lines[same[0]].endswith(f"the same as copy {same[1]}")
            and lines[same[1]].endswith(f"the same as copy {same[0]}"),
            f"two copies of one second that hold the same: {out}")


def check_odd_side_files(c):
    """A side file's time that is no time a calendar shows is listed as unknown; the name of the
    file loaded is shown with its marks of direction and line separators replaced."""
    folder = c.fresh("odd_side")
    path = c.ended_copy(b"1\n")
    with open(path[:-len(".txt")] + ".about", "wb") as side:
        side.write("replaced by loading a\u200fb\u2028c\ufeff.txt\n"
                   "last changed 99999999999999999\n".encode())
    status, out, _ = c.run(folder, ["recover"])
    c.check(status == 0 and ", last changed at an unknown time, 1 member, replaced by loading "
                            "a\ufffdb\ufffdc\ufffd.txt\n" in out, f"odd side file listed as {out!r}")


NOBODY = 65534


def nobody_runs_the_program(c):
    """True when sessions can run as nobody, whose rights on a folder count (root's never do)."""
    try:
        subprocess.run(c.program + ["--version"], user=NOBODY, group=NOBODY, extra_groups=[],
                       capture_output=True, check=True, timeout=STEP_SECONDS)
    except (OSError, subprocess.CalledProcessError):
        return False
    return True


def check_folder_changed_under_session(c):
    """Linux: the state folder made read-only, or unsearchable (mode 000), under a running
    session: the dialogue goes on without a hang; a later change says the copy there could not
    be brought up to date (never that none can be kept), a load over the typed member is refused
    and says which file failed, and the copy written before stays for herd recover."""
    # Root's rights ignore modes: as root, the sessions run as nobody.
    user = NOBODY if os.geteuid() == 0 else None
    if user is not None and not nobody_runs_the_program(c):
        print("skipped: the program cannot be run as nobody here", file=sys.stderr)
        return
    refused = "The members not saved could not be kept, nothing was loaded: " \
              "save them with option 12 first\n"
    cases = [
        # (the folder's mode, what is typed then, is the load refused, the standard error)
        (0o500, ["5"] + member_lines(52, 100), False,
         "herd: the recovery copy of the register could not be brought up to date ({copy} could "
         "not be written); save with option 12 to keep your work\n"),
        (0o000, ["2", "herd.txt"], True,
         "herd: the members not saved could not be kept ({copy} could not be written), so the "
         "load did not replace them\n"),
        (0o500, ["2", "herd.txt"], True,
         "herd: the members not saved could not be kept ({copy} could not be renamed), so the "
         "load did not replace them\nherd: 1 member was not saved; `herd recover` brings it "
         "back\n"),
    ]
    for index, (mode, lines, load_refused, expected_err) in enumerate(cases):
        home = os.path.join(c.scratch, f"user{index}")
        folder = os.path.join(home, "work")
        os.makedirs(os.path.join(home, "state"))
        os.makedirs(folder)
        for path in (c.scratch, home):
            os.chmod(path, 0o711)
        for path in (home, folder, os.path.join(home, "state")):
            if user is not None:
                os.chown(path, user, user)
        shutil.copy(os.path.join(os.path.dirname(__file__), "transcripts",
                                 "file_unusual_values_round_trip.setup", "values.txt"),
                    os.path.join(folder, "herd.txt"))
        env = dict(c.env, XDG_STATE_HOME=os.path.join(home, "state"))
        state = os.path.join(home, "state", "herd")
        session = c.start(folder, user, env)
        session.type(["20", "5"] + member_lines(51, 100))
        copy = [os.path.join(state, f) for f in os.listdir(state) if f.endswith(".txt")][0]
        written = read_bytes(copy)
        os.chmod(state, mode)
        start = len(session.output)
        session.type(lines)
        shown = session.output[start:].decode()
        status, _, err = session.quit(["4", "14"])
        os.chmod(state, 0o700)
        label = f"mode {mode:o}, {lines[:2]}"
        c.check(status == 0 and (refused in shown) == load_refused, f"{label}: console {shown!r}")
        c.check(load_refused <= ("000000000051" in session.output.decode().split(refused)[-1]),
                f"{label}: the typed member is not in the register after the refused load")
        c.check(err == expected_err.format(copy=copy), f"{label}: stderr {err!r}")
        c.check(read_bytes(copy) == written, f"{label}: the copy written before is not there")
        status, out, err = c.run(folder, ["recover"], env=env, user=user)
        c.check(status == 0 and ", 1 member\n" in out, f"{label}: herd recover lists {out!r}")


def check_full_state_folder(c):
    """Linux, as root: the state folder on a file system of a few KiB, full. A load over a typed
    member whose copy is on disk renames that copy, needing no space; only its side file is lost,
    which is said. A load over a member not copied yet cannot keep it and is refused."""
    if os.geteuid() != 0:
        print("skipped as not root: a full file system", file=sys.stderr)
        return
    typed = ["20", "5"] + member_lines(61, 100)
    saved_folder = c.fresh("full_saved")
    typed_at_once(c, saved_folder, typed + ["12", "saved.txt", "14"])
    saved = read_bytes(os.path.join(saved_folder, "saved.txt"))
    for index, wait_first in enumerate((True, False)):
        folder = c.fresh(f"full{index}")
        os.makedirs(c.state)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0700", "tmpfs", c.state],
                          capture_output=True).returncode != 0:
            print("skipped: no small file system can be mounted here", file=sys.stderr)
            return
        try:
            shutil.copy(os.path.join(os.path.dirname(__file__), "transcripts",
                                     "file_unusual_values_round_trip.setup", "values.txt"),
                        os.path.join(folder, "herd.txt"))
            check_full_load(c, folder, typed, saved, wait_first)
        finally:
            subprocess.run(["umount", "--lazy", c.state], check=True)


def fill(folder):
    """Fills the file system of the folder until it has no byte left."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as filler:
        for piece in (4096, 1):
            try:
                while True:
                    filler.write(b"\0" * piece)
            except OSError:
                pass


def check_full_load(c, folder, typed, saved, wait_first):
    label = "a full disk, the copy written before" if wait_first else "a full disk, no copy yet"
    if wait_first:
        session = c.start(folder)
        session.type(typed)
        fill(c.state)
        session.type(["2", "herd.txt"])
        status, out, err = session.quit(["14"])
    else:
        fill(c.state)
        status, out, err = c.run(folder, [], "".join(line + "\n" for line in
                                                     typed + ["2", "herd.txt", "4", "14"]))
        out = out.encode()
    copy = os.path.join(c.state, (c.copy_files() or ["(none).txt"])[0])
    if wait_first:
        side = copy[:-len(".txt")] + ".about"
        c.check(err == f"herd: {side} could not be written, so `herd recover` lists "
                       f"{copy} without the name of the file loaded "
                       "over it\nherd: 1 member replaced by loading herd.txt was not saved; "
                       "`herd recover` brings it back\n" and b"nothing was loaded" not in out,
                f"{label}: stderr {err!r}")
    else:
        c.check(err.startswith("herd: the members not saved could not be kept (") and
                err.endswith("could not be written), so the load did not replace them\n") and
                err.count("\n") == 1 and b"nothing was loaded: save them with option 12 first\n"
                in out and b"000000000061" in out.split(b"nothing was loaded")[-1],
                f"{label}: stderr {err!r}")
    os.remove(os.path.join(c.state, "filler"))
    if wait_first:
        status, out, err = c.run(folder, ["recover", "1", "back.txt"])
        c.check(status == 0 and read_bytes(os.path.join(folder, "back.txt")) == saved,
                f"{label}: the copy of the typed member is not what a save writes: {err!r}")


def check_killed_during_loads(c, rounds=200):
    """Linux: SIGKILL at random moments of a load over a typed member, in a loop: whenever the
    session dies, a copy in the state folder holds the typed member, as a save would write it."""
    typed = ["20", "5"] + member_lines(71, 100)
    saved_folder = c.fresh("kill_saved")
    typed_at_once(c, saved_folder, typed + ["12", "saved.txt", "14"])
    saved = read_bytes(os.path.join(saved_folder, "saved.txt"))
    folder = c.fresh("kill_loads")
    shutil.copy(os.path.join(os.path.dirname(__file__), "transcripts",
                             "file_unusual_values_round_trip.setup", "values.txt"),
                os.path.join(folder, "herd.txt"))
    chance = random.Random(30)
    lost = 0
    for _ in range(rounds):
        shutil.rmtree(c.state, ignore_errors=True)
        session = c.start(folder)
        session.type(typed)
        session.process.stdin.write(b"2\nherd.txt\n")
        session.process.stdin.flush()
        time.sleep(chance.uniform(0, 0.004))
        session.kill()
        held = [read_bytes(os.path.join(c.state, name)) for name in c.copy_files()]
        lost += saved not in held
    c.check(lost == 0, f"{lost} of {rounds} sessions killed during a load lost the typed member")





def main():
    arguments = sys.argv[1:]
    state = None
    if arguments[:1] == ["--state"]:
        pattern, arguments = arguments[1], arguments[2:]
        parents = glob.glob(os.path.dirname(pattern))
        if len(parents) != 1:
            sys.exit(f"{pattern} must match one folder's place, not {parents}")
        state = os.path.join(parents[0], os.path.basename(pattern))
    program = [os.path.abspath(arguments[0])] + arguments[1:]
    c = Checks(program, state)
    try:
        check_killed_session(c)
        check_killed_in_amend(c)
        check_quit_save_and_no_change(c)
        check_changed_back(c)
        check_two_sessions(c)
        check_recover_messages(c)
        check_old_copies(c)
        check_load_over_typed_work(c)
        check_lock_file_removed(c)
        check_copies_not_as_saved(c)
        check_odd_side_files(c)
        check_copies_told_apart(c)
        if not state:
            check_private_and_unusable_folders(c)
            check_links_in_state_folder(c)
            check_recover_into_state_folder(c)
            check_folder_changed_under_session(c)
            check_full_state_folder(c)
            check_killed_during_loads(c)
    finally:
        shutil.rmtree(c.scratch, ignore_errors=True)
        if state:
            shutil.rmtree(state, ignore_errors=True)
    if c.failures:
        sys.exit(f"{c.failures} recovery checks failed")
    print("every recovery check passed")


if __name__ == "__main__":
    main()
