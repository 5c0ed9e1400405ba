#!/usr/bin/python3
"""Drives one scan in the window, as a user would, for bench/window_scan_bench.sh.

Starts the program (its settings already hold the address and the link level), presses Return in
the address box, waits until the program's response log reports the end of the scan, saves the
found list through Ctrl+S and the file dialog, and quits with Ctrl+Q. With --screen-reader it
also does what a screen reader does on the accessibility bus: it listens to the events the
program sends and asks the found list for its row count and a row's name every 100 ms,
timing each answer; the times go to the file given.

    window_scan_driver.py PROGRAM RESPONSE_LOG LIST_FILE [--screen-reader TIMES_FILE]
    window_scan_driver.py PROGRAM --server-log ACCESS_LOG LIST_FILE

The second form runs the program without its response log: the scan counts as ended once the
server's log has had no new request for 3 seconds.
"""
import os
import subprocess
import sys
import threading
import time


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def wait_for(predicate, timeout, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(step)
    return False


def lines(path):
    try:
        with open(path) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def server_quiet(access_log):
    """True once requests came after the call and then none for 3 seconds."""
    start = os.path.getsize(access_log)
    last = [start, time.monotonic()]

    def ended():
        size = os.path.getsize(access_log)
        if size != last[0]:
            last[:] = [size, time.monotonic()]
        return size > start and time.monotonic() - last[1] > 3

    return ended


def main_window():
    return xdotool("search", "--sync", "--onlyvisible", "--name", "^Vantrel$").splitlines()[0]


def press(window, *keys):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--clearmodifiers", *keys)


class ScreenReader:
    """Listens to the program's accessibility events and asks the found list, in its own thread."""

    def __init__(self, times_file):
        import pyatspi  # from python3-pyatspi; only the bus runs need it

        self.pyatspi = pyatspi
        self.times_file = times_file
        self.events = 0
        self.done = False
        self.answers = []
        self.list_node = None

    def count_event(self, event):
        self.events += 1

    def find_list(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or "vantrel" not in (app.name or "").lower():
                continue
            found = self.pyatspi.utils.findDescendant(
                app, lambda n: n is not None and n.getRole() in (self.pyatspi.ROLE_LIST, self.pyatspi.ROLE_TABLE,
                                                                  self.pyatspi.ROLE_TREE_TABLE))
            if found is not None:
                return found
        return None

    def ask(self):
        from gi.repository import GLib

        if self.done:
            self.pyatspi.Registry.stop()
            return False
        try:
            # Finding the list walks the whole window, many questions at once; only the questions
            # about the list are timed.
            if self.list_node is None:
                self.list_node = self.find_list()
            if self.list_node is not None:
                start = time.monotonic()
                count = self.list_node.childCount
                if count > 0:
                    child = self.list_node.getChildAtIndex(count - 1)
                    if child is not None:
                        child.name
                self.answers.append((time.monotonic() - start) * 1000)
        except Exception:
            self.list_node = None
        GLib.timeout_add(100, self.ask)
        return False

    def run(self):
        from gi.repository import GLib

        for kind in ("object:children-changed", "object:state-changed", "object:selection-changed",
                     "object:property-change", "object:text-changed", "object:active-descendant-changed",
                     "object:visible-data-changed", "focus:"):
            self.pyatspi.Registry.registerEventListener(self.count_event, kind)
        GLib.timeout_add(100, self.ask)
        self.pyatspi.Registry.start()
        with open(self.times_file, "w") as f:
            f.write("events %d\n" % self.events)
            for ms in self.answers:
                f.write("%.2f\n" % ms)


def main():
    program, response_log, list_file = sys.argv[1:4]
    if response_log == "--server-log":
        response_log, list_file = sys.argv[3:5]
        scan_ended = server_quiet(response_log)
    else:
        scans = len(lines(response_log))
        scan_ended = lambda: len(lines(response_log)) > scans
    reader = None
    if len(sys.argv) > 5 and sys.argv[4] == "--screen-reader":
        reader = ScreenReader(sys.argv[5])
    proc = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = main_window()
        thread = None
        if reader:
            thread = threading.Thread(target=reader.run, daemon=True)
            thread.start()
            time.sleep(1)
        press(window, "Return")
        if not wait_for(scan_ended, 900, 0.2):
            sys.exit("the scan did not end within 15 minutes")
        if reader:
            reader.done = True
            thread.join(30)
        press(window, "ctrl+s")
        time.sleep(1)
        xdotool("type", "--delay", "5", list_file)
        xdotool("key", "Return")
        if not wait_for(lambda: os.path.exists(list_file), 120):
            sys.exit("the list was not saved")
        size = -1
        while size != os.path.getsize(list_file):
            size = os.path.getsize(list_file)
            time.sleep(0.5)
        press(window, "ctrl+q")
        proc.wait(30)
    finally:
        if proc.poll() is None:
            proc.kill()


if __name__ == "__main__":
    main()
