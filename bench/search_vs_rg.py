#!/usr/bin/env python3
"""`qwi search` against ripgrep and grep over the same text.

Four corpora, each built with `qwi pack` (32 files of 50 articles over 25 departments of 64,
packed and scrambled) and written once more as plain files holding the bytes the reader's
unpacking gives:
  maximal   the largest magazine the reader holds, articles of about 30 KB
  large     the same with articles of about 300 KB
  archive   ten magazines like the maximal one, searched in one run (`qwi search -e P DIR...`)
  disks     a hundred small magazines of 4 files of 10 articles, as an archive of floppy disks
Five phrases: two found nowhere, one of them with letters no body holds (its stored bytes
show that before any text is made) and one with letters every body holds (each body is
expanded and scanned to its end), one on every body's last line, one on every body's first
line, and a single letter. `qwi search --in body` (its default threads, and -j 1) lists the
articles that hold the phrase and stops reading each at its first hit, so its peers are the
programs that list files and stop at a file's first hit: `rg -j1 -l -i -F`, `rg -l -i -F` with
its default threads, and `LC_ALL=C grep -r -l -i -F` (writing to a file: grep takes /dev/null
for -q). The floor of the corpus is timed with them, as a program of its own (readfloor, built
in bench/): reading every data file with pread in 32 KB pieces and touching every cache line,
on one thread and on every core. The commands alternate run by run, page cache warm. The
articles qwi finds must be the files `rg -l` names. Prints a table of medians, the ratios of
qwi to each peer and to the floors, and each program's own peak resident memory (taken in
runs of their own under /usr/bin/time, which starts the program from its own small image: the
rusage of a child forked from this script reports the script's size); then for each corpus
qwi with no body to read (process start and catalogues).

For the archive and the disks, one pool of threads over all the magazines is set against a
pool for each:
qwi run once per DIR (as a script without several DIRs would run it) and, given
--qwi-before, a qwi that searches its DIRs one after the other with a pool each; with each
program's gain from its threads (its time on one thread over its time on all), rg's beside.

ripgrep (Debian package `ripgrep`) is installed when missing and we are root.

Usage: search_vs_rg.py --qwi PATH [--floor PATH] [--rg PATH] [--runs N] [--files N]
                       [--articles N] [--size BYTES] [--magazines N] [--disks N]
                       [--corpora NAME,...]
                       [--qwi-before PATH] [--no-install]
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
    ("nowhere/all", "reviewdisk"),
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
    """Runs command with stdout to out_path; returns its wall time in seconds."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        process = subprocess.run(command, stdout=out, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
    if process.returncode not in (0, 1):
        sys.exit("search_vs_rg: %s exited with %d: %s"
                 % (" ".join(command[:2]), process.returncode, process.stderr.decode()))
    return elapsed


def peak_kb(command, out_path, env=None):
    """The peak resident memory of command itself in KB, as /usr/bin/time reports it."""
    with open(out_path, "wb") as out:
        process = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=out,
                                 stderr=subprocess.PIPE, env=env)
    if process.returncode not in (0, 1):
        sys.exit("search_vs_rg: %s exited with %d" % (" ".join(command[:2]), process.returncode))
    return int(process.stderr.decode().strip().splitlines()[-1])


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
    """The magazines and plain folders of one corpus, built under root, and the number of
    articles of each of its files."""
    size = args.size * 10 if name == "large" else args.size
    files, articles, copies = args.files, args.articles, 1
    if name == "archive":
        copies = args.magazines
    elif name == "disks":
        files, articles, copies = min(files, 4), min(articles, 10), args.disks
    first_magazine, first_plain = build(qwi, os.path.join(root, name, "m00"), files, articles,
                                        size)
    magazines, plains = [first_magazine], [first_plain]
    for m in range(1, copies):
        folder = os.path.join(root, name, "m%02d" % m)
        os.makedirs(folder)
        magazines.append(shutil.copytree(first_magazine, os.path.join(folder, "magazine")))
        plains.append(shutil.copytree(first_plain, os.path.join(folder, "plain")))
    text_bytes = sum(os.path.getsize(os.path.join(p, n)) for p in plains for n in os.listdir(p))
    return magazines, plains, text_bytes, articles


def data_files(magazines):
    return [os.path.join(m, n) for m in magazines for n in sorted(os.listdir(m))]


def find_floor(given, qwi):
    """The floor program: as given, or built beside qwi in the same build tree."""
    if given:
        return given
    beside = os.path.join(os.path.dirname(qwi), "..", "..", "bench", "readfloor")
    if os.path.exists(beside):
        return os.path.abspath(beside)
    print("search_vs_rg: no floor program (build the readfloor target or give --floor)",
          file=sys.stderr)
    sys.exit(77)


def timed_each(commands, out_path):
    """Runs the commands one after the other; returns their wall time in seconds."""
    return sum(timed(command, out_path) for command in commands)


def pool_rows(args, qwi, rg, magazines, plains, out):
    """Medians of one pool over the archive against a pool per magazine, per phrase."""
    rows = []
    for label, phrase in PHRASES[:3]:
        runs = {
            "pool": [[qwi, "search", "--in", "body", "-e", phrase] + magazines],
            "pool j1": [[qwi, "search", "--in", "body", "-j", "1", "-e", phrase] + magazines],
            "per DIR": [[qwi, "search", "--in", "body", m, phrase] for m in magazines],
            "rg": [[rg, "-l", "-i", "-F", phrase] + plains],
            "rg j1": [[rg, "-j1", "-l", "-i", "-F", phrase] + plains],
        }
        if args.qwi_before:
            before = os.path.abspath(args.qwi_before)
            runs["before"] = [[before, "search", "--in", "body", "-e", phrase] + magazines]
            runs["before j1"] = [[before, "search", "--in", "body", "-j", "1", "-e", phrase]
                                 + magazines]
        for commands in runs.values():  # fill the page cache
            timed_each(commands, out)
        times = {key: [] for key in runs}
        for _ in range(args.runs):
            for key, commands in runs.items():
                times[key].append(timed_each(commands, out))
        rows.append((label, {key: statistics.median(t) for key, t in times.items()}))
    return rows


def print_pools(name, pools):
    print("%s: one pool over all the magazines against a pool per magazine, medians in ms; "
          "gain: the time on one thread over the time on all" % name)
    print("%-11s %8s %8s %8s %8s %8s %8s %8s  %6s %6s %6s"
          % ("phrase", "pool", "pool j1", "per DIR", "before", "bef j1", "rg", "rg j1",
             "gain", "b gain", "rggain"))
    for label, m in pools:
        before, before_j1 = m.get("before"), m.get("before j1")
        print("%-11s %8.2f %8.2f %8.2f %8s %8s %8.2f %8.2f  %6.2f %6s %6.2f"
              % (label, m["pool"] * 1e3, m["pool j1"] * 1e3, m["per DIR"] * 1e3,
                 "%.2f" % (before * 1e3) if before else "-",
                 "%.2f" % (before_j1 * 1e3) if before_j1 else "-",
                 m["rg"] * 1e3, m["rg j1"] * 1e3, m["pool j1"] / m["pool"],
                 "%.2f" % (before_j1 / before) if before else "-", m["rg j1"] / m["rg"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qwi", required=True)
    parser.add_argument("--rg")
    parser.add_argument("--floor")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--files", type=int, default=32)
    parser.add_argument("--articles", type=int, default=50)
    parser.add_argument("--size", type=int, default=30000)
    parser.add_argument("--magazines", type=int, default=10)
    parser.add_argument("--disks", type=int, default=100)
    parser.add_argument("--corpora", default="maximal,large,archive,disks")
    parser.add_argument("--qwi-before")
    parser.add_argument("--no-install", action="store_true")
    args = parser.parse_args()
    rg = find_rg(args.rg, not args.no_install)
    qwi = os.path.abspath(args.qwi)
    floor = find_floor(args.floor, qwi)
    if not os.path.exists("/usr/bin/time"):
        print("search_vs_rg: /usr/bin/time is not installed (apt-get install time)",
              file=sys.stderr)
        sys.exit(77)
    grep_env = dict(os.environ, LC_ALL="C")
    rows = []
    floors = []
    pools = []
    failed = False
    with tempfile.TemporaryDirectory(prefix="magview-search-") as root:
        out = os.path.join(root, "out")
        for name in args.corpora.split(","):
            magazines, plains, text_bytes, articles = corpus(name, args, qwi, root)
            several = len(magazines) > 1
            for label, phrase in PHRASES:
                files = data_files(magazines)
                commands = {
                    "qwi": [qwi, "search", "--in", "body", "-e", phrase] + magazines,
                    "qwi -j1": [qwi, "search", "--in", "body", "-j", "1", "-e", phrase]
                               + magazines,
                    "rg -j1 -l": [rg, "-j1", "-l", "-i", "-F", phrase] + plains,
                    "rg -l": [rg, "-l", "-i", "-F", phrase] + plains,
                    "grep -r -l": ["grep", "-r", "-l", "-i", "-F", phrase] + plains,
                    "floor -j1": [floor, "-j", "1"] + files,
                    "floor": [floor] + files,
                }
                timed(commands["qwi"], out)
                found = qwi_hits(out, several)
                expected = rg_files(rg, plains, phrase, articles, several)
                if found != expected:
                    print("search_vs_rg: %s / %s: qwi finds %d articles, rg -l %d files"
                          % (name, label, len(found), len(expected)), file=sys.stderr)
                    failed = True
                env_of = {key: grep_env if command[0] == "grep" else None
                          for key, command in commands.items()}
                for key, command in commands.items():  # fill the page cache
                    timed(command, out, env_of[key])
                times = {key: [] for key in commands}
                for _ in range(args.runs):
                    for key, command in commands.items():
                        times[key].append(timed(command, out, env_of[key]))
                medians = {key: statistics.median(t) for key, t in times.items()}
                peaks = {key: peak_kb(commands[key], out, env_of[key])
                         for key in ("qwi", "qwi -j1", "rg -l", "grep -r -l")}
                rows.append((name, text_bytes, label, len(found), medians, peaks))
            if several:
                pools.append((name, pool_rows(args, qwi, rg, magazines, plains, out)))
            # What is left when no body is read: process start and the catalogues.
            fields = [qwi, "search", "--in", "title", "-e", PHRASES[0][1]] + magazines
            start_times = [timed(fields, out) for _ in range(args.runs)]
            floors.append((name, statistics.median(start_times)))
    print("%d runs each, medians in ms; qwi searches the bodies (--in body); floor: reading "
          "the data files and nothing else, on one thread (j1) and on every core" % args.runs)
    print("%-8s %7s %-11s %5s %7s %7s %7s %7s %7s %7s %7s  %5s %5s %6s %6s %6s %6s"
          % ("corpus", "MB", "phrase", "hits", "qwi", "qwi j1", "rg j1", "rg", "grep",
             "flr j1", "floor", "/rg", "/grep", "j1/rg1", "/floor", "j1/fl1", "j1/grp"))
    for name, text_bytes, label, hits, m, _ in rows:
        print("%-8s %7.1f %-11s %5d %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f  %5.2f %5.2f "
              "%6.2f %6.2f %6.2f %6.2f"
              % (name, text_bytes / 1e6, label, hits, m["qwi"] * 1e3, m["qwi -j1"] * 1e3,
                 m["rg -j1 -l"] * 1e3, m["rg -l"] * 1e3, m["grep -r -l"] * 1e3,
                 m["floor -j1"] * 1e3, m["floor"] * 1e3,
                 m["qwi"] / m["rg -l"], m["qwi"] / m["grep -r -l"],
                 m["qwi -j1"] / m["rg -j1 -l"], m["qwi"] / m["floor"],
                 m["qwi -j1"] / m["floor -j1"], m["qwi -j1"] / m["grep -r -l"]))
    print("peak resident memory of each program, MB (/usr/bin/time)")
    print("%-8s %-11s %7s %7s %7s %7s" % ("corpus", "phrase", "qwi", "qwi j1", "rg", "grep"))
    for name, _, label, _, _, p in rows:
        print("%-8s %-11s %7.1f %7.1f %7.1f %7.1f"
              % (name, label, p["qwi"] / 1024, p["qwi -j1"] / 1024, p["rg -l"] / 1024,
                 p["grep -r -l"] / 1024))
    print("qwi with no body to read (process start, catalogues), median")
    for name, start_time in floors:
        print("%-8s %7.2f ms" % (name, start_time * 1e3))
    for name, rows in pools:
        print_pools(name, rows)
    print("targets: qwi / rg <= 1.0 and qwi j1 / rg j1 <= 1.2 on every phrase; with the "
          "phrase found nowhere on the large corpus qwi / floor and qwi j1 / floor j1 <= 1.5"
          " (nowhere/all: the same phrase kind with every body scanned to its end)")
    if failed:
        sys.exit("search_vs_rg: the hit sets differ")


if __name__ == "__main__":
    main()
