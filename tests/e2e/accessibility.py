"""Walks the running calculator as a screen reader does, over AT-SPI, and uses it the way
a screen-reader user does: keys typed into the focused field, the operation chosen by the
assistive Toggle action. Other modes check one thing: the items of the open context menu,
whether the window is active, the text of a field.
Exits non-zero with a message on the first unmet expectation.
Usage: accessibility.py OUTDIR [walk | menu ITEM... | active | unactivated | field NAME TEXT]"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL [accessibility]: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message)


def find_application(name):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    fail("no application '%s' on the accessibility bus" % name)


def walk(node):
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i))


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def related(node, relation):
    return [r.getTarget(i) for r in node.getRelationSet() if r.getRelationType() == relation
            for i in range(r.getNTargets())]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def describe(node, depth=0):
    relations = ["%s %r" % (pyatspi.relationToString(r.getRelationType()), r.getTarget(i).name)
                 for r in node.getRelationSet() for i in range(r.getNTargets())]
    line = "%s%s %r [%s]%s" % ("  " * depth, node.getRoleName(), node.name, " ".join(sorted(states(node))),
                               " (" + ", ".join(relations) + ")" if relations else "")
    return [line] + [l for i in range(node.childCount) for l in describe(node.getChildAtIndex(i), depth + 1)]


# Input goes out at once, in order; the checks wait for what it causes.
def keys(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def focus_events_during(action, enough, seconds=10):
    """The objects that announced getting the focus once action ran, until enough(objects)
    holds or the seconds have passed."""
    sources = []

    def stop():
        pyatspi.Registry.stop()
        return False

    def listener(event):
        if event.detail1 == 1:
            sources.append(event.source)
            if enough(sources):
                GLib.idle_add(stop)

    def run():
        action()
        GLib.timeout_add(seconds * 1000, stop)
        return False

    pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
    GLib.idle_add(run)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")
    return sources


def open_menu_items():
    """The items of the open menu, found as a screen reader finds them: the menu announces
    the item that gets the focus when the user steps into it."""
    def is_item(source):
        return source.getRole() == pyatspi.ROLE_MENU_ITEM

    sources = [s for s in focus_events_during(lambda: keys("Down"), lambda found: any(map(is_item, found)))
               if is_item(s)]
    if not sources:
        fail("no menu item got the focus")
    menu = sources[0].parent
    # An item's name carries its shortcut after a tab.
    return [menu.getChildAtIndex(i).name.split("\t")[0] for i in range(menu.childCount)]


def window_of(application):
    frames = [n for n in walk(application) if n.getRole() == pyatspi.ROLE_FRAME]
    check(len(frames) == 1 and frames[0].name == "Form1", "the window is a frame named by its title")
    return frames[0]


def eventually(condition, seconds=5):
    for _ in range(int(seconds * 10)):
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def field(window, name):
    fields = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_TEXT and n.name == name]
    check(len(fields) == 1, "one field named %r" % name)
    return fields[0]


def check_menu(window, *wanted):
    items = open_menu_items()
    check(all(w in items for w in wanted), "the context menu offers %r (got %r)" % (list(wanted), items))


def check_active(window):
    check(eventually(lambda: "active" in states(window), 10), "the compositor activated the window")


def check_unactivated(window):
    time.sleep(2)
    check("active" not in states(window), "a window the compositor never activated is not active")
    focused = [n.name for n in walk(window) if "focused" in states(n)]
    check(focused == [], "nothing in it has the focus (got %r)" % focused)


def check_field(window, name, wanted):
    node = field(window, name)
    check(eventually(lambda: text_of(node) == wanted, 10), "%r shows %r (got %r)" % (name, wanted, text_of(node)))


def walk_and_use(window, out):
    with open(out + "/accessibility-tree.txt", "w") as tree:
        tree.write("\n".join(describe(window)) + "\n")

    fields = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_TEXT]
    names = [f.name for f in fields]
    check(names == ["Edit1", "Edit2", "Edit3", "Resultado :"],
          "the fields are named Edit1, Edit2, Edit3 and 'Resultado :' (got %r)" % names)
    result = fields[3]
    labels = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name == "Resultado :"]
    check(len(labels) == 1, "one label 'Resultado :'")
    check([t.name for t in related(result, pyatspi.RELATION_LABELLED_BY)] == ["Resultado :"],
          "the result field is labelled by 'Resultado :'")
    check(related(labels[0], pyatspi.RELATION_LABEL_FOR) == [result],
          "'Resultado :' is the label for the result field")
    empty = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name == ""]
    check(len(empty) == 1 and related(empty[0], pyatspi.RELATION_LABEL_FOR) == [],
          "the empty label names nothing")

    groups = [n for n in walk(window) if n.name == "Operaci\u00f3n "]
    check(len(groups) == 1 and groups[0].getRole() in (pyatspi.ROLE_GROUPING, pyatspi.ROLE_PANEL),
          "the operations are a group named 'Operaci\u00f3n '")
    items = [n for n in walk(groups[0]) if n.getRole() == pyatspi.ROLE_RADIO_BUTTON]
    check([i.name for i in items] == ["SUM", "AVG", "MUL"], "the group holds the radio buttons SUM, AVG, MUL")
    check(all("focusable" in states(i) for i in items), "every radio button is focusable")
    checked = [i.name for i in items if "checked" in states(i)]
    check(checked == ["SUM"], "only SUM is checked at start-up (got %r)" % checked)

    focused = [s.name for s in focus_events_during(lambda: (type_text("2"), keys("Tab"), type_text("3"),
                                                            keys("Tab"), type_text("4"), keys("Tab")),
                                                   lambda found: len(found) >= 3)]
    check(focused == ["Edit2", "Edit3", "Resultado :"],
          "focus events name the fields Tab reaches (got %r)" % focused)
    check(eventually(lambda: text_of(result) == "9"),
          "the result field shows the SUM of 2, 3, 4 (got %r)" % text_of(result))

    avg = items[1]
    action = avg.queryAction()
    toggle = [i for i in range(action.nActions) if action.getName(i) == "Toggle"]
    check(len(toggle) == 1, "AVG has a Toggle action")
    action.doAction(toggle[0])

    def checked_items():
        return [i.name for i in items if "checked" in states(i)]

    check(eventually(lambda: checked_items() == ["AVG"]),
          "after Toggle on AVG only AVG is checked (got %r)" % checked_items())
    check(eventually(lambda: text_of(result) == "3"),
          "the result field shows the AVG of 2, 3, 4 (got %r)" % text_of(result))
    check(eventually(lambda: "focused" in states(fields[0])), "choosing the operation moved the focus into Edit1")


def main():
    out = sys.argv[1]
    mode = sys.argv[2] if len(sys.argv) > 2 else "walk"
    modes = {"walk": lambda w: walk_and_use(w, out), "menu": check_menu, "active": check_active,
             "unactivated": check_unactivated, "field": check_field}
    if mode not in modes:
        fail("unknown mode %r" % mode)
    window = window_of(find_application("tallycalc"))
    modes[mode](window, *sys.argv[3:])


main()
