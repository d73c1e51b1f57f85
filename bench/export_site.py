#!/usr/bin/env python3
"""`qwi export` on the largest magazine the reader holds and on an archive of ten of them.

The maximal magazine: 32 files of 50 articles over 25 departments of 64, articles of about
30 KB as bench/search_vs_rg.py builds them (packed and scrambled). The archive: ten copies of
it under names of their own (hard links). For each: the median time of `qwi export` (html
and text), the bytes written against the magazines' own, and for the archive the time
chromium --headless takes to open search.html?q=PHRASE until the search is done (a phrase
found nowhere, so every chunk is loaded and searched, and one on every body's first line),
less the time it takes to open a page with no script.

Usage: export_site.py --qwi PATH [--runs N] [--magazines N] [--size BYTES]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

from magazine import build_magazine
from search_vs_rg import article_lines


def tree_bytes(path):
    total = 0
    for folder, _, names in os.walk(path):
        for name in names:
            total += os.path.getsize(os.path.join(folder, name))
    return total


def timed(command):
    start = time.perf_counter()
    run = subprocess.run(command, capture_output=True)
    elapsed = time.perf_counter() - start
    if run.returncode != 0:
        sys.exit("export_site: %s exited with %d: %s" % (command[:2], run.returncode,
                                                         run.stderr.decode()[-400:]))
    return elapsed, run.stdout


def export(qwi, work, magazines, form, runs):
    times = []
    for _ in range(runs):
        out = os.path.join(work, "out")
        shutil.rmtree(out, ignore_errors=True)
        seconds, _ = timed([qwi, "export", "--format", form, "-o", out] + magazines)
        times.append(seconds)
    return statistics.median(times), tree_bytes(out), out


def chromium(work, url):
    profile = tempfile.mkdtemp(dir=work)
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--virtual-time-budget=600000", "--dump-dom", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    seconds, dom = timed(command)
    shutil.rmtree(profile, ignore_errors=True)
    return seconds, dom.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qwi", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--magazines", type=int, default=10)
    parser.add_argument("--size", type=int, default=30000)
    args = parser.parse_args()
    qwi = os.path.abspath(args.qwi)
    work = tempfile.mkdtemp()
    try:
        magazine = build_magazine(qwi, work, 32, 50,
                                  lambda n: "\n".join(article_lines(n, args.size)) + "\n")
        archive = []
        for m in range(args.magazines):
            copy = os.path.join(work, "archive", "magazine%02d" % (m + 1))
            shutil.copytree(magazine, copy, copy_function=os.link)
            archive.append(copy)
        print("load: %s" % open("/proc/loadavg").read().strip())
        print("%-26s %10s %14s %14s %7s" % ("", "median s", "magazine bytes", "written bytes",
                                            "ratio"))
        for name, magazines in (("maximal magazine", [magazine]),
                                ("%d magazines" % len(archive), archive)):
            own = sum(tree_bytes(m) for m in magazines)
            for form in ("html", "text"):
                seconds, written, _ = export(qwi, work, magazines, form, args.runs)
                print("%-26s %10.2f %14d %14d %7.2f" % (name + " " + form, seconds, own, written,
                                                        written / own))
        seconds, written, site = export(qwi, work, archive, "html", 1)
        base = "file://" + urllib.parse.quote(site)
        with open(os.path.join(site, "blank.html"), "w") as f:
            f.write("<!DOCTYPE html><title>blank</title>")
        floor = statistics.median(chromium(work, base + "/blank.html")[0] for _ in range(args.runs))
        print("chromium, a page with no script: %.2f s" % floor)
        for label, phrase in (("found nowhere", "magnetic quux"), ("every first line",
                                                                   "begins here")):
            times = []
            for _ in range(args.runs):
                seconds, dom = chromium(work, base + "/search.html?q=" +
                                        urllib.parse.quote(phrase))
                if 'data-search="done"' not in dom:
                    sys.exit("export_site: the search for %r did not finish" % phrase)
                times.append(seconds)
            found = dom.count('data-kind="')
            print("chromium search of %d magazines, %s (%d found): %.2f s, %.2f s over the "
                  "blank page" % (len(archive), label, found, statistics.median(times),
                                  statistics.median(times) - floor))
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
