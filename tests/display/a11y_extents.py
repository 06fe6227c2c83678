#!/usr/bin/env python3
# Where the accessibility bus says the objects of a program are, as an
# assistive tool (a magnifier, a screen reader, a tool that clicks by
# position) reads it: through pyatspi, the library Orca itself uses. Prints
# one line per object of the program with process id PID that shows on the
# screen:
#
#   PATH X Y WIDTH HEIGHT ROLE NAME
#
# PATH is the object's path on the bus (a Qt program names its objects
# /org/a11y/atspi/accessible/ID, ID being QAccessible::uniqueId); X, Y, WIDTH
# and HEIGHT are its extents in screen coordinates (DESKTOP_COORDS).
# Exits 3 when the program is not on the bus (yet), 2 on wrong arguments.
#
#   a11y_extents.py PID
import sys

import pyatspi


def walk(accessible, depth=0):
    if accessible is None or depth > 30:
        return
    try:
        component = accessible.queryComponent()
    except NotImplementedError:
        component = None
    if component is not None:
        box = component.getExtents(pyatspi.DESKTOP_COORDS)
        if box.width > 0 and box.height > 0:
            name = (accessible.name or "").replace("\n", " ")
            print(accessible.path, box.x, box.y, box.width, box.height, accessible.getRoleName().replace(" ", "_"),
                  name, flush=False)
    for i in range(accessible.childCount):
        walk(accessible.getChildAtIndex(i), depth + 1)


def main():
    if len(sys.argv) != 2:
        print("usage: a11y_extents.py PID", file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:  # an application that went meanwhile
            continue
        for j in range(app.childCount):
            walk(app.getChildAtIndex(j))
        sys.stdout.flush()
        return 0
    print("no application with process id %d on the accessibility bus" % pid, file=sys.stderr)
    return 3


if __name__ == "__main__":
    sys.exit(main())
