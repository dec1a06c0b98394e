#!/usr/bin/python3
# Reads the list box of a running program the way a screen reader does, through AT-SPI on the
# session bus (python3-gi, gir1.2-atspi-2.0): prints how many entries the list offers and the
# text of the first, the middle and the last of them.
#   accessible-list.py PID
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

LISTS = {Atspi.Role.LIST, Atspi.Role.LIST_BOX}


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def first_list(node, depth=0):
    # Stops at the list: its entries are many, and only the list itself is wanted.
    if node is None or depth > 16:
        return None
    if node.get_role() in LISTS:
        return node
    for i in range(node.get_child_count()):
        found = first_list(node.get_child_at_index(i), depth + 1)
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) != 2:
        print("usage: accessible-list.py PID", file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    found = None
    for _ in range(100):  # the program registers itself on the bus once it runs
        app = application(pid)
        found = first_list(app) if app is not None else None
        if found is not None:
            break
        time.sleep(0.1)
    if found is None:
        print(f"accessible-list.py: no list in process {pid} on the accessibility bus", file=sys.stderr)
        return 1
    count = found.get_child_count()
    print("entries", count)
    for name, index in (("first", 0), ("middle", count // 2), ("last", count - 1)):
        entry = found.get_child_at_index(index) if count > 0 else None
        print(name, entry.get_name() if entry is not None else "")
    return 0


if __name__ == "__main__":
    sys.exit(main())
