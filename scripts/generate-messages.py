#!/usr/bin/env python3
"""Turns the built-in message table into C++ for the build.

Reads src/language/builtinMessages.md: a Markdown table whose header row is
"| # | Name | Text |", one row per message in the form
| 23 | ConfigFileDamagedReset | "the text" |
numbered from 1 without gaps. Writes two files:
  - a header with `namespace Message { enum Id : int { Name = number, ... }; }`
    and the count of messages, so that code names a message instead of
    repeating its number;
  - a source file defining builtinMessages(), the Italian texts in order.
The texts are copied byte for byte: nothing is retyped, trimmed or re-encoded.
A file whose content would not change is left alone, so that an edit of the
table rebuilds only what it has to.

Usage: scripts/generate-messages.py TABLE.md OUTPUT.h OUTPUT.cpp
"""

import re
import sys

HEADER = re.compile(r"^\|\s*#\s*\|\s*Name\s*\|\s*Text\s*\|\s*$")
ROW = re.compile(r'^\| (\d+) \| ([A-Z][A-Za-z0-9]*) \| "([^"]*)" \|$')


def fail(message):
    sys.exit(f"generate-messages: {message}")


def read_table(path):
    with open(path, encoding="utf-8", newline="") as source:
        lines = source.read().split("\n")
    for start, line in enumerate(lines):
        if HEADER.match(line.rstrip("\r")):
            break
    else:
        fail(f"{path}: no table with the header '| # | Name | Text |'")

    rows = []
    names = set()
    for line in lines[start + 2:]:  # the header and its separator row
        line = line.rstrip("\r")
        if not line.startswith("|"):
            break
        match = ROW.match(line)
        if not match:
            fail(f"{path}: row not understood: {line}")
        number, name, text = int(match.group(1)), match.group(2), match.group(3)
        if number != len(rows) + 1:
            fail(f"{path}: message {number} out of order (expected {len(rows) + 1})")
        if name in names:
            fail(f"{path}: the name {name} is given twice")
        for character in text:
            if ord(character) < 0x20 or character == "\\":
                fail(f"{path}: character {character!r} not allowed in message {number}")
        names.add(name)
        rows.append((number, name, text))
    if not rows:
        fail(f"{path}: the table is empty")
    return rows


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8", newline="") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as target:
        target.write(text)


def header_text(rows):
    out = [
        "// Generated from src/language/builtinMessages.md: edit the table, not this file.",
        "#pragma once",
        "",
        "// Each message of the program by what it is for. The value is the message's",
        "// number, its key in every language file.",
        "namespace Message {",
        "enum Id : int {",
    ]
    out += [f"    {name} = {number}," for number, name, _ in rows]
    out += [
        "};",
        "",
        f"inline constexpr int count = {len(rows)};",
        "} // namespace Message",
        "",
    ]
    return "\n".join(out)


def source_text(rows):
    out = [
        "// Generated from src/language/builtinMessages.md: edit the table, not this file.",
        "",
        '#include "language/BuiltinMessages.h"',
        "",
        "const QStringList &builtinMessages() {",
        "    static const QStringList table = {",
    ]
    out += [f'        /* {number:3} */ QStringLiteral("{text}"),' for number, _, text in rows]
    out += ["    };", "    return table;", "}", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    rows = read_table(sys.argv[1])
    write_if_changed(sys.argv[2], header_text(rows))
    write_if_changed(sys.argv[3], source_text(rows))


if __name__ == "__main__":
    main()
