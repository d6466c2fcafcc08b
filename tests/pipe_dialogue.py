#!/usr/bin/env python3
"""Drives the program through pipes the way another program would: writes one line, then waits
for the prompt that must follow before it writes the next. A prompt still held back in the
program's output buffer while it waits for the answer shows up here as a timeout, not a hang.
Every menu path that reads is walked. Afterwards the same lines, given all at once from a file,
must produce the same output bytes.

usage: pipe_dialogue.py PROGRAM
"""
import os
import select
import subprocess
import sys
import tempfile

STEP_SECONDS = 20  # generous for the sanitizer build; a stalled program never answers at all

MAIN_MENU = " 14.  quit the program and exit\n\n"
ACCOUNTING_MENU = " 0. Exit this Menu\n\n"
COUNT_OK = "Count has been verified and is correct\n\n"
ID_PROMPT = "enter a 12 digit animal id please\n"
COST = "please enter the cost of the animal\n"
SUPPLIER = "please enter the name of the person who supplied this animal\n\n"
BOUGHT = "Please enter the date the animal was bought in the form ##/##/##\n"
IN_WEIGHT = "Please enter the initial weight of the Animal in kgs\n"
SEX = "Please enter the sex of the Animal in the format m or f\n"
BREED = "please enter the breed of this animal\n\n"
SOLD = "Please enter the date the animal was sold in the form ##/##/##\n"
OUT_WEIGHT = "Please enter the sell weight of the Animal in kgs\n"
PRICE = "Please enter the retail price/kilo acquired for the sale of the Animal\n"
PROCESSING = "Please enter the average cost incurred for the Animal\n"
AMEND_ID = "Please enter the ID number of the Animal whose details you wish to amend\n"
AMEND_CONFIRM = "Enter 1 for yes or 0 for no.\n\n\n"


def details_after_id(cost, supplier, bought, weight, sex, breed):
    return [(cost, SUPPLIER), (supplier, BOUGHT), (bought, IN_WEIGHT), (weight, SEX),
            (sex, BREED), (breed, "1 for yes or 0 for no.\n")]


# Each step: the line typed, then the text the program's output must end with before it waits.
STEPS = (
    [("abc", "Sorry, not a number: try again\n"), ("20", MAIN_MENU),
     ("1", MAIN_MENU),
     # search, with a malformed ID first
     ("3", COUNT_OK), ("12", "Invalid ID or incorrect format, try again\n\n"),
     ("000000000002", MAIN_MENU),
     # create with a sale, with a retry in a number field
     ("5", ID_PROMPT), ("000000000010", COST), ("x", "Sorry, not a number:try again\n ")]
    + details_after_id("300", "Mary Byrne", "01/03/24", "250", "f", "Hereford")
    + [("1", SOLD), ("05/11/25", OUT_WEIGHT), ("600", PRICE), ("2.5", PROCESSING),
       ("40", MAIN_MENU),
       # create without a sale
       ("5", ID_PROMPT), ("000000000011", COST)]
    + details_after_id("200", "Tom Walsh", "02/03/24", "300", "m", "Angus")
    + [("0", MAIN_MENU),
       # one slot by its number
       ("10", "enter an index number\n"), ("0", MAIN_MENU),
       # amend: refused once, which starts over, then confirmed; a taken ID is asked again
       ("7", AMEND_ID), ("000000000011", AMEND_CONFIRM), ("0", AMEND_ID),
       ("000000000011", AMEND_CONFIRM), ("1", ID_PROMPT),
       ("000000000010", "Duplicate entries are not allowed\n" + ID_PROMPT),
       ("000000000012", COST)]
    + details_after_id("210", "Tom Walsh", "03/03/24", "310", "m", "Angus")
    + [("0", MAIN_MENU),
       # delete
       ("6", ID_PROMPT), ("000000000012", MAIN_MENU),
       ("8", MAIN_MENU), ("9", MAIN_MENU),
       # the files
       ("12", "enter the name of your file\n"), ("herd.txt", MAIN_MENU),
       ("2", "enter the name of your file\n"), ("herd.txt", MAIN_MENU),
       ("13", "enter the name of your file for printing\n"), ("report.txt", MAIN_MENU),
       ("11", ACCOUNTING_MENU),
       # each total: declined once, then confirmed with a key (a bad one first for option 3)
       ("1", "Please enter 1 for yes or 0 for no.\n\n"), ("0", ACCOUNTING_MENU),
       ("1", "Please enter 1 for yes or 0 for no.\n\n"),
       ("1", "costs you wish to total\n"), ("Mary Byrne", ACCOUNTING_MENU),
       ("2", "for no\n"), ("1", "you wish to calculate\n"), ("05/11/25", ACCOUNTING_MENU),
       ("3", "for no\n"), ("1", "within which you wish to calculate costs\n"),
       ("25", "Please re-enter the date in the correct format\n"), ("/25", ACCOUNTING_MENU),
       ("4", "for no\n"), ("1", "for this group\n"), ("Mary Byrne", ACCOUNTING_MENU),
       ("5", "for no\n"), ("1", "for this group\n"), ("05/11/25", ACCOUNTING_MENU),
       ("6", "for no\n"), ("1", "calculate revenues\n"), ("/25", ACCOUNTING_MENU),
       ("7", "for no.\n\n"), ("1", "whose profits you wish to calculate\n"),
       ("Mary Byrne", ACCOUNTING_MENU),
       ("8", "for no.\n\n"), ("1", "whose profits you wish to calculate\n"),
       ("05/11/25", ACCOUNTING_MENU),
       ("9", "for no\n"), ("1", "calculate costs\n"), ("/25", ACCOUNTING_MENU),
       ("0", MAIN_MENU)]
)


def fail(message, received):
    sys.exit(f"{message}\n--- the output since the last line typed ends with:\n"
             f"{received[-400:].decode(errors='replace')}")


def read_until(program, wanted, received):
    """Reads the program's output until it ends with `wanted`; gives all of it."""
    end = wanted.encode()
    while not received.endswith(end):
        ready, _, _ = select.select([program.stdout], [], [], STEP_SECONDS)
        if not ready:
            fail(f"no {wanted!r} within {STEP_SECONDS} s: the program waits without showing it",
                 received)
        chunk = os.read(program.stdout.fileno(), 65536)
        if not chunk:
            fail(f"the output ended before {wanted!r}", received)
        received += chunk
    return received


def state_env(folder):
    """The environment of a run: its recovery copies go to a state folder beside its own."""
    return dict(os.environ, XDG_STATE_HOME=os.path.join(os.path.dirname(folder), "state"))


def run_by_pipe(program, folder):
    process = subprocess.Popen([program], cwd=folder, env=state_env(folder),
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    output = read_until(process, "greater than the number of members on file\n", b"")
    for line, wanted in STEPS:
        process.stdin.write(line.encode() + b"\n")
        process.stdin.flush()
        output += read_until(process, wanted, b"")
    process.stdin.write(b"14\n")
    process.stdin.close()
    output += process.stdout.read()
    if process.wait(timeout=STEP_SECONDS) != 0:
        sys.exit("the program did not end well on quit")
    return output


def run_from_file(program, folder):
    typed = os.path.join(folder, "typed.txt")
    with open(typed, "w", encoding="ascii") as lines:
        lines.write("".join(line + "\n" for line, _ in STEPS) + "14\n")
    with open(typed, "rb") as lines:
        return subprocess.run([program], cwd=folder, env=state_env(folder), stdin=lines,
                              stdout=subprocess.PIPE, check=True, timeout=STEP_SECONDS).stdout


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        piped, filed = os.path.join(scratch, "piped"), os.path.join(scratch, "filed")
        os.mkdir(piped)
        os.mkdir(filed)
        by_pipe = run_by_pipe(program, piped)
        from_file = run_from_file(program, filed)
    if by_pipe != from_file:
        sys.exit("the output through pipes differs from the output with the input all at once")
    print(f"{len(STEPS) + 1} lines typed through pipes, each answered with its prompt")


if __name__ == "__main__":
    main()
