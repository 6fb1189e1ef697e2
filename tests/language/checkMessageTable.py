#!/usr/bin/env python3
"""Checks the message table and its generator.

The committed table must give every number from 1 up exactly once, in order,
each with a name of its own; the generator must refuse a table that does not,
rather than shift the texts of every later number in every language file.

Usage: checkMessageTable.py GENERATOR TABLE
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROW = re.compile(r"^\| (\d+) \| (\w+) \| ")


def generate(generator, table, folder):
    header, source = folder / "Message.h", folder / "builtinMessages.cpp"
    for made in (header, source):
        made.unlink(missing_ok=True)
    run = subprocess.run([sys.executable, str(generator), str(table), str(header), str(source)],
                         capture_output=True, text=True)
    return run.returncode, header, source


def main():
    generator, table = Path(sys.argv[1]), Path(sys.argv[2])
    lines = table.read_text(encoding="utf-8").split("\n")
    rows = [i for i, line in enumerate(lines) if ROW.match(line)]
    faults = []

    numbers = [int(ROW.match(lines[i]).group(1)) for i in rows]
    names = [ROW.match(lines[i]).group(2) for i in rows]
    if numbers != list(range(1, len(numbers) + 1)):
        faults.append("the table's numbers are not 1, 2, 3... each once")
    if len(set(names)) != len(names):
        faults.append("a name is given to two messages")

    with tempfile.TemporaryDirectory() as temporary:
        folder = Path(temporary)
        code, header, source = generate(generator, table, folder)
        if code != 0:
            faults.append("the generator refuses the committed table")
        else:
            enum = re.findall(r"^    (\w+) = (\d+),$", header.read_text(encoding="utf-8"), re.M)
            if enum != [(name, str(number)) for name, number in zip(names, numbers)]:
                faults.append("the generated names do not match the table")
            texts = re.findall(r'^        /\* *(\d+) \*/ QStringLiteral\(', source.read_text(encoding="utf-8"), re.M)
            if [int(n) for n in texts] != numbers:
                faults.append("the generated texts do not follow the table's numbers")

        first, second = rows[10], rows[11]
        broken = {
            "a missing number": lines[:first] + lines[first + 1:],
            "a number given twice": lines[:second] + [lines[first]] + lines[second:],
            "two numbers swapped": lines[:first] + [lines[second], lines[first]] + lines[second + 1:],
            "a name given twice": lines[:second]
            + [re.sub(r"^(\| \d+ \| )\w+", r"\g<1>" + names[10], lines[second])]
            + lines[second + 1:],
            "a control character inside a text": lines[:first] + [lines[first].replace('" |', '\t" |')] + lines[first + 1:],
        }
        for label, changed in broken.items():
            bad = folder / "bad.md"
            bad.write_text("\n".join(changed), encoding="utf-8")
            code, header, source = generate(generator, bad, folder)
            if code == 0:
                faults.append(f"the generator accepts a table with {label}")
            if header.exists() or source.exists():
                faults.append(f"the generator writes files for a table with {label}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
