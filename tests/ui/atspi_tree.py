#!/usr/bin/python3
"""Prints what a screen reader finds of a program through the accessibility bus.

Usage: atspi_tree.py PID [WINDOW-NAME]
One line a node, depth first: depth, role, name and the states a reader speaks, tab-separated.
Only the window named (or every window) of the program with that process id.
Exit status: 0 printed, 3 the program never showed up on the bus, 4 no pyatspi.
"""
import sys
import time

try:
    import pyatspi
except ImportError:
    sys.exit(4)

SPOKEN_STATES = ("expandable", "expanded", "collapsed", "checked", "focused", "editable")
MOST_CHILDREN = 400
DEEPEST = 40


def states_of(node):
    try:
        return [name for name in (pyatspi.stateToString(s) for s in node.getState().getStates())
                if name in SPOKEN_STATES]
    except Exception:
        return []


def walk(node, depth, lines):
    name = (node.name or "").replace("\t", " ").replace("\n", " ")
    lines.append("%d\t%s\t%s\t%s" % (depth, node.getRoleName(), name, ",".join(states_of(node))))
    if depth >= DEEPEST:
        return
    for i in range(min(node.childCount, MOST_CHILDREN)):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, lines)


def program(pid):
    # The program registers on the bus shortly after it starts.
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.2)
    return None


def main():
    pid = int(sys.argv[1])
    window = sys.argv[2] if len(sys.argv) > 2 else None
    app = program(pid)
    if app is None:
        return 3
    lines = []
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and (window is None or child.name.strip() == window.strip()):
            walk(child, 0, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
