#!/usr/bin/env python3
"""`qwi search` against single-threaded ripgrep over the same text.

Builds the largest magazine the reader holds (32 files of 50 articles of about 30 KB over
25 departments of 64, packed and scrambled) with `qwi pack`, writes the same article texts
as plain files (the bytes the reader's unpacking gives), and times `qwi search DIR PHRASE`
against `rg -j1 -c -i -F PHRASE` over the plain files, alternating the two run by run, with
a phrase that occurs nowhere. Prints the median of each and their ratio.

ripgrep (Debian package `ripgrep`) is installed when missing and we are root.

Usage: search_vs_rg.py --qwi PATH [--rg PATH] [--runs N] [--files N] [--articles N]
                       [--size BYTES] [--no-install]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from magazine import build_magazine

PHRASE = "magnetic quux"
WORDS = ["the", "reader", "shows", "every", "article", "of", "magazine", "in", "a", "window",
         "disk", "issue", "drive", "editor", "program", "memory", "printer", "modem", "screen",
         "keyboard", "file", "and", "with", "for", "letters", "review", "games", "music",
         "chart", "floppy", "hard", "speed", "colour", "monitor", "upgrade", "install",
         "manual", "user", "words", "text"]


def article_lines(seed, size):
    """Prose lines, indented paragraphs and ruled lines, different for every article (the
    same texts as bench_search builds)."""
    state = (seed * 2654435761 + 1) & 0xFFFFFFFF
    lines, total, n = [], 0, 0
    while total < size:
        if n % 17 == 16:
            line = "\u2500" * 60
        else:
            line = " " * 8 if n % 5 == 0 else ""
            words = ""
            while len(words) < 66:
                state = (state * 1103515245 + 12345) & 0xFFFFFFFF
                words += WORDS[(state >> 16) % len(WORDS)] + " "
            line += words[:-1]
        lines.append(line)
        total += len(line) + 2
        n += 1
    return lines


def build(qwi, directory, files, articles, size):
    plain = os.path.join(directory, "plain")
    os.makedirs(plain)

    def body_of(n):
        lines = article_lines(n, size)
        with open(os.path.join(plain, "%02d-%02d.txt" % divmod(n, articles)), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode("cp437"))
        return "\n".join(lines) + "\n"

    magazine = build_magazine(qwi, directory, files, articles, body_of)
    # The plain files hold exactly the text the reader unpacks.
    packed = subprocess.run([qwi, "cat", "--raw", os.path.join(magazine, "DOFIRST.QWI"), "1"],
                            check=True, capture_output=True).stdout
    with open(os.path.join(plain, "00-00.txt"), "rb") as f:
        if f.read() != packed:
            sys.exit("search_vs_rg: the plain text differs from the magazine's")
    return magazine, plain


def find_rg(given, install):
    if given:
        return given
    found = shutil.which("rg")
    if found:
        return found
    if install and os.geteuid() == 0 and shutil.which("apt-get"):
        subprocess.run(["apt-get", "install", "-y", "ripgrep"], check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"),
                       stdout=subprocess.DEVNULL)
        found = shutil.which("rg")
    if not found:
        print("search_vs_rg: ripgrep is not installed (apt-get install ripgrep)", file=sys.stderr)
        sys.exit(77)
    return found


def timed(command, expect):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != expect:
        sys.exit("search_vs_rg: %s exited with %d, not %d: %s"
                 % (command[0], result.returncode, expect, result.stderr.decode()))
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qwi", required=True)
    parser.add_argument("--rg")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--files", type=int, default=32)
    parser.add_argument("--articles", type=int, default=50)
    parser.add_argument("--size", type=int, default=30000)
    parser.add_argument("--no-install", action="store_true")
    args = parser.parse_args()
    rg = find_rg(args.rg, not args.no_install)
    with tempfile.TemporaryDirectory(prefix="magview-search-") as directory:
        magazine, plain = build(os.path.abspath(args.qwi), directory, args.files, args.articles,
                                args.size)
        text_bytes = sum(os.path.getsize(os.path.join(plain, n)) for n in os.listdir(plain))
        qwi_command = [args.qwi, "search", magazine, PHRASE]
        rg_command = [rg, "-j1", "-c", "-i", "-F", PHRASE, plain]
        # Once each to fill the page cache, then alternating.
        timed(qwi_command, 1)
        timed(rg_command, 1)
        qwi_times, rg_times = [], []
        for _ in range(args.runs):
            qwi_times.append(timed(qwi_command, 1))
            rg_times.append(timed(rg_command, 1))
    qwi_median, rg_median = statistics.median(qwi_times), statistics.median(rg_times)
    print("%d articles, %.1f MB of text, phrase '%s', %d runs each"
          % (args.files * args.articles, text_bytes / 1e6, PHRASE, args.runs))
    print("qwi search      median %7.2f ms  (min %.2f)" % (qwi_median * 1e3, min(qwi_times) * 1e3))
    print("rg -j1 -c -i -F median %7.2f ms  (min %.2f)" % (rg_median * 1e3, min(rg_times) * 1e3))
    print("ratio qwi / rg: %.2f (target <= 1.0, aim 0.6)" % (qwi_median / rg_median))


if __name__ == "__main__":
    main()
