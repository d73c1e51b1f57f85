#!/usr/bin/env python3
"""The reader and less side by side in ptys of the same size: start-up to the first full
frame, PgDn and Down in an article, a menu-highlight move, and the bytes each writes; then a
long article: opening it in the running reader against opening its text in a running less
(`:e`, from the Enter to the frame) and against less started on it (from its own start to
its first frame), each both until the terminal stays quiet and until the text's first lines
are on it (the reader decodes the rest of a long text after that frame, and then draws its
status line's line count once more), the memory its window holds against the text's size,
and PgDn, Down, End and Home in it; and fifty windows at once. Each key's first press in a run is reported apart
from the median of the presses after it: the first End of a long text is where a pager pays
for reading it.

Builds the largest magazine the reader holds (32 files of 50 articles over 25 departments
of 64) with `qwi pack`, opens the first department's first article in the reader and the
same article's plain text in less, alternating the two programs run by run. The long
article (--long-size bytes) is a magazine of its own; the reader goes to its end and top
with Ctrl-PgDn and Ctrl-PgUp, less with End and Home. The window's memory is the growth of
the reader's resident set over opening it, and its peak the high-water mark (reset just
before) over the same base, both taken once the reader has stopped using the CPU (a long
text's rest is decoded while the reader is idle, after the first frame).

A response is timed from the moment its key is written to the end of the output burst it
causes (the last byte before the terminal stays quiet for --quiet-ms).

Usage: pty_latency.py --magview PATH --qwi PATH [--less PATH] [--runs N] [--keys N]
                      [--files N] [--articles N] [--size BYTES] [--long-size BYTES]
                      [--long-runs N] [--windows N] [--window-size BYTES]
"""

import argparse
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

from magazine import build_magazine

COLS, ROWS = 80, 25
WORDS = ["the", "reader", "shows", "every", "article", "of", "magazine", "in", "a",
         "window", "disk", "issue"]

# Escape sequences, for finding the text a frame shows.
ESCAPES = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|"
                     rb"\x1b[()*+][0-~]|\x1b[ -/]*[0-~]")


def article_body(size, rule="\u2500"):
    """Article text as the magazine has it: prose lines, indentation and ruled lines."""
    lines, total, n = [], 0, 0
    while total < size:
        if n % 17 == 0:
            line = rule * 60
        else:
            line = " " * (8 if n % 5 == 0 else 0) + " ".join(
                WORDS[(n * 7 + w * 3) % 12] for w in range(11))
        lines.append(line)
        total += len(line) + 2
        n += 1
    return "\n".join(lines) + "\n"


def first_article(qwi, magazine, directory):
    """The article Browse Index opens first: its title and its plain text in a file."""
    listing = subprocess.run([qwi, "catalogue", magazine], check=True, capture_output=True,
                             text=True).stdout
    for line in listing.splitlines():
        fields = line.split("\t")
        if fields[0] == "1" and fields[1] == "1":
            title, file_name = fields[3], fields[7]
            break
    else:
        sys.exit("pty_latency: the catalogue has no first article")
    record = int(re.search(r"number (\d+)", title).group(1)) % ARGS.articles + 1
    text = subprocess.run([qwi, "cat", os.path.join(magazine, file_name), str(record)],
                          check=True, capture_output=True).stdout
    path = os.path.join(directory, "article.txt")
    with open(path, "wb") as out:
        out.write(text)
    first_line = next(l for l in text.decode("utf-8").splitlines() if l.strip())
    return title, path, first_line


def visible(data):
    """The text a stream of output shows, without escapes and spaces."""
    return re.sub(r"\s+", "", ESCAPES.sub(b"", data).decode("utf-8", "replace"))


class Session:
    """A program in a pty of COLS x ROWS, its output read as it comes."""

    def __init__(self, argv, cwd, env):
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.output = b""
        self.app_cursor = False

    def burst(self, quiet_s, timeout_s=10.0, until=None):
        """Reads until `until(visible text)` holds (when given) and the terminal then stays
        quiet; returns (time of the burst's last byte, bytes in the burst). self.shown is the
        time of the byte after which `until` first held (the last byte when not given)."""
        data, last = b"", None
        self.shown = None
        deadline = time.perf_counter() + timeout_s
        while True:
            done = until is None or until(visible(data))
            if done and self.shown is None and until is not None and last is not None:
                self.shown = last
            wait = quiet_s if (done and last is not None) else deadline - time.perf_counter()
            if wait <= 0:
                raise TimeoutError("no complete output; last bytes: %r" % data[-200:])
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                if done and last is not None:
                    break
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                raise EOFError("the program ended; last bytes: %r" % data[-200:])
            last = time.perf_counter()
            data += chunk
        self.output += data
        if self.shown is None:
            self.shown = last
        on, off = data.rfind(b"\x1b[?1h"), data.rfind(b"\x1b[?1l")
        if on != off:
            self.app_cursor = on > off
        return last, len(data)

    def key(self, name):
        arrows = {"Up": "A", "Down": "B", "Right": "C", "Left": "D"}
        if name in arrows:
            return (b"\x1bO" if self.app_cursor else b"\x1b[") + arrows[name].encode()
        if name in ("Home", "End"):
            return (b"\x1bO" if self.app_cursor else b"\x1b[") + {"Home": b"H", "End": b"F"}[name]
        return {"PgDn": b"\x1b[6~", "F10": b"\x1b[21~", "Enter": b"\r", "Esc": b"\x1b",
                "Alt-R": b"\x1br", "Alt-X": b"\x1bx", "Ctrl-PgDn": b"\x1b[6;5~",
                "Ctrl-PgUp": b"\x1b[5;5~"}.get(name, name.encode())

    def press(self, name, quiet_s, until=None):
        """Latency (seconds) and bytes of one key's response."""
        sent = time.perf_counter()
        os.write(self.fd, self.key(name))
        last, count = self.burst(quiet_s, until=until)
        self.shown_after = self.shown - sent
        return last - sent, count

    def close(self, quit_keys):
        for k in quit_keys:
            try:
                os.write(self.fd, self.key(k))
            except OSError:
                break
            time.sleep(0.05)
        deadline = time.perf_counter() + 3
        while time.perf_counter() < deadline:
            try:
                select.select([self.fd], [], [], 0.05)
                os.read(self.fd, 65536)
            except OSError:
                pass
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                break
        else:
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


def presses(results, key, s, name, quiet_s):
    """ARGS.keys presses of one key: the first under `key first`, the others under `key`."""
    for n in range(ARGS.keys):
        results[key + " first" if n == 0 else key].append(s.press(name, quiet_s))


def run_reader(results, env, magazine, title, quiet_s):
    s = Session([ARGS.magview], magazine, env)
    try:
        last, count = s.burst(quiet_s, until=lambda t: "ReadQW" in t and "Alt-XExit" in t)
        results["start"].append((last - s.started, count))
        s.press("Alt-R", quiet_s, until=lambda t: "BrowseIndex" in t)
        s.press("b", quiet_s, until=lambda t: "BrowseIndex" in t)
        want = re.sub(r"\s+", "", title)[:20]
        s.press("Enter", quiet_s, until=lambda t: want in t)
        presses(results, "pgdn", s, "PgDn", quiet_s)
        presses(results, "down", s, "Down", quiet_s)
        s.press("F10", quiet_s)
        presses(results, "menu", s, "Right", quiet_s)
    finally:
        s.close(["Esc", "Alt-X"])


def run_less(results, env, article, first_line, quiet_s):
    s = Session([ARGS.less, article], os.path.dirname(article), env)
    want = re.sub(r"\s+", "", first_line)[:20]
    try:
        last, count = s.burst(quiet_s, until=lambda t: want in t and "article.txt" in t)
        results["start"].append((last - s.started, count))
        presses(results, "pgdn", s, "PgDn", quiet_s)
        presses(results, "down", s, "Down", quiet_s)
    finally:
        s.close(["q"])


def memory_kb(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def cpu_ns(pid):
    with open("/proc/%d/schedstat" % pid) as stat:
        return int(stat.read().split()[0])


def settle(pid, still_s=0.01, timeout_s=1.0):
    """Waits until the process has used no CPU for still_s: a long article's window decodes
    its text's rest while idle, after its first frame."""
    deadline = time.perf_counter() + timeout_s
    last, since = cpu_ns(pid), time.perf_counter()
    while time.perf_counter() < deadline:
        time.sleep(0.002)
        now = cpu_ns(pid)
        if now != last:
            last, since = now, time.perf_counter()
        elif time.perf_counter() - since >= still_s:
            return


def reset_peak(pid):
    """Makes the high-water mark of the resident set its present size."""
    with open("/proc/%d/clear_refs" % pid, "w") as refs:
        refs.write("5")


def open_first_article(s, quiet_s, want):
    """Browse Index, Read: the time from Enter to the article's frame."""
    s.press("Alt-R", quiet_s, until=lambda t: "BrowseIndex" in t)
    s.press("b", quiet_s, until=lambda t: "BrowseIndex" in t)
    return s.press("Enter", quiet_s, until=lambda t: want in t)


def long_keys(results, s, quiet_s, ends):
    presses(results, "long-pgdn", s, "PgDn", quiet_s)
    presses(results, "long-down", s, "Down", quiet_s)
    for n in range(ARGS.keys):
        suffix = " first" if n == 0 else ""
        results["long-end" + suffix].append(s.press(ends[0], quiet_s))
        results["long-home" + suffix].append(s.press(ends[1], quiet_s))


def run_reader_long(results, env, magazine, first_line, quiet_s):
    s = Session([ARGS.magview], magazine, env)
    want = re.sub(r"\s+", "", first_line)[:20]
    try:
        s.burst(quiet_s, until=lambda t: "ReadQW" in t and "Alt-XExit" in t)
        s.press("Alt-R", quiet_s, until=lambda t: "BrowseIndex" in t)
        s.press("b", quiet_s, until=lambda t: "BrowseIndex" in t)
        base = memory_kb(s.pid, "VmRSS")
        reset_peak(s.pid)
        results["long-open"].append(s.press("Enter", quiet_s, until=lambda t: want in t))
        results["long-open-shown"].append((s.shown_after, None))
        settle(s.pid)
        results["resident"].append((memory_kb(s.pid, "VmRSS") - base) * 1024)
        results["peak"].append((memory_kb(s.pid, "VmHWM") - base) * 1024)
        long_keys(results, s, quiet_s, ("Ctrl-PgDn", "Ctrl-PgUp"))
    finally:
        s.close(["Esc", "Alt-X"])


def run_less_long(results, env, article, first_line, quiet_s):
    """less already running on a small file opens the article with :e, as the running reader
    opens it with Enter; then, apart, less started on the article itself."""
    start = os.path.join(os.path.dirname(article), "start.txt")
    with open(start, "w") as out:
        out.write("start\n")
    want = re.sub(r"\s+", "", first_line)[:20]
    s = Session([ARGS.less, start], os.path.dirname(article), env)
    try:
        s.burst(quiet_s, until=lambda t: "start.txt" in t)
        # The command line's echo (each character drawn over itself) before the Enter.
        os.write(s.fd, b":e " + os.path.basename(article).encode())
        s.burst(quiet_s)
        results["long-open"].append(
            s.press("Enter", quiet_s, until=lambda t: want in t and "article.txt" in t))
        results["long-open-shown"].append((s.shown_after, None))
        long_keys(results, s, quiet_s, ("End", "Home"))
    finally:
        s.close(["q"])
    s = Session([ARGS.less, article], os.path.dirname(article), env)
    try:
        last, count = s.burst(quiet_s, until=lambda t: want in t and "article.txt" in t)
        results["long-start"].append((last - s.started, count))
        results["long-start-shown"].append((s.shown - s.started, None))
    finally:
        s.close(["q"])


def run_windows(env, magazine, first_line, quiet_s):
    """The resident set's growth over opening ARGS.windows windows on one article."""
    s = Session([ARGS.magview], magazine, env)
    want = re.sub(r"\s+", "", first_line)[:20]
    try:
        s.burst(quiet_s, until=lambda t: "ReadQW" in t and "Alt-XExit" in t)
        base = memory_kb(s.pid, "VmRSS")
        for _ in range(ARGS.windows):
            open_first_article(s, quiet_s, want)
        settle(s.pid)
        return (memory_kb(s.pid, "VmRSS") - base) * 1024
    finally:
        s.close(["Alt-X"])


def long_magazine(directory, size):
    """A magazine of one article of about `size` bytes of text, its text in article.txt and
    the bytes the reader holds it in (its lines end in CR LF)."""
    os.makedirs(directory)
    body = article_body(size, rule="-")
    magazine = build_magazine(ARGS.qwi, directory, 1, 1, lambda n: body)
    path = os.path.join(directory, "article.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write(body)
    first_line = next(l for l in body.splitlines() if any(c.isalpha() for c in l))
    return magazine, path, first_line, len(body) + body.count("\n")


def report_long(reader, less, text_size, windows, window_text):
    print()
    print("one article of %d bytes of text; %d runs, %d keys each" %
          (text_size, ARGS.long_runs, ARGS.keys))
    report_rows(reader, less, [("open it / :e it in a running less", "long-open"),
                               ("open it / less started on it", "long-open", "long-start"),
                               ("  its first lines shown / :e", "long-open-shown"),
                               ("  its first lines shown / less start", "long-open-shown",
                                "long-start-shown")]
                + key_rows([("PgDn in it", "long-pgdn"), ("Down in it", "long-down"),
                            ("End in it", "long-end"), ("Home in it", "long-home")]))
    for label, key in (("resident once open", "resident"), ("peak while opening", "peak")):
        held = statistics.median(reader[key])
        print("%-36s %10.1f MB %6.2f x the text" % (label, held / 1e6, held / text_size))
    if windows is not None:
        print("%-36s %10.1f MB %6.2f x the texts (%d windows on %d bytes)" %
              ("resident with all windows", windows / 1e6, windows / (ARGS.windows * window_text),
               ARGS.windows, window_text))


def key_rows(keys):
    """A key's first press and the median of the presses after it, as rows of their own."""
    rows = []
    for label, key in keys:
        rows.append((label + ", first press", key + " first"))
        rows.append((label + ", after it", key))
    return rows


def report(reader, less):
    report_rows(reader, less, [("start-up to first full frame", "start")]
                + key_rows([("PgDn in an article", "pgdn"), ("Down in an article", "down"),
                            ("menu-highlight move", "menu")]))


def report_rows(reader, less, rows):
    """Rows of (label, key) or (label, the reader's key, less's key): medians."""
    print("%-36s %10s %10s %6s %11s %11s" % ("", "reader ms", "less ms", "ratio",
                                             "reader B", "less B"))
    for row in rows:
        label, key = row[0], row[1]
        r, l = reader.get(key, []), less.get(row[2] if len(row) > 2 else key, [])
        rt = statistics.median(t for t, _ in r) * 1000 if r else None
        lt = statistics.median(t for t, _ in l) * 1000 if l else None
        rb = statistics.median(b for _, b in r) if r and r[0][1] is not None else None
        lb = statistics.median(b for _, b in l) if l and l[0][1] is not None else None
        fmt = lambda v, f: (f % v) if v is not None else "-"
        ratio = "%.2f" % (rt / lt) if rt and lt else "-"
        print("%-36s %10s %10s %6s %11s %11s" % (label, fmt(rt, "%.2f"), fmt(lt, "%.2f"), ratio,
                                                 fmt(rb, "%.0f"), fmt(lb, "%.0f")))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--magview", required=True)
    parser.add_argument("--qwi", required=True)
    parser.add_argument("--less", default=shutil.which("less"))
    parser.add_argument("--runs", type=int, default=15, help="start-ups of each program")
    parser.add_argument("--keys", type=int, default=10, help="presses of each key per run")
    parser.add_argument("--files", type=int, default=32)
    parser.add_argument("--articles", type=int, default=50)
    parser.add_argument("--size", type=int, default=30000, help="bytes of each article")
    parser.add_argument("--long-size", type=int, default=16000000,
                        help="bytes of the long article's text (0: leave it out)")
    parser.add_argument("--long-runs", type=int, default=7, help="runs on the long article")
    parser.add_argument("--windows", type=int, default=50, help="windows opened at once")
    parser.add_argument("--window-size", type=int, default=1000000,
                        help="bytes of the article they show (0: leave them out)")
    parser.add_argument("--quiet-ms", type=float, default=25.0,
                        help="silence that ends an output burst")
    ARGS = parser.parse_args()
    if not ARGS.less:
        print("pty_latency: less not found; nothing to compare with")
        return 77
    ARGS.magview, ARGS.qwi = os.path.abspath(ARGS.magview), os.path.abspath(ARGS.qwi)
    quiet_s = ARGS.quiet_ms / 1000

    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8", "HOME": os.environ.get("HOME", "/"), "LESSHISTFILE": "-"}
    with tempfile.TemporaryDirectory(prefix="magview-pty-") as directory:
        body = article_body(ARGS.size)
        magazine = build_magazine(ARGS.qwi, directory, ARGS.files, ARGS.articles,
                                  lambda n: body, weights=True)
        title, article, first_line = first_article(ARGS.qwi, magazine, directory)
        keys = ["start"] + [k + f for k in ("pgdn", "down", "menu") for f in ("", " first")]
        reader = {k: [] for k in keys}
        less = {k: [] for k in keys}
        for run in range(ARGS.runs):
            order = [0, 1] if run % 2 == 0 else [1, 0]
            for who in order:
                if who == 0:
                    run_reader(reader, env, magazine, title, quiet_s)
                else:
                    run_less(less, env, article, first_line, quiet_s)
        print("%d files x %d articles of %d bytes; %d runs, %d keys each; %dx%d %s" %
              (ARGS.files, ARGS.articles, ARGS.size, ARGS.runs, ARGS.keys, COLS, ROWS,
               env["TERM"]))
        report(reader, less)
        if ARGS.long_size > 0:
            magazine, article, first_line, text_size = long_magazine(
                os.path.join(directory, "long"), ARGS.long_size)
            keys = ["long-open", "long-start", "long-open-shown", "long-start-shown"] + [
                "long-" + k + f for k in ("pgdn", "down", "end", "home") for f in ("", " first")]
            reader = {k: [] for k in keys + ["resident", "peak"]}
            less = {k: [] for k in keys}
            for run in range(ARGS.long_runs):
                order = [0, 1] if run % 2 == 0 else [1, 0]
                for who in order:
                    if who == 0:
                        run_reader_long(reader, env, magazine, first_line, quiet_s)
                    else:
                        run_less_long(less, env, article, first_line, quiet_s)
            windows, window_text = None, 0
            if ARGS.window_size > 0 and ARGS.windows > 0:
                wmagazine, _, wfirst, window_text = long_magazine(
                    os.path.join(directory, "windows"), ARGS.window_size)
                windows = run_windows(env, wmagazine, wfirst, quiet_s)
            report_long(reader, less, text_size, windows, window_text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
