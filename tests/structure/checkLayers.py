#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a higher layer.

Includes run one way, from the windows down to the platform. The settings
object (startup/globalConfig.h) is read by every layer and is the one
exception.
"""
import re
import sys
from pathlib import Path

LAYERS = {
    "platform": 0,
    "util": 1,
    "storage": 2,
    "language": 3,
    "archive": 4,
    "launch": 4,
    "catalogue": 5,
    "startup": 6,
    "ui": 7,
    "app": 8,
}
EVERYONE_MAY_INCLUDE = {"startup/globalConfig.h"}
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
            if header in EVERYONE_MAY_INCLUDE or target not in LAYERS or target == layer:
                continue
            if LAYERS[target] >= LAYERS[layer]:
                faults.append(f"{path.relative_to(src)}: includes {header} ({target} is not below {layer})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
