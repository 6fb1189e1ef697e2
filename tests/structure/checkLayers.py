#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a higher layer.

Includes run one way, from the windows down to the platform, without
exception. The settings sit just above the platform so that every other
layer may read them.
"""
import re
import sys
from pathlib import Path

LAYERS = {
    "platform": 0,
    "settings": 1,
    "util": 2,
    "storage": 3,
    "language": 4,
    "archive": 5,
    "launch": 5,
    "catalogue": 6,
    "startup": 7,
    "ui": 8,
    "app": 9,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    src = Path(sys.argv[1])
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in LAYERS:
            faults.append(f"{path}: folder {layer} has no place in the layers")
            continue
        for header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = header.split("/")[0]
            if target not in LAYERS or target == layer:
                continue
            if LAYERS[target] >= LAYERS[layer]:
                faults.append(f"{path.relative_to(src)}: includes {header} ({target} is not below {layer})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
