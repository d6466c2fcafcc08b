#!/usr/bin/env python3
"""The recovery copy as a user meets it: sessions driven through pipes like a person typing, a
session killed with SIGKILL, quit with and without a save, two sessions at once, and
`herd recover` listing, writing and discarding the copies that are left.

usage: recovery_test.py [--state PATTERN] PROGRAM...

PROGRAM may begin with an emulator (wine-run.sh PREFIX herd.exe). Without --state, every session
gets XDG_STATE_HOME in a temporary folder; with it (Wine, which takes its own LOCALAPPDATA), the
copies are looked for in the one folder PATTERN matches (once its parent exists), which is
emptied before each check.
"""
import glob
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

STEP_SECONDS = 30  # generous for the sanitizer build and for Wine; a stalled program never answers

SIZE_PROMPT = "greater than the number of members on file\n"
MAIN_MENU = " 14.  quit the program and exit\n\n"
NO_COPIES = "no recovery copies\n"
LISTED = re.compile(r"^ +(\d+)  started \d{4}-\d\d-\d\d \d\d:\d\d, last changed "
                    r"\d{4}-\d\d-\d\d \d\d:\d\d, (\d+) members?(, still running)?$", re.M)
KEPT_LINE = re.compile(r"^herd: (\d+) members? (was|were) not saved; `herd recover` brings "
                       r"(it|them) back\n$")
EARLIER_LINE = "herd: unsaved work of an earlier session is kept; `herd recover` lists it\n"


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

    def start(self, folder):
        return Session(self.program, folder, self.env)

    def run(self, folder, arguments, typed=""):
        result = subprocess.run(self.program + arguments, cwd=folder, env=self.env,
                                input=typed.encode(), capture_output=True, timeout=STEP_SECONDS)
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    def listing(self, folder):
        status, out, err = self.run(folder, ["recover"])
        self.check(status == 0 and err == "", f"herd recover: status {status}, stderr {err!r}")
        return out, [(int(n), int(members), bool(running))
                     for n, members, running in LISTED.findall(out)]


class Session:
    """The program driven through pipes: each line is typed once the output asks for it."""

    def __init__(self, program, folder, env):
        self.process = subprocess.Popen(program, cwd=folder, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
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
    """Copies of ended sessions are deleted once they are 30 days old, when a dialogue starts."""
    folder = c.fresh("old")
    os.makedirs(c.state, exist_ok=True)
    record = open(os.path.join(os.path.dirname(__file__), "transcripts",
                               "file_unusual_values_round_trip.setup", "values.txt"),
                  "rb").read()
    day = 24 * 60 * 60
    for name, age in (("herd-20200101T000000Z-11.txt", 31 * day),
                      ("herd-20200102T000000Z-12.txt", 29 * day)):
        path = os.path.join(c.state, name)
        open(path, "wb").write(record)
        moment = os.path.getmtime(path) - age
        os.utime(path, (moment, moment))
    open(os.path.join(c.state, "notes.txt"), "w", encoding="ascii").write("not a copy\n")
    session = c.start(folder)
    session.type(["20"])
    status, _, err = session.quit()
    c.check(err == EARLIER_LINE, f"start-up with old copies says {err!r}")
    c.check(c.copies() == ["herd-20200102T000000Z-12.txt", "notes.txt"],
            f"after start-up the state folder holds {c.copies()}")


def check_private_and_unusable_folders(c):
    """Linux: the folder is the owner's (0700), the copy too (0600); a relative XDG_STATE_HOME is
    never used (it would lead into the working folder); a folder that cannot be made is said once
    and changes nothing else."""
    folder = c.fresh("modes")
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
    for state_home, home in ((blocked, c.scratch), ("relative", blocked)):
        folder = c.fresh(f"unusable{len(state_home)}")
        env = dict(c.env, XDG_STATE_HOME=state_home, HOME=home)
        result = subprocess.run(c.program, cwd=folder, env=env, capture_output=True,
                                input="".join(line + "\n" for line in lines).encode(),
                                timeout=STEP_SECONDS)
        expected = typed_at_once(c, c.fresh(f"usable{len(state_home)}"), lines)[0]
        c.check(result.returncode == 0 and result.stdout.decode() == expected
                and os.listdir(folder) == [], f"XDG_STATE_HOME={state_home}: changed the run")
        err = result.stderr.decode()
        c.check(err.startswith("herd: no recovery copy of the register can be kept (")
                and err.endswith("save with option 12 to keep your work\n")
                and err.count("\n") == 1, f"XDG_STATE_HOME={state_home}: stderr {err!r}")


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
        if not state:
            check_private_and_unusable_folders(c)
    finally:
        shutil.rmtree(c.scratch, ignore_errors=True)
        if state:
            shutil.rmtree(state, ignore_errors=True)
    if c.failures:
        sys.exit(f"{c.failures} recovery checks failed")
    print("every recovery check passed")


if __name__ == "__main__":
    main()
