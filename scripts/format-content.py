#!/usr/bin/env python3
"""Rewrites content JSON files in the house layout: objects indented, short arrays and
small objects on one line. Usage: scripts/format-content.py FILE..."""
import json
import sys


def dump(value, indent=0):
    pad = "  " * indent
    inline = json.dumps(value, separators=(", ", ": "))
    if len(inline) + len(pad) <= 110 or not isinstance(value, (dict, list)):
        return inline
    if isinstance(value, list):
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [pad + "  " + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    with open(path, "w") as f:
        f.write(dump(data) + "\n")
