"""A screen reader's side of the accessibility tests: walks a program's tree over the accessibility
bus with pyatspi (the library screen readers use), acts through it and listens for its events.

  screen_reader_client.py demo X Y       the demonstration, its window's client area at X,Y
  screen_reader_client.py subjects       the million-row list and the self-drawn swatches
  screen_reader_client.py press-down     (internal) presses Down with xdotool

Every wait polls with a generous deadline; a failure prints what was seen and exits 1.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 30.0
events = []


def fail(message):
    print("FAILED: " + message)
    if events:
        print("--- events seen:")
        for e in events[-40:]:
            print("   ", e)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def pump(seconds=0.0):
    """Runs GLib's loop (where pyatspi delivers events) for `seconds`, at least one turn."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    last = None
    while time.monotonic() < end:
        pump()
        try:
            last = condition()
        except Exception as error:  # an object in flux: ask again
            last = error
        if last and not isinstance(last, Exception):
            return last
        time.sleep(0.05)
    fail("%s: not within %d s (last answer: %r)" % (what, deadline, last))


def record(event):
    try:
        name = event.source.name
    except Exception:
        name = "?"
    events.append((str(event.type), name, event.detail1, event.detail2, event.any_data))


def listen(app, warm_up, kind, name):
    """Registers for the events; the registry tells the program on its own time, so `warm_up`
    (something that raises `kind` on `name`) is repeated until the program is heard."""
    for k in ("object:state-changed", "object:selection-changed", "focus:",
              "object:property-change", "object:children-changed", "window:activate"):
        pyatspi.Registry.registerEventListener(record, k)
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        warm_up()
        again = time.monotonic() + 2
        while time.monotonic() < again:
            pump(0.05)
            if saw(kind, name):
                return
    fail("no event from %r after registering (%s on %r)" % (app.name, kind, name))


def find_app(name):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None
    return wait_for("an application named %r on the desktop" % name, look)


def states(obj):
    return obj.getState()


def has(obj, state):
    return states(obj).contains(state)


def extents(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def saw(kind, name, detail1=None, since=0):
    for e in events[since:]:
        if e[0] == kind and e[1] == name and (detail1 is None or e[2] == detail1):
            return True
    return False


def expect_event(kind, name, detail1=None, since=0):
    wait_for("event %s on %r (detail1 %r)" % (kind, name, detail1),
             lambda: saw(kind, name, detail1, since))


def press_down():
    subprocess.run(["xdotool", "key", "Down"], check=True)


def demo(client_x, client_y):
    app = find_app("TZestListBox Example")
    check(app.getRole() == pyatspi.ROLE_APPLICATION, "the application's role")
    check(app.childCount == 1, "one frame, not %d" % app.childCount)
    frame = app.getChildAtIndex(0)
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the window's role: %s" % frame.getRoleName())
    check(frame.name == "TZestListBox Example", "the frame's name: %r" % frame.name)
    check(frame.parent == app, "the frame's parent is the application")
    # The child controls in tab order.
    kids = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    seen = [(k.getRole(), k.name) for k in kids]
    want = [(pyatspi.ROLE_LABEL, "HeaderAlignment:"), (pyatspi.ROLE_LABEL, "Alignment:"),
            (pyatspi.ROLE_LIST_BOX, "This is header"), (pyatspi.ROLE_CHECK_BOX, "MultiSelect"),
            (pyatspi.ROLE_CHECK_BOX, "ShowHeader"), (pyatspi.ROLE_COMBO_BOX, "Center"),
            (pyatspi.ROLE_COMBO_BOX, "Left"), (pyatspi.ROLE_CHECK_BOX, "AllowExpand")]
    check(seen == want, "the frame's children: %r" % [(str(r), n) for r, n in seen])
    for i, k in enumerate(kids):
        check(k.getIndexInParent() == i, "index in parent of %r" % k.name)
    label1, label2, listbox, multi, show_header, header_align, align, allow = kids
    # The labels have no window: the form names them, where they are drawn.
    check(extents(label1)[0] == client_x + 248 and extents(label1)[1] == client_y + 32,
          "the first label's place %r" % (extents(label1),))

    # The list: its label is the header band, its rows are list items named by their strings.
    check(not has(listbox, pyatspi.STATE_MULTISELECTABLE), "single selection at start")
    labels = [r for r in listbox.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check(len(labels) == 1, "the list is labelled by its header")
    label = labels[0].getTarget(0)
    check(label.getRole() == pyatspi.ROLE_LABEL and label.name == "This is header",
          "the header label: %s %r" % (label.getRoleName(), label.name))
    lx, ly, lw, lh = extents(listbox)
    check((lx, ly, lw, lh) == (client_x, client_y, 233, 289),
          "the list's extents %r at the window's client origin (%d, %d)" % ((lx, ly, lw, lh), client_x, client_y))
    hx, hy, hw, hh = extents(label)
    check(hy == ly and hh > 0 and hw == lw, "the header band on top of the list: %r" % ((hx, hy, hw, hh),))
    check(listbox.childCount == 5, "five rows, not %d" % listbox.childCount)
    rows = [listbox.getChildAtIndex(i) for i in range(5)]
    names = [r.name for r in rows]
    check(names == ["Item1 [icon 64x64]", "Item2 [icon 32x32]", "Item3 [icon 16x16] Expanded",
                    "Item4 [bitmap 46x36]", "Item5 [jpeg 52x52]"], "row names %r" % names)
    previous_bottom = ly + hh
    for r in rows:
        check(r.getRole() == pyatspi.ROLE_LIST_ITEM, "row role of %r" % r.name)
        for s in (pyatspi.STATE_SELECTABLE, pyatspi.STATE_SHOWING, pyatspi.STATE_EXPANDABLE):
            check(has(r, s), "%r is %s" % (r.name, pyatspi.stateToString(s) if hasattr(pyatspi, "stateToString") else s))
        check(not has(r, pyatspi.STATE_SELECTED) and not has(r, pyatspi.STATE_EXPANDED),
              "%r is neither selected nor expanded at start" % r.name)
        x, y, w, h = extents(r)
        check(x >= lx and x + w <= lx + lw and y >= previous_bottom - 1 and h > 0,
              "row %r extents %r below the previous row and inside the list" % (r.name, (x, y, w, h)))
        previous_bottom = y + h

    listen(app, lambda: listbox.querySelection().selectChild(0),
           "object:state-changed:selected", "Item1 [icon 64x64]")

    # Selecting the fourth row through Selection selects it in the control, whose handler expands it.
    start = len(events)
    check(listbox.querySelection().selectChild(3), "selectChild(3) accepted")
    wait_for("row 4 selected in the control", lambda: has(rows[3], pyatspi.STATE_SELECTED))
    check(listbox.querySelection().nSelectedChildren == 1, "one selected row")
    check(listbox.querySelection().getSelectedChild(0).name == "Item4 [bitmap 46x36]", "the selected child")
    expect_event("object:selection-changed", "This is header", since=start)
    expect_event("object:state-changed:selected", "Item4 [bitmap 46x36]", 1, since=start)
    expect_event("object:state-changed:expanded", "Item4 [bitmap 46x36]", 1, since=start)
    check(has(rows[3], pyatspi.STATE_EXPANDED), "row 4 expanded")

    # The keyboard: the list takes the focus through the reader, Down moves to row 5.
    start = len(events)
    check(rows[3].queryComponent().grabFocus(), "grabFocus on row 4")
    wait_for("row 4 focused", lambda: has(rows[3], pyatspi.STATE_FOCUSED))
    press_down()
    expect_event("object:state-changed:focused", "Item5 [jpeg 52x52]", 1, since=start)
    expect_event("object:state-changed:selected", "Item5 [jpeg 52x52]", 1, since=start)
    expect_event("object:selection-changed", "This is header", since=start)
    expect_event("object:state-changed:expanded", "Item5 [jpeg 52x52]", 1, since=start)
    expect_event("object:state-changed:expanded", "Item4 [bitmap 46x36]", 0, since=start)
    check(has(rows[4], pyatspi.STATE_FOCUSED) and has(rows[4], pyatspi.STATE_SELECTED),
          "row 5 focused and selected")

    # A row with an extended text describes itself with it while it is expanded.
    start = len(events)
    check(rows[2].description == "", "a collapsed row has no description")
    check(listbox.querySelection().selectChild(2), "selectChild(2)")
    expect_event("object:state-changed:expanded", "Item3 [icon 16x16] Expanded", 1, since=start)
    expect_event("object:property-change:accessible-description", "Item3 [icon 16x16] Expanded", since=start)
    check(rows[2].description == "Expand text - which can be multiline.",
          "the expanded row's description: %r" % rows[2].description)

    # AllowExpand through its action: the check box unchecks and the rows stop being expandable.
    start = len(events)
    action = allow.queryAction()
    check(action.nActions == 1 and action.getName(0) == "click", "AllowExpand's action")
    check(has(allow, pyatspi.STATE_CHECKED), "AllowExpand checked at start")
    check(action.doAction(0), "doAction(click)")
    expect_event("object:state-changed:checked", "AllowExpand", 0, since=start)
    wait_for("rows no longer expandable", lambda: not has(rows[0], pyatspi.STATE_EXPANDABLE))
    check(not has(allow, pyatspi.STATE_CHECKED), "AllowExpand unchecked")

    # MultiSelect: the handler makes the list take several rows, in a window made anew: the old
    # list is gone and the frame's third child (after the labels) is the new one, with the same rows.
    check(multi.queryAction().doAction(0), "MultiSelect click")
    wait_for("the new list multiselectable",
             lambda: has(frame.getChildAtIndex(2), pyatspi.STATE_MULTISELECTABLE))
    check(has(listbox, pyatspi.STATE_DEFUNCT), "the list made before is gone")
    listbox = frame.getChildAtIndex(2)
    check(listbox.childCount == 5 and listbox.getChildAtIndex(4).name == "Item5 [jpeg 52x52]",
          "the new list's rows")
    selection = listbox.querySelection()
    check(selection.selectChild(0) and selection.selectChild(4), "two rows selected")
    wait_for("two selected rows", lambda: selection.nSelectedChildren == 2)
    check(selection.getSelectedChild(1).name == "Item5 [jpeg 52x52]", "the second selected row")

    # A drop-down list: its items as children, a choice through Selection renames it.
    start = len(events)
    check(header_align.childCount == 3, "three alignments")
    check([header_align.getChildAtIndex(i).name for i in range(3)] == ["Left", "Right", "Center"],
          "the drop-down's items")
    check(has(header_align, pyatspi.STATE_EXPANDABLE) and not has(header_align, pyatspi.STATE_EXPANDED),
          "a closed drop-down list")
    check(header_align.querySelection().selectChild(1), "choose Right")
    wait_for("the drop-down named by its choice", lambda: header_align.name == "Right")
    expect_event("object:property-change:accessible-name", "Right", since=start)
    print("demo: all checks passed")


def subjects():
    app = find_app("Reader subjects")
    frame = app.getChildAtIndex(0)
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the frame")
    check(frame.childCount == 2, "two children, not %d" % frame.childCount)
    biglist, drawn = frame.getChildAtIndex(0), frame.getChildAtIndex(1)
    check(biglist.getRole() == pyatspi.ROLE_LIST_BOX, "the list")
    check(biglist.childCount == 1000000, "a million rows, not %d" % biglist.childCount)
    row = biglist.getChildAtIndex(500000)
    check(row.name == "Row 500000", "row 500,000's name: %r" % row.name)
    check(row.getIndexInParent() == 500000, "its index")
    check(not has(row, pyatspi.STATE_SHOWING), "a row scrolled far out of view is not showing")
    check(has(biglist, pyatspi.STATE_MANAGES_DESCENDANTS), "the list manages its rows")
    check(biglist.getChildAtIndex(1000000) is None, "no row past the end")
    check(biglist.querySelection().selectChild(500000), "select row 500,000")
    wait_for("row 500,000 selected", lambda: has(row, pyatspi.STATE_SELECTED))
    check(not biglist.querySelection().selectChild(1000000), "no selecting past the end")

    # What the program draws itself, named through WM_GETOBJECT.
    check(drawn.getRole() == pyatspi.ROLE_GROUPING and drawn.name == "Swatches", "the swatches")
    names = [drawn.getChildAtIndex(i).name for i in range(drawn.childCount)]
    check(names == ["Red", "Green", "Blue"], "swatch names %r" % names)
    green = drawn.getChildAtIndex(1)
    check(green.getRole() == pyatspi.ROLE_PUSH_BUTTON and green.description == "A Green square",
          "the green swatch")
    gx, gy, gw, gh = extents(green)
    rx, ry, rw, rh = extents(drawn.getChildAtIndex(0))
    check(gw == 40 and gh == 40 and gx == rx + 50 and gy == ry, "swatch extents %r" % ((gx, gy, gw, gh),))
    check(green.queryComponent().getAccessibleAtPoint(gx + 5, gy + 5, pyatspi.DESKTOP_COORDS) is None,
          "a swatch has nothing inside it")
    check(drawn.queryComponent().getAccessibleAtPoint(gx + 5, gy + 5, pyatspi.DESKTOP_COORDS).name == "Green",
          "the swatch under a point")
    listen(app, lambda: biglist.querySelection().selectChild(1),
           "object:state-changed:selected", "Row 1")
    start = len(events)
    action = green.queryAction()
    check(action.nActions == 1 and action.getName(0) == "Press", "the swatch's action")
    check(action.doAction(0), "press green")
    wait_for("the caption changed by the program", lambda: frame.name == "Pressed Green")
    expect_event("object:property-change:accessible-name", "Pressed Green", since=start)
    print("subjects: all checks passed")


if __name__ == "__main__":
    if sys.argv[1] == "demo":
        demo(int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1] == "subjects":
        subjects()
    else:
        fail("unknown mode %r" % sys.argv[1])
