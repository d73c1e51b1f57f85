#!/usr/bin/env python3
"""The reader and less side by side in ptys of the same size: start-up to the first full
frame, PgDn and Down in an article, a menu-highlight move, and the bytes each writes.

Builds the largest magazine the reader holds (32 files of 50 articles over 25 departments
of 64) with `qwi pack`, opens the first department's first article in the reader and the
same article's plain text in less, alternating the two programs run by run.

A response is timed from the moment its key is written to the end of the output burst it
causes (the last byte before the terminal stays quiet for --quiet-ms).

Usage: pty_latency.py --magview PATH --qwi PATH [--less PATH] [--runs N] [--keys N]
                      [--files N] [--articles N] [--size BYTES]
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


def article_body(size):
    """Article text as the magazine has it: prose lines, indentation and ruled lines."""
    lines, total, n = [], 0, 0
    while total < size:
        if n % 17 == 0:
            line = "\u2500" * 60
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
        quiet; returns (time of the burst's last byte, bytes in the burst)."""
        data, last = b"", None
        deadline = time.perf_counter() + timeout_s
        while True:
            done = until is None or until(visible(data))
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
        on, off = data.rfind(b"\x1b[?1h"), data.rfind(b"\x1b[?1l")
        if on != off:
            self.app_cursor = on > off
        return last, len(data)

    def key(self, name):
        arrows = {"Up": "A", "Down": "B", "Right": "C", "Left": "D"}
        if name in arrows:
            return (b"\x1bO" if self.app_cursor else b"\x1b[") + arrows[name].encode()
        return {"PgDn": b"\x1b[6~", "F10": b"\x1b[21~", "Enter": b"\r", "Esc": b"\x1b",
                "Alt-R": b"\x1br", "Alt-X": b"\x1bx"}.get(name, name.encode())

    def press(self, name, quiet_s, until=None):
        """Latency (seconds) and bytes of one key's response."""
        sent = time.perf_counter()
        os.write(self.fd, self.key(name))
        last, count = self.burst(quiet_s, until=until)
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


def run_reader(results, env, magazine, title, quiet_s):
    s = Session([ARGS.magview], magazine, env)
    try:
        last, count = s.burst(quiet_s, until=lambda t: "ReadQW" in t and "Alt-XExit" in t)
        results["start"].append((last - s.started, count))
        s.press("Alt-R", quiet_s, until=lambda t: "BrowseIndex" in t)
        s.press("b", quiet_s, until=lambda t: "BrowseIndex" in t)
        want = re.sub(r"\s+", "", title)[:20]
        s.press("Enter", quiet_s, until=lambda t: want in t)
        for _ in range(ARGS.keys):
            results["pgdn"].append(s.press("PgDn", quiet_s))
        for _ in range(ARGS.keys):
            results["down"].append(s.press("Down", quiet_s))
        s.press("F10", quiet_s)
        for _ in range(ARGS.keys):
            results["menu"].append(s.press("Right", quiet_s))
    finally:
        s.close(["Esc", "Alt-X"])


def run_less(results, env, article, first_line, quiet_s):
    s = Session([ARGS.less, article], os.path.dirname(article), env)
    want = re.sub(r"\s+", "", first_line)[:20]
    try:
        last, count = s.burst(quiet_s, until=lambda t: want in t and "article.txt" in t)
        results["start"].append((last - s.started, count))
        for _ in range(ARGS.keys):
            results["pgdn"].append(s.press("PgDn", quiet_s))
        for _ in range(ARGS.keys):
            results["down"].append(s.press("Down", quiet_s))
    finally:
        s.close(["q"])


def report(reader, less):
    rows = [("start-up to first full frame", "start"), ("PgDn in an article", "pgdn"),
            ("Down in an article", "down"), ("menu-highlight move", "menu")]
    print("%-30s %10s %10s %6s %11s %11s" % ("", "reader ms", "less ms", "ratio",
                                             "reader B", "less B"))
    for label, key in rows:
        r, l = reader[key], less[key]
        rt = statistics.median(t for t, _ in r) * 1000 if r else None
        lt = statistics.median(t for t, _ in l) * 1000 if l else None
        rb = statistics.median(b for _, b in r) if r else None
        lb = statistics.median(b for _, b in l) if l else None
        fmt = lambda v, f: (f % v) if v is not None else "-"
        ratio = "%.2f" % (rt / lt) if rt and lt else "-"
        print("%-30s %10s %10s %6s %11s %11s" % (label, fmt(rt, "%.2f"), fmt(lt, "%.2f"), ratio,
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
        reader = {"start": [], "pgdn": [], "down": [], "menu": []}
        less = {"start": [], "pgdn": [], "down": [], "menu": []}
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
