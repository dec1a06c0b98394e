#!/usr/bin/env python3
"""Where a recording tick's instructions go, from a callgrind profile of tick-bench's recording.

   callgrind-breakdown.py PROFILE

Prints "key value" lines: instructions a tick (per call of the recorder's handler) in the event
loop in all, and in its parts: the recorder's handler (with the list's append: the line stored,
and the view told of new rows when it is told with the line), the view's update and paint, and the
rest (reading the clock's reply, and the event loop's own work).
Reads callgrind_annotate's inclusive counts; functions are found by their names."""
import re
import subprocess
import sys

PARTS = {
    # tick-bench's own loop: the layer's wait for the next event and its dispatch.
    "loop": "vcl::TApplication::HandleMessage()",
    "recorder": "app::TForm1::casTimer(",
    "append": "TextListModel::Append(",
    "paint": "QWidgetRepaintManager::sync()",
}


def inclusive(profile):
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
                          check=True, capture_output=True, text=True).stdout
    # A function can be listed more than once, under the source files that its inlined code came
    # from; the entry under its own file by its full path is the one that holds its calls.
    best = {}
    for line in text.splitlines():
        match = re.match(r"^\s*([\d,]+) \([^)]*\)\s+(\S+?):(?!:)(.*)$", line)
        if not match:
            continue
        count = int(match.group(1).replace(",", ""))
        source, name = match.group(2), match.group(3)
        rank = 2 if source.startswith("/") else 1 if source == "???" else 0
        for key, function in PARTS.items():
            # Not a recursion's second level (callgrind marks it with ').
            if function in name and "'" not in name.split(function, 1)[1].split(" ")[0]:
                if (rank, count) > best.get(key, (-1, 0)):
                    best[key] = (rank, count)
    return {key: count for key, (rank, count) in best.items()}


def calls(profile, function):
    """How often the function was called, from the profile's call records."""
    total, names, callee = 0, {}, None
    with open(profile, errors="replace") as lines:
        for line in lines:
            match = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                kind, ident, name = match.groups()
                if name:
                    names[ident] = name
                if kind == "cfn":
                    callee = ident
                continue
            match = re.match(r"^calls=(\d+)", line)
            if match and callee and names.get(callee, "").startswith(function):
                total += int(match.group(1))
    return total


def main():
    profile = sys.argv[1]
    counts = inclusive(profile)
    ticks = calls(profile, PARTS["recorder"])
    if ticks == 0:
        sys.exit("callgrind-breakdown: no recording tick in " + profile)
    each = lambda value: value / ticks
    recorder = counts.get("recorder", 0)
    print("ticks %d" % ticks)
    print("instructions_loop %.0f" % each(counts.get("loop", 0)))
    print("instructions_recorder %.0f" % each(recorder))
    print("instructions_append %.0f" % each(counts.get("append", 0)))
    print("instructions_paint %.0f" % each(counts.get("paint", 0)))
    print("instructions_rest %.0f" % each(counts.get("loop", 0) - recorder - counts.get("paint", 0)))


if __name__ == "__main__":
    main()
