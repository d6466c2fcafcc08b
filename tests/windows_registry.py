"""Prints the type and the text of a value in a registry export (.reg, as `reg export` writes
it, read as UTF-8), as "REG_SZ    TEXT" or "REG_EXPAND_SZ    TEXT"; nothing when there is no
such value, and a value of another type as the export has it.

   windows_registry.py NAME < EXPORT
"""
import re
import sys


def value(export, name):
    export = re.sub(r"\\\r?\n *", "", export)  # lines continued with a backslash
    found = re.search(r'^"' + re.escape(name) + r'"=(.*?)\r?$', export, re.M | re.I)
    if not found:
        return None
    data = found.group(1)
    if data.startswith("hex(2):"):
        text = bytes.fromhex(data[len("hex(2):"):].replace(",", "")).decode("utf-16-le")
        return "REG_EXPAND_SZ    " + text.rstrip("\0")
    if data.startswith('"'):
        return "REG_SZ    " + re.sub(r"\\(.)", r"\1", data[1:-1])
    return data


def main():
    found = value(sys.stdin.read(), sys.argv[1])
    if found is not None:
        print(found)


if __name__ == "__main__":
    main()
