#!/usr/bin/env python3
"""`qwi search` against ripgrep and grep over the same text.

Three corpora, each built with `qwi pack` (32 files of 50 articles over 25 departments of 64,
packed and scrambled) and written once more as plain files holding the bytes the reader's
unpacking gives:
  maximal   the largest magazine the reader holds, articles of about 30 KB
  large     the same with articles of about 300 KB
  archive   ten magazines like the maximal one, searched in one run (`qwi search -e P DIR...`)
Four phrases: one found nowhere, one on every body's last line, one on every body's first
line, and a single letter. `qwi search --in body` (its default threads, and -j 1) is timed
against `rg -j1 -c -i -F`, `rg -c -i -F` with its default threads, and
`LC_ALL=C grep -r -l -i -F` (writing to a file: grep takes /dev/null for -q), alternating the
commands run by run, page cache warm. The articles qwi finds must be the files `rg -l` names.
Prints a table of medians and the ratios of qwi to each peer, and qwi's peak resident memory;
then for each corpus the floors: qwi with no body to read (process start and catalogues), and
one thread reading the data files in 32 KB pieces from the page cache.

ripgrep (Debian package `ripgrep`) is installed when missing and we are root.

Usage: search_vs_rg.py --qwi PATH [--rg PATH] [--runs N] [--files N] [--articles N]
                       [--size BYTES] [--magazines N] [--corpora NAME,...] [--no-install]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from magazine import build_magazine

PHRASES = [
    ("nowhere", "magnetic quux"),
    ("every body", "end of article"),
    ("first line", "begins here"),
    ("one letter", "e"),
]
WORDS = ["the", "reader", "shows", "every", "article", "of", "magazine", "in", "a", "window",
         "disk", "issue", "drive", "editor", "program", "memory", "printer", "modem", "screen",
         "keyboard", "file", "and", "with", "for", "letters", "review", "games", "music",
         "chart", "floppy", "hard", "speed", "colour", "monitor", "upgrade", "install",
         "manual", "user", "words", "text"]
TITLE = re.compile(r"Article number (\d+) of the collection")


def article_lines(seed, size):
    """Prose lines, indented paragraphs and ruled lines, different for every article (the
    same texts as bench_search builds), between a first and a last line of their own."""
    state = (seed * 2654435761 + 1) & 0xFFFFFFFF
    lines, total, n = ["Article %d begins here." % seed], 0, 0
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
    lines.append("The end of article %d." % seed)
    return lines


def build(qwi, directory, files, articles, size):
    """A magazine and its plain texts under directory; returns both folders."""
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


def timed(command, out_path, env=None):
    """Runs command with stdout to out_path; returns (seconds, peak resident KB, status)."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.PIPE, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        err = process.stderr.read()
        process.stderr.close()
    if process.returncode not in (0, 1):
        sys.exit("search_vs_rg: %s exited with %d: %s"
                 % (" ".join(command[:2]), process.returncode, err.decode()))
    return elapsed, usage.ru_maxrss


def qwi_hits(path, several):
    """(magazine, article number) of every line qwi printed, the number taken from the title."""
    hits = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            magazine = fields[0] if several else ""
            title = fields[6] if several else fields[5]
            hits.add((os.path.basename(os.path.dirname(magazine)) if several else "",
                      int(TITLE.fullmatch(title).group(1))))
    return hits


def rg_files(rg, plains, phrase, articles, several):
    """(magazine, article number) of every file `rg -l` names."""
    listed = subprocess.run([rg, "-l", "-i", "-F", phrase] + plains, capture_output=True)
    hits = set()
    for name in listed.stdout.decode().split():
        f, r = os.path.basename(name)[:-4].split("-")
        magazine = os.path.basename(os.path.dirname(os.path.dirname(name))) if several else ""
        hits.add((magazine, int(f) * articles + int(r)))
    return hits


def corpus(name, args, qwi, root):
    """The magazines and plain folders of one corpus, built under root."""
    size = args.size * 10 if name == "large" else args.size
    first_magazine, first_plain = build(qwi, os.path.join(root, name, "m00"), args.files,
                                        args.articles, size)
    magazines, plains = [first_magazine], [first_plain]
    for m in range(1, args.magazines if name == "archive" else 1):
        folder = os.path.join(root, name, "m%02d" % m)
        os.makedirs(folder)
        magazines.append(shutil.copytree(first_magazine, os.path.join(folder, "magazine")))
        plains.append(shutil.copytree(first_plain, os.path.join(folder, "plain")))
    text_bytes = sum(os.path.getsize(os.path.join(p, n)) for p in plains for n in os.listdir(p))
    return magazines, plains, text_bytes


def read_floor(magazines, runs):
    """The fastest of runs reads of every data file in 32 KB pieces on one thread, as the
    search reads them: the page-cache copy that no search on one thread can go under."""
    files = [os.path.join(m, n) for m in magazines for n in sorted(os.listdir(m))]
    buffer = bytearray(32768)
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        for name in files:
            fd = os.open(name, os.O_RDONLY)
            try:
                while os.readv(fd, [buffer]):
                    pass
            finally:
                os.close(fd)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qwi", required=True)
    parser.add_argument("--rg")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--files", type=int, default=32)
    parser.add_argument("--articles", type=int, default=50)
    parser.add_argument("--size", type=int, default=30000)
    parser.add_argument("--magazines", type=int, default=10)
    parser.add_argument("--corpora", default="maximal,large,archive")
    parser.add_argument("--no-install", action="store_true")
    args = parser.parse_args()
    rg = find_rg(args.rg, not args.no_install)
    qwi = os.path.abspath(args.qwi)
    grep_env = dict(os.environ, LC_ALL="C")
    rows = []
    floors = []
    failed = False
    with tempfile.TemporaryDirectory(prefix="magview-search-") as root:
        out = os.path.join(root, "out")
        for name in args.corpora.split(","):
            magazines, plains, text_bytes = corpus(name, args, qwi, root)
            several = len(magazines) > 1
            for label, phrase in PHRASES:
                commands = {
                    "qwi": [qwi, "search", "--in", "body", "-e", phrase] + magazines,
                    "qwi -j1": [qwi, "search", "--in", "body", "-j", "1", "-e", phrase]
                               + magazines,
                    "rg -j1": [rg, "-j1", "-c", "-i", "-F", phrase] + plains,
                    "rg": [rg, "-c", "-i", "-F", phrase] + plains,
                    "grep -r -l": ["grep", "-r", "-l", "-i", "-F", phrase] + plains,
                }
                timed(commands["qwi"], out)
                found = qwi_hits(out, several)
                expected = rg_files(rg, plains, phrase, args.articles, several)
                if found != expected:
                    print("search_vs_rg: %s / %s: qwi finds %d articles, rg -l %d files"
                          % (name, label, len(found), len(expected)), file=sys.stderr)
                    failed = True
                for command in commands.values():  # fill the page cache
                    timed(command, out, grep_env if command[0] == "grep" else None)
                times = {key: [] for key in commands}
                peak = 0
                for _ in range(args.runs):
                    for key, command in commands.items():
                        elapsed, rss = timed(command, out,
                                             grep_env if command[0] == "grep" else None)
                        times[key].append(elapsed)
                        if key == "qwi":
                            peak = max(peak, rss)
                medians = {key: statistics.median(t) for key, t in times.items()}
                rows.append((name, text_bytes, label, len(found), medians, peak))
            # What is left when no body is read: process start and the catalogues.
            fields = [qwi, "search", "--in", "title", "-e", PHRASES[0][1]] + magazines
            start_times = [timed(fields, out)[0] for _ in range(args.runs)]
            floors.append((name, statistics.median(start_times), read_floor(magazines, args.runs)))
    print("%d runs each, medians in ms; qwi searches the bodies (--in body)" % args.runs)
    print("%-8s %7s %-11s %5s %8s %8s %8s %8s %8s  %6s %6s %6s %6s %7s"
          % ("corpus", "MB", "phrase", "hits", "qwi", "qwi -j1", "rg -j1", "rg", "grep",
             "/rg", "/grep", "j1/rgj1", "j1/grep", "peak MB"))
    for name, text_bytes, label, hits, m, peak in rows:
        print("%-8s %7.1f %-11s %5d %8.2f %8.2f %8.2f %8.2f %8.2f  %6.2f %6.2f %6.2f %6.2f %7.1f"
              % (name, text_bytes / 1e6, label, hits, m["qwi"] * 1e3, m["qwi -j1"] * 1e3,
                 m["rg -j1"] * 1e3, m["rg"] * 1e3, m["grep -r -l"] * 1e3,
                 m["qwi"] / m["rg"], m["qwi"] / m["grep -r -l"], m["qwi -j1"] / m["rg -j1"],
                 m["qwi -j1"] / m["grep -r -l"], peak / 1024))
    print("floors: qwi with no body to read (process start, catalogues), median; reading "
          "the data files in 32 KB pieces on one thread, fastest")
    for name, start_time, read_time in floors:
        print("%-8s start and catalogues %7.2f ms   one-thread read %8.2f ms" % (
            name, start_time * 1e3, read_time * 1e3))
    print("targets: qwi / rg <= 1.0 (aim 0.8) with the phrase found nowhere; qwi / grep <= 1.0 "
          "on the first line; qwi -j1 / rg -j1 <= 0.6")
    if failed:
        sys.exit("search_vs_rg: the hit sets differ")


if __name__ == "__main__":
    main()
