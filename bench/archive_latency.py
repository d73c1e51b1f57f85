#!/usr/bin/env python3
"""The reader over an archive of disks: `magview ROOT` up to the Magazines list on screen
against less starting on a file, and Search all over every disk against
`qwi search -e PHRASE DIR...` over the same disks.

The archive is --disks copies of the demo magazine (ROOT/disk1 ... ROOT/diskN). The list is
timed from the start to the end of the output burst that shows it, less from its start to the
burst that shows the first article's text (the same pty size and terminal type,
alternating the two run by run). Search all is timed from the Enter that ends the Search
dialog to the burst that shows the Located Articles list; qwi from its start to its exit,
writing to /dev/null. Page cache warm. Prints medians, the ratios and the load average.

Usage: archive_latency.py --magview PATH --qwi PATH --demo DIR [--less PATH] [--disks N]
                          [--runs N] [--phrase TEXT]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import pty_latency
from pty_latency import Session


def run_list(env, root, quiet_s):
    s = Session([ARGS.magview, root], os.path.dirname(root), env)
    try:
        last, _ = s.burst(quiet_s, until=lambda t: "Magazines" in t and "Cancel" in t)
        return last - s.started
    finally:
        s.close(["Esc", "Alt-X"])


def run_less(env, article, want, quiet_s):
    s = Session([ARGS.less, article], os.path.dirname(article), env)
    try:
        last, _ = s.burst(quiet_s, until=lambda t: want in t)
        return last - s.started
    finally:
        s.close(["q"])


def run_search_all(env, root, quiet_s):
    s = Session([ARGS.magview, root], os.path.dirname(root), env)
    try:
        s.burst(quiet_s, until=lambda t: "Magazines" in t and "Cancel" in t)
        s.press("\x1bs", quiet_s, until=lambda t: "Searchforphrase" in t)  # Alt-S
        for c in ARGS.phrase:
            s.press(c, quiet_s)
        took, _ = s.press("Enter", quiet_s, until=lambda t: "LocatedArticles" in t)
        return took
    finally:
        s.close(["Esc", "Esc", "Alt-X"])


def run_qwi(disks):
    started = time.perf_counter()
    subprocess.run([ARGS.qwi, "search", "-e", ARGS.phrase] + disks, stdout=subprocess.DEVNULL,
                   check=True)
    return time.perf_counter() - started


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--magview", required=True)
    parser.add_argument("--qwi", required=True)
    parser.add_argument("--demo", required=True, help="the demo magazine's directory")
    parser.add_argument("--less", default=shutil.which("less"))
    parser.add_argument("--disks", type=int, default=200)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--phrase", default="editor")
    parser.add_argument("--quiet-ms", type=float, default=25.0)
    ARGS = parser.parse_args()
    if not ARGS.less:
        print("archive_latency: less not found; nothing to compare with")
        return 77
    pty_latency.ARGS = ARGS
    ARGS.magview, ARGS.qwi = os.path.abspath(ARGS.magview), os.path.abspath(ARGS.qwi)
    quiet_s = ARGS.quiet_ms / 1000
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8", "HOME": os.environ.get("HOME", "/"), "LESSHISTFILE": "-"}
    with tempfile.TemporaryDirectory(prefix="magview-archive-") as directory:
        root = os.path.join(directory, "harbour")
        disks = [os.path.join(root, "disk%d" % n) for n in range(1, ARGS.disks + 1)]
        for disk in disks:
            shutil.copytree(ARGS.demo, disk)
        text = subprocess.run([ARGS.qwi, "cat", os.path.join(disks[0], "DOFIRST.QWI"), "1"],
                              check=True, capture_output=True).stdout
        article = os.path.join(directory, "article.txt")
        with open(article, "wb") as out:
            out.write(text)
        want = "".join(text.decode("utf-8", "replace").split())[:20]
        run_qwi(disks)  # the page cache warm for both
        lists, lesses, searches, qwis = [], [], [], []
        for run in range(ARGS.runs):
            pair = [lambda: lists.append(run_list(env, root, quiet_s)),
                    lambda: lesses.append(run_less(env, article, want, quiet_s))]
            for step in (pair if run % 2 == 0 else pair[::-1]):
                step()
            pair = [lambda: searches.append(run_search_all(env, root, quiet_s)),
                    lambda: qwis.append(run_qwi(disks))]
            for step in (pair if run % 2 == 0 else pair[::-1]):
                step()
        median = lambda xs: statistics.median(xs) * 1000
        print("%d copies of the demo magazine; %d runs; %dx%d %s; load average %s" %
              (ARGS.disks, ARGS.runs, pty_latency.COLS, pty_latency.ROWS, env["TERM"],
               " ".join(open("/proc/loadavg").read().split()[:3])))
        print("%-44s %9s %9s %6s" % ("", "reader ms", "peer ms", "ratio"))
        rows = [("Magazines list on screen / less start-up", lists, lesses),
                ("Search all '%s' / qwi search -e" % ARGS.phrase, searches, qwis)]
        for label, ours, theirs in rows:
            print("%-44s %9.2f %9.2f %6.2f" % (label, median(ours), median(theirs),
                                               median(ours) / median(theirs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
