#!/usr/bin/env python3
"""Checks a --json run's standard output against the event schema: every
line one object the schema accepts, and exactly one end object, the last.
Usage: check_events.py SCHEMA FILE; prints what is wrong and exits 1."""
import json
import sys

import jsonschema


def problems(schema_path, output_path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    with open(output_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines:
        yield "no output at all"
        return
    ends = 0
    for number, line in enumerate(lines, 1):
        try:
            event = json.loads(line)
        except json.JSONDecodeError as e:
            yield f"line {number} is not JSON ({e}): {line}"
            continue
        for error in validator.iter_errors(event):
            yield f"line {number}: {error.message}: {line}"
        if isinstance(event, dict) and event.get("event") == "end":
            ends += 1
            if number != len(lines):
                yield f"line {number}: the end object is not the last line"
    if ends != 1:
        yield f"{ends} end objects (one wanted)"


def main():
    found = list(problems(sys.argv[1], sys.argv[2]))
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
