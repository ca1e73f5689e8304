#!/usr/bin/python3
"""The real program as a screen reader and a keyboard-only user meet it.

Run inside a private D-Bus session (dbus-run-session), with DISPLAY naming a private X server:
    accessibility.py PROGRAM tree|keyboard|drag|patient
It starts the accessibility bus of that session, then PROGRAM with Qt's AT-SPI bridge on, and reads
the program through AT-SPI (pyatspi) as assistive technology does.
  tree      names, roles, states and actions of the controls, the chart's result in words on every
            sheet (turned with the press action of "Suivant"), and a change of answer seen there;
  keyboard  keys only (xdotool): an answer on every sheet, page changes both ways, the print and quit
            questions, and quitting;
  drag      a left-button drag on the window's background moves the window, one on a control does not,
            and a right-click there still asks the quit question;
  patient   a fact entered in the bilan from the keyboard: the chart tells HAS-BLED, the sheet in view;
            "Nouveau" asks before it clears the bilan; a new surname asks whether it is the same
            patient, and "Non" clears the facts.
Prints one line per check; exits 0 when all pass, 1 at the first failure, 77 when a tool is missing.
Every wait is bounded, and the whole run ends after a fixed time whatever happens.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RUN_LIMIT_S = 180
LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]

FIRST_VISIT = [
    "Score HAS-BLED 2 ; risque hémorragique 1,88 % : intermédiaire",
    "Score HEMORR2HAGES 2 ; risque hémorragique 5,3 % : intermédiaire",
    "Score Shireman 1,29 ; risque hémorragique 2 % : intermédiaire",
    "Score Ducrocq (REACH) 4 ; risque hémorragique 0,46 % : faible",
    "Score Beyth 2 ; risque hémorragique 8 % : intermédiaire",
    "Score ORBIT 0 ; risque hémorragique 2,4 % : faible",
    "Score ATRIA 0 ; risque hémorragique 0,76 % : faible",
]
SHEETS = len(FIRST_VISIT)
ANSWER_BUTTONS = 110  # two for each item of the seven sheets
COMMANDS = [
    ("Nouveau", "Nouveau (Ctrl+N)"),
    ("Précédent", "Précédent (Alt+Gauche / Ctrl+Page précédente)"),
    ("Suivant", "Suivant (Alt+Droite / Ctrl+Page suivante)"),
    ("Imprimer", "Imprimer (Ctrl+P)"),
    ("Résultats", "Résultats (Ctrl+R)"),
    ("A propos", ""),
    ("Aide", ""),
    ("Quitter", "Quitter (Ctrl+Q)"),
]
FIELDS = ["Nom", "Prénom", "Date de naissance", "Date de l' examen"]
PRINT_QUESTION = "Imprimer le contenu de la fiche en cours ?"
QUIT_QUESTION = "Voulez-vous vraiment quitter le programme ?"
CLEAR_BILAN_QUESTION = "Le bilan contient des données du patient."
SAME_PATIENT_QUESTION = "Le nom ou la date de naissance a changé"
# HAS-BLED once the bilan holds a fact that decides none of its items: every item open but the age.
HAS_BLED_OPEN = "Score HAS-BLED 0 ;"

children_started = []
folders_made = []


def say(text):
    print(text, flush=True)


def fail(text):
    say("FAIL: " + text)
    raise SystemExit(1)


def missing(text):
    say("MISSING: " + text)
    raise SystemExit(77)


def die_with_parent():
    # PR_SET_PDEATHSIG: the child is killed when this script ends, however it ends.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)


def start(args, env):
    process = subprocess.Popen(args, env=env, preexec_fn=die_with_parent, stdin=subprocess.DEVNULL)
    children_started.append(process)
    return process


def descendants(pid):
    """The PIDs of every process below `pid`, read from /proc now."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def stop_children():
    """Ends every process this run started and everything they started in turn (the accessibility
    bus daemon the launcher starts outlives a launcher that is killed outright): their PIDs are taken
    while they are still attached, the launchers are asked to stop, then whatever is left goes."""
    below = []
    for process in children_started:
        below.extend(descendants(process.pid))
    for process in children_started:
        if process.poll() is None:
            process.terminate()
    for process in children_started:
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=5)
    for pid in below:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + 5
    for pid in below:
        while time.monotonic() < deadline and os.path.exists("/proc/%d" % pid):
            time.sleep(0.05)
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def wait_for(what, probe, timeout_s=15.0, step_s=0.1):
    """Calls probe() until it returns something true, at most timeout_s; fails with `what` otherwise."""
    deadline = time.monotonic() + timeout_s
    last = None
    while True:
        try:
            last = probe()
        except Exception as error:  # a stale accessible object while the tree changes
            last = None
            reason = str(error)
        else:
            reason = ""
        if last:
            return last
        if time.monotonic() >= deadline:
            fail("%s (waited %.0f s) %s" % (what, timeout_s, reason))
        pump(step_s)


def pump(seconds):
    """Lets AT-SPI's events in for `seconds`."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default() if GLib else None
    while time.monotonic() < end:
        if context:
            while context.iteration(False):
                pass
        time.sleep(0.02)


def run(args, timeout_s=10):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout_s)
    return result.stdout if result.returncode == 0 else None


def start_accessibility_bus():
    launcher = next((path for path in LAUNCHERS if os.access(path, os.X_OK)), None)
    if not launcher:
        missing("at-spi-bus-launcher (package at-spi2-core)")
    for tool in ["dbus-send", "xdotool"]:
        if not shutil.which(tool):
            missing(tool)
    # A runtime folder of this run's own: the bus's socket goes there, not into a folder shared with
    # every other session of the same user.
    # The test that runs this script may hand one in, to see afterwards that nothing uses it.
    given = os.environ.get("QUILBRAN_A11Y_RUNTIME_DIR")
    os.environ["XDG_RUNTIME_DIR"] = given or tempfile.mkdtemp(prefix="quilbran-a11y-")
    if not given:
        folders_made.append(os.environ["XDG_RUNTIME_DIR"])
    # Without DISPLAY, so that the launcher writes nothing on the X server's root window.
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    start([launcher, "--launch-immediately"], env)

    def address():
        out = run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                   "org.a11y.Bus.GetAddress"], timeout_s=5)
        found = re.search(r'string "([^"]+)"', out or "")
        return found.group(1) if found else None

    bus = wait_for("the accessibility bus answers", address, timeout_s=20, step_s=0.2)
    os.environ["AT_SPI_BUS_ADDRESS"] = bus  # for pyatspi, which would otherwise look on the X server first
    say("accessibility bus " + bus)


def start_program(program):
    env = dict(os.environ)
    # Qt's bridge asks the session bus for the accessibility bus itself (given the address in the
    # environment, Qt 6.4 does not register with it).
    env.pop("AT_SPI_BUS_ADDRESS", None)
    env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "LANG": "fr_FR.UTF-8",
                "LC_ALL": "fr_FR.UTF-8", "LANGUAGE": "fr"})
    return start([program], env)


# --- reading the tree -----------------------------------------------------------------------------

def role(node):
    return node.getRoleName()


def states(node):
    return set(node.getState().getStates())


def walk(node, depth=0):
    """Every node under `node`; one that goes away while it is read is left out."""
    yield node
    if depth > 30:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def desktop_names():
    desktop = pyatspi.Registry.getDesktop(0)
    return [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "quilbran":
            return app
    return None


def main_frame(app):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and role(child) == "frame" and child.name == "QUILBRAN":
            return child
    return None


def find_all(root, wanted_role, name=None):
    return [n for n in walk(root) if role(n) == wanted_role and (name is None or n.name == name)]


def find_one(root, wanted_role, name):
    found = find_all(root, wanted_role, name)
    return found[0] if len(found) == 1 else None


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    fail("%s %r has no action %r (has %s)" % (role(node), node.name, name, action_names(node)))


def chart(frame):
    charts = find_all(frame, "chart")
    return charts[0] if len(charts) == 1 else None


def chart_says(frame, text):
    node = chart(frame)
    return node is not None and node.name == text


def showing_radios(frame):
    return [n for n in find_all(frame, "radio button") if pyatspi.STATE_SHOWING in states(n)]


def focused_radio(frame):
    for node in find_all(frame, "radio button"):
        if pyatspi.STATE_FOCUSED in states(node):
            return node
    return None


def question_open(app, text):
    for node in walk(app):
        try:
            if node.name and node.name.startswith(text) and pyatspi.STATE_SHOWING in states(node):
                return node
        except Exception:
            continue
    return None


def start_and_find(program):
    process = start_program(program)
    app = wait_for("the program on the accessibility bus", application, timeout_s=30, step_s=0.3)
    frame = wait_for("a frame named QUILBRAN", lambda: main_frame(app), timeout_s=20)
    wait_for("the first chart", lambda: chart_says(frame, FIRST_VISIT[0]), timeout_s=20)
    return process, app, frame


# --- the three runs -------------------------------------------------------------------------------

def check_tree(program):
    process, app, frame = start_and_find(program)
    say("ok: frame 'QUILBRAN', chart %r" % FIRST_VISIT[0])

    for caption, tooltip in COMMANDS:
        node = find_one(frame, "push button", caption)
        if node is None:
            fail("no single push button named %r" % caption)
        if "Press" not in action_names(node):
            fail("push button %r has no press action: %s" % (caption, action_names(node)))
        if node.description != tooltip:
            fail("push button %r is described %r, not %r" % (caption, node.description, tooltip))
        # Reached with Tab after the sheet's answers.
        if pyatspi.STATE_FOCUSABLE not in states(node):
            fail("push button %r cannot take the focus" % caption)
    say("ok: 8 command buttons with their press action and shortcuts")

    for name in FIELDS:
        node = find_one(frame, "text", name)
        if node is None:
            fail("no single text field named %r" % name)
        s = states(node)
        examination = name == FIELDS[-1]
        if examination != (pyatspi.STATE_READ_ONLY in s) or examination == (pyatspi.STATE_EDITABLE in s):
            fail("field %r: read only %s, editable %s" % (name, pyatspi.STATE_READ_ONLY in s,
                                                         pyatspi.STATE_EDITABLE in s))
        if examination:
            text = node.queryText()
            value = text.getText(0, text.characterCount)
            if not re.fullmatch(r"\d\d/\d\d/\d{4}", value):
                fail("the examination date reads %r" % value)
    say("ok: 4 fields named by their captions, the examination date read-only")

    radios = find_all(frame, "radio button")
    if len(radios) != ANSWER_BUTTONS:
        fail("%d radio buttons, not %d" % (len(radios), ANSWER_BUTTONS))
    # Each box holds "<item> : oui" then "<item> : non", and the item's caption is the label just
    # before the box.
    boxes = {}
    for radio in radios:
        boxes.setdefault(radio.parent, []).append(radio)
    for box, pair in boxes.items():
        names = [r.name for r in pair]
        item = names[0][: -len(" : oui")] if names[0].endswith(" : oui") else None
        if not item or names != [item + " : oui", item + " : non"]:
            fail("answer box named %s" % names)
        sheet = box.parent
        index = box.getIndexInParent()
        label = sheet.getChildAtIndex(index - 1) if index > 0 else None
        if label is None or role(label) != "label" or label.name.strip() != item:
            fail("the box of %r follows %r" % (item, label.name if label else None))
    say("ok: %d answer buttons named with their items" % ANSWER_BUTTONS)

    suivant = find_one(frame, "push button", "Suivant")
    for page in range(1, SHEETS):
        do_action(suivant, "Press")
        wait_for("the chart of sheet %d reads %r" % (page, FIRST_VISIT[page]),
                 lambda: chart_says(frame, FIRST_VISIT[page]))
        visible = showing_radios(frame)
        if not visible:
            fail("no answer button showing on sheet %d" % page)
    say("ok: the result in words on every sheet")

    # Back to HAS-BLED; an answer there is seen in the chart's name, and its change is announced.
    precedent = find_one(frame, "push button", "Précédent")
    for _ in range(SHEETS - 1):
        do_action(precedent, "Press")
    wait_for("back on HAS-BLED", lambda: chart_says(frame, FIRST_VISIT[0]))
    announced = []

    def listener(event):
        if event.source is not None and role(event.source) == "chart":
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
    yes = find_one(frame, "radio button", "Dysfonction hépatique : oui")
    if yes is None or pyatspi.STATE_CHECKED in states(yes):
        fail("no unchecked 'Dysfonction hépatique : oui'")
    names = action_names(yes)
    do_action(yes, "Toggle" if "Toggle" in names else names[0])
    changed = "Score HAS-BLED 3 ; risque hémorragique 3,74 % : élevé"
    wait_for("the chart reads %r" % changed, lambda: chart_says(frame, changed))
    wait_for("the answer is checked", lambda: pyatspi.STATE_CHECKED in states(yes))
    wait_for("the chart's new name announced", lambda: changed in announced, timeout_s=10)
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
    say("ok: a change of answer is seen and announced")
    process.kill()


def window_id():
    out = run(["xdotool", "search", "--onlyvisible", "--name", "QUILBRAN"]) or ""
    ids = [line for line in out.split() if line.strip()]
    return ids[0] if ids else None


def window_position(wid):
    out = run(["xdotool", "getwindowgeometry", wid]) or ""
    found = re.search(r"Position: (-?\d+),(-?\d+)", out)
    return (int(found.group(1)), int(found.group(2))) if found else None


def key(*names):
    for name in names:
        if run(["xdotool", "key", "--clearmodifiers", name]) is None:
            fail("xdotool key %s" % name)
        pump(0.15)


def answer_focused_box(frame, page, tabs):
    wait_for("an answer button has the focus on sheet %d" % page, lambda: focused_radio(frame))
    for _ in range(tabs):
        key("Tab")
    radio = wait_for("an answer button has the focus on sheet %d" % page, lambda: focused_radio(frame))
    before = chart(frame).name
    # The arrow keys move within a box and answer it.
    key("Right" if radio.name.endswith(" : oui") else "Left")
    wait_for("the answer changes the chart of sheet %d (was %r)" % (page, before),
             lambda: chart(frame).name != before)
    other = focused_radio(frame)
    if other is None or other.name[:-3] != radio.name[:-3] or pyatspi.STATE_CHECKED not in states(other):
        fail("after the arrow key the focus is on %r" % (other.name if other else None))
    say("ok: sheet %d answered from the keyboard: %r, chart %r" % (page, other.name, chart(frame).name))


def refocus(wid, frame):
    # A window manager gives the focus back to the main window when a question closes; this X server
    # runs none, so the test does what it would.
    run(["xdotool", "windowfocus", "--sync", wid])
    wait_for("the main window active again", lambda: pyatspi.STATE_ACTIVE in states(frame), timeout_s=5)


def check_keyboard(program):
    process, app, frame = start_and_find(program)
    wid = wait_for("the program's window on the X server", window_id)
    refocus(wid, frame)

    key("Tab")  # from the examination caption to the first answer of HAS-BLED
    answer_focused_box(frame, 0, 0)
    page_keys = ["ctrl+Next", "alt+Right", "ctrl+Next", "alt+Right", "ctrl+Next", "alt+Right"]
    # Tab goes from each sheet's top row down; the first box of each is answered.
    tabs = [0] * SHEETS
    for page in range(1, SHEETS):
        key(page_keys[page - 1])
        wait_for("sheet %d in view" % page,
                 lambda: chart(frame).name.startswith(FIRST_VISIT[page].split(" ;")[0] + " "))
        answer_focused_box(frame, page, tabs[page])
    key("alt+Left")
    wait_for("back on sheet 5", lambda: chart(frame).name.startswith("Score ORBIT"))
    key("ctrl+Prior")
    wait_for("back on sheet 4", lambda: chart(frame).name.startswith("Score Beyth"))
    say("ok: pages changed with Alt+Gauche and Ctrl+Page précédente")

    key("ctrl+p")
    wait_for("the print question", lambda: question_open(app, PRINT_QUESTION))
    say("ok: Ctrl+P asks the print question")
    key("Escape")
    wait_for("the print question closed", lambda: not question_open(app, PRINT_QUESTION))
    refocus(wid, frame)
    key("ctrl+q")
    wait_for("the quit question", lambda: question_open(app, QUIT_QUESTION))
    key("Escape")
    wait_for("the quit question closed", lambda: not question_open(app, QUIT_QUESTION))
    if process.poll() is not None:
        fail("Escape on the quit question ended the program")
    refocus(wid, frame)
    key("ctrl+q")
    wait_for("the quit question again", lambda: question_open(app, QUIT_QUESTION))
    key("Return")
    wait_for("the program ends on Oui", lambda: process.poll() is not None, timeout_s=15)
    say("ok: Ctrl+Q then Entrée quits")


def drag(start_point, offset):
    x, y = start_point
    dx, dy = offset
    steps = [("mousemove", x, y), ("mousedown",), ("mousemove", x + dx // 2, y + dy // 2),
             ("mousemove", x + dx, y + dy), ("mouseup",)]
    for step in steps:
        if step[0] == "mousemove":
            args = ["xdotool", "mousemove", "--sync", str(step[1]), str(step[2])]
        else:
            args = ["xdotool", step[0], "1"]
        if run(args) is None:
            fail(" ".join(args))
        pump(0.2)


def check_drag(program):
    process, app, frame = start_and_find(program)
    wid = wait_for("the program's window on the X server", window_id)
    start_pos = wait_for("the window's position", lambda: window_position(wid))

    # On the surname field (272, 19 in the window): a control, the window stays.
    drag((start_pos[0] + 280, start_pos[1] + 26), (60, 40))
    pump(0.5)
    if window_position(wid) != start_pos:
        fail("a drag on the surname field moved the window to %s" % (window_position(wid),))
    say("ok: a drag on a field leaves the window where it is")

    # On the background left of the notebook: the window follows.
    drag((start_pos[0] + 6, start_pos[1] + 300), (-50, 35))
    moved = (start_pos[0] - 50, start_pos[1] + 35)
    wait_for("the window moved to %s (it is at %s)" % (moved, window_position(wid)),
             lambda: window_position(wid) == moved, timeout_s=10)
    say("ok: a drag on the background moved the window from %s to %s" % (start_pos, moved))

    # The right button there keeps its meaning: the quit question.
    # (The pointer is already there, so no --sync: it would wait for a move that never comes.)
    if run(["xdotool", "mousemove", str(moved[0] + 6), str(moved[1] + 300), "click", "3"]) is None:
        fail("xdotool click 3")
    wait_for("the quit question on a right-click", lambda: question_open(app, QUIT_QUESTION))
    key("Escape")
    wait_for("the quit question closed", lambda: not question_open(app, QUIT_QUESTION))
    if window_position(wid) != moved:
        fail("the right-click moved the window")
    say("ok: a right-click on the background asks the quit question")
    process.kill()


def dialog_open(app, name):
    for node in find_all(app, "dialog"):
        if node.name == name and pyatspi.STATE_SHOWING in states(node):
            return node
    return None


def check_patient(program):
    process, app, frame = start_and_find(program)
    wid = wait_for("the program's window on the X server", window_id)
    refocus(wid, frame)

    key("ctrl+b")
    wait_for("the bilan window", lambda: dialog_open(app, "Bilan du patient"))
    # The first fact has the keys: Down answers the sex, which decides no HAS-BLED item.
    key("Down")
    wait_for("HAS-BLED open but for the age, told by the chart (it says %r)" % chart(frame).name,
             lambda: chart(frame).name.startswith(HAS_BLED_OPEN))
    key("Escape")
    wait_for("the bilan closed", lambda: not dialog_open(app, "Bilan du patient"))
    refocus(wid, frame)
    if not chart(frame).name.startswith(HAS_BLED_OPEN):
        fail("after the bilan the chart says %r" % chart(frame).name)
    say("ok: after a fact in the bilan the chart tells HAS-BLED, the sheet in view: %r" % chart(frame).name)

    key("ctrl+n")
    wait_for("the question before the bilan is cleared", lambda: question_open(app, CLEAR_BILAN_QUESTION))
    key("Escape")
    wait_for("the question closed", lambda: not question_open(app, CLEAR_BILAN_QUESTION))
    refocus(wid, frame)
    if not chart(frame).name.startswith(HAS_BLED_OPEN):
        fail("\"Non\" to the question still cleared the assessment: the chart says %r" % chart(frame).name)
    say("ok: \"Nouveau\" asks before it clears the bilan, and \"Non\" keeps it")

    start_pos = wait_for("the window's position", lambda: window_position(wid))
    if run(["xdotool", "mousemove", "--sync", str(start_pos[0] + 300), str(start_pos[1] + 28), "click", "1"]) is None:
        fail("xdotool click on the surname")
    pump(0.3)
    key("ctrl+a")
    if run(["xdotool", "type", "--delay", "30", "MARTIN"]) is None:
        fail("xdotool type")
    key("Tab")
    wait_for("the same-patient question", lambda: question_open(app, SAME_PATIENT_QUESTION))
    key("Escape")  # "Non": another patient
    wait_for("the question closed", lambda: not question_open(app, SAME_PATIENT_QUESTION))
    refocus(wid, frame)
    wait_for("the facts cleared: the first screen's HAS-BLED again (the chart says %r)" % chart(frame).name,
             lambda: chart(frame).name == FIRST_VISIT[0])
    say("ok: a new surname asks whether it is the same patient; \"Non\" clears the facts")
    process.kill()


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("tree", "keyboard", "drag", "patient"):
        say(__doc__)
        return 2
    program, mode = sys.argv[1], sys.argv[2]
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        fail("no D-Bus session: run inside dbus-run-session")
    if not os.environ.get("DISPLAY"):
        fail("DISPLAY is not set")
    signal.signal(signal.SIGALRM, lambda *_: fail("the run took longer than %d s" % RUN_LIMIT_S))
    signal.alarm(RUN_LIMIT_S)
    start_accessibility_bus()
    global pyatspi, GLib
    try:
        import pyatspi  # reads AT_SPI_BUS_ADDRESS, so only now
        from gi.repository import GLib
    except ImportError as error:
        missing("pyatspi (package python3-pyatspi): %s" % error)
    {"tree": check_tree, "keyboard": check_keyboard, "drag": check_drag, "patient": check_patient}[mode](program)
    say("all checks passed")
    return 0


pyatspi = None
GLib = None

if __name__ == "__main__":
    try:
        code = main()
    except SystemExit as done:
        code = done.code
    finally:
        stop_children()
        for folder in folders_made:
            shutil.rmtree(folder, ignore_errors=True)
    sys.exit(code)
