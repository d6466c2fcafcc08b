"""Prints the target and the working folder of a Windows shortcut (.lnk), one to a line.

   windows_shortcut.py FILE.lnk

Reads the Shell Link format: a header of 0x4C bytes whose link flags say which parts follow, the
item list of the target (skipped), the link information with the target's local path, then the
strings, each a count of characters and the characters, in a fixed order.
"""
import struct
import sys

HAS_TARGET_ITEM_LIST = 0x01
HAS_LINK_INFO = 0x02
IS_UNICODE = 0x80
# The strings that may follow, in the order the format keeps them, with the flag of each.
STRING_FLAGS = [("name", 0x04), ("relative path", 0x08), ("working folder", 0x10),
                ("arguments", 0x20), ("icon", 0x40)]
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


def read_shortcut(data):
    if data[:4] != b"L\0\0\0":
        raise ValueError("not a shortcut: no Shell Link header")
    (flags,) = struct.unpack_from("<I", data, 0x14)
    at = 0x4C
    if flags & HAS_TARGET_ITEM_LIST:
        (size,) = struct.unpack_from("<H", data, at)
        at += 2 + size
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, path_at = struct.unpack_from("<IIIII", data, at)
        if info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
            end = data.index(b"\0", at + path_at)
            target = data[at + path_at:end].decode("latin-1")
        at += size
    strings = {}
    for name, flag in STRING_FLAGS:
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, at)
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            # Some writers count a terminating NUL as well.
            strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += count * width
    return target, strings.get("working folder", "")


def main():
    with open(sys.argv[1], "rb") as shortcut:
        target, working_folder = read_shortcut(shortcut.read())
    print(target)
    print(working_folder)


if __name__ == "__main__":
    main()
