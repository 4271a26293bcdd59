#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own, from another folder of
the same layer, or (in the Qt-free layers) a Qt header. The table below is the layer picture of
docs/ARCHITECTURE.md, bottom up; tests/ and bench/ sit above everything."""
import re
import subprocess
import sys
from pathlib import Path

# Folder -> layer. A folder may include from lower layers and from itself only.
LAYERS = {
    "platform": 0,
    "csv": 1,
    "engine/common": 1,
    "engine/table": 2,
    "engine/sql": 3,
    "engine/server": 4,
    "engine/client": 5,
    "wordindex": 5,
    "imaging": 5,
    "wordindex/ff": 6,
    "inventory": 7,
    "backup": 8,
    "transfer": 8,
    "designer": 8,
    "reports": 9,
    "records": 10,
    "find": 11,
    "app": 12,
    "tools": 12,
    "bench": 13,
    "tests": 13,
}
# Layers that never see Qt: the engines, the inventory's data and the tool's libraries.
QT_FREE = {"engine/common", "engine/table", "engine/sql", "engine/server", "engine/client", "wordindex",
           "wordindex/ff", "inventory", "csv", "transfer", "backup", "tools"}


def folder_of(path):
    parts = path.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in LAYERS:
        return "/".join(parts[:2])
    return parts[0] if parts[0] in LAYERS else None


def main():
    root = Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h"],
                           cwd=root, capture_output=True, text=True, check=True).stdout.split()
    faults = []
    for name in files:
        own = folder_of(name)
        if own is None:
            faults.append(f"{name}: its folder has no place in the layer table of {Path(__file__).name}")
            continue
        path = root / name
        if not path.exists():
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            quoted = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if quoted:
                target = folder_of(quoted.group(1))
                if target is None or target == own:
                    continue
                if LAYERS[target] > LAYERS[own]:
                    faults.append(f"{name}:{number}: includes {quoted.group(1)} from a layer above ({target})")
                elif LAYERS[target] == LAYERS[own] and own not in ("tests", "bench"):
                    faults.append(f"{name}:{number}: includes {quoted.group(1)} from {target}, a folder of its own layer")
            elif own in QT_FREE and re.match(r"\s*#\s*include\s+<Q", line):
                faults.append(f"{name}:{number}: a Qt header in a layer that knows no Qt")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
