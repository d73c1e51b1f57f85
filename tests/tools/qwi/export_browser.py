#!/usr/bin/env python3
"""The exported site in a real browser: chromium --headless --dump-dom opens the index, an
article and the search page with ?q=, and what it shows is checked, not only the files; tidy
reads every page; the search page finds exactly the articles `qwi search -e` finds, for a
few phrases and choices of fields.

Usage: export_browser.py QWI MAGAZINE_DIR
"""

import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

QWI, DEMO = sys.argv[1], os.path.abspath(sys.argv[2])
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


HOSTILE = [
    ("<script>alert(1)</script>", "A & \"B\"", "Desk <b>", 1,
     "First line\n</pre><script>document.title='owned'</script>\n"
     "\u2554\u2550\u2550\u2557 gr\u00fc\u00dfe, a needle here\n"),
    ("../../x", "Needle Smith", "Desk <b>", 2, "Nothing to see.\n"),
    ("a/b", "Someone", "Letters", 1, "Line one\nLine two has the NeEdLe\nLine three\n"),
]


def hostile_magazine(work):
    texts = os.path.join(work, "texts")
    magazine = os.path.join(work, "hostile")
    os.makedirs(texts)
    os.makedirs(magazine)
    paths = []
    for n, (title, author, department, order, body) in enumerate(HOSTILE):
        path = os.path.join(texts, "%02d.txt" % n)
        with open(path, "w", encoding="utf-8") as out:
            out.write("Title: %s\nAuthor: %s\nDate: 02/95\nDepartment: %s\n"
                      "Keywords: test\nOrder: %d\n\n%s" % (title, author, department, order, body))
        paths.append(path)
    subprocess.run([QWI, "pack", "-o", os.path.join(magazine, "DOFIRST.QWI")] + paths, check=True)
    damaged_issue(texts, os.path.join(magazine, "DAMAGED.QWI"))
    return magazine


# Bodies that turn out damaged part-way, after a match: the search takes the match only when
# the line after the hit line could be read.
DAMAGED = [("Readable past the match", b"needle A\r\nthe next line\r\n"),
           ("Damaged at the match", b"needle B and no line end")]


def damaged_issue(texts, path):
    """Articles whose stored streams are replaced by ones that start with the given text and
    then expand far past what a body may give."""
    paths = []
    for n, (title, _) in enumerate(DAMAGED):
        text = os.path.join(texts, "damaged%d.txt" % n)
        with open(text, "w", encoding="utf-8") as out:
            out.write("Title: %s\nAuthor: Ed\nDate: 02/95\nDepartment: Damaged\nKeywords: x\n"
                      "Order: %d\nStorage: plain, packed, checksum\n\n%s\n"
                      % (title, n, "".join(chr(97 + i * 7 % 26) for i in range(300000))))
        paths.append(text)
    subprocess.run([QWI, "pack", "-o", path] + paths, check=True)
    listing = subprocess.run([QWI, "list", path], check=True, capture_output=True,
                             text=True).stdout.splitlines()[2:]
    with open(path, "rb") as f:
        data = bytearray(f.read())
    for line, (_, start) in zip(listing, DAMAGED):
        offset, length = int(line.split()[2]), int(line.split()[3])
        stream = bytes([len(start)]) + start
        stream += b"\xffx" * ((length - len(stream)) // 2 + 1)
        data[offset:offset + length] = stream[:length]
    with open(path, "wb") as f:
        f.write(data)


def chromium(work, url):
    """The DOM chromium shows for url once its scripts have run."""
    profile = tempfile.mkdtemp(dir=work)
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--virtual-time-budget=20000", "--dump-dom", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    run = subprocess.run(command, capture_output=True, text=True, timeout=60)
    shutil.rmtree(profile, ignore_errors=True)
    if run.returncode != 0:
        fail("chromium failed on %s: %s" % (url, run.stderr[-500:]))
    return run.stdout


def search_results(dom):
    """The hits the search page lists: (folder, department, article, kind, line)."""
    hits = []
    for item in re.findall(r"<li[^>]*>(.*?)</li>", dom.split('id="results"', 1)[-1], re.S):
        link = re.search(r'<a href="(m\d+)/(\d+)-(\d+)\.html(?:#L(\d+))?"', item)
        kind = re.search(r'data-kind="(\w+)"', item)
        if link and kind:
            hits.append((link.group(1), int(link.group(2)), int(link.group(3)), kind.group(1),
                         int(link.group(4) or 0)))
    return hits


def qwi_results(phrase, fields, magazines):
    args = [QWI, "search", "-n", "-e", phrase] + (["--in", fields] if fields else []) + magazines
    run = subprocess.run(args, capture_output=True, text=True)
    hits = []
    for line in run.stdout.splitlines():
        parts = line.split("\t")
        folder = "m%d" % (magazines.index(parts[0]) + 1)
        # DIR, department, article, file, record, kind, title, line number, line
        kind = parts[5]
        hits.append((folder, int(parts[1]), int(parts[2]), kind,
                     int(parts[7]) if kind == "body" else 0))
    return hits


def main():
    work = tempfile.mkdtemp()
    try:
        magazines = [DEMO, hostile_magazine(work)]
        site = os.path.join(work, "site")
        run = subprocess.run([QWI, "export", "-o", site] + magazines, capture_output=True,
                             text=True)
        # The damaged articles are named; everything else is written.
        if run.returncode != 1 or run.stderr.count("Checksum error while reading article") != 2:
            fail("qwi export exited %d: %s" % (run.returncode, run.stderr))
            return
        base = "file://" + urllib.parse.quote(site)

        pages = 0
        for folder, _, names in os.walk(site):
            for name in names:
                if not name.endswith(".html"):
                    continue
                pages += 1
                path = os.path.join(folder, name)
                tidy = subprocess.run(["tidy", "-q", "-e", "-utf8", path], capture_output=True,
                                      text=True)
                if tidy.returncode >= 2:
                    fail("tidy finds errors in %s:\n%s" % (os.path.relpath(path, site),
                                                           tidy.stderr))
        if pages < 20:
            fail("only %d pages written" % pages)

        index = chromium(work, base + "/index.html")
        for folder, name in (("m1", os.path.basename(DEMO)), ("m2", "hostile")):
            if '<a href="%s/index.html">%s</a>' % (folder, name) not in index:
                fail("the index does not link %s as %s" % (name, folder))

        # The hostile article: its markup shown as text, nothing of it run.
        article = chromium(work, base + "/m2/1-1.html")
        if "<h1>&lt;script&gt;alert(1)&lt;/script&gt;</h1>" not in article:
            fail("the article's title is not shown as text")
        if "owned" in re.sub(r"<pre.*?</pre>", "", article, flags=re.S) or "<script" in article:
            fail("markup of the article ran or became an element")
        if '<span id="L3">╔══╗ grüße, a needle here</span>' not in article:
            fail("the article's third line is not shown with its anchor")

        for phrase, fields in (("the", ""), ("needle", ""), ("needle b", "body"), ("NEEDLE", "body"), ("grü", ""),
                               ("a/b", "title,author"), ("no such phrase anywhere", ""), ("", "author")):
            query = {"q": phrase}
            url = base + "/search.html?" + urllib.parse.urlencode(query)
            if fields:
                url += "&f=1" + "".join("&in=" + name for name in fields.split(","))
            dom = chromium(work, url)
            if 'data-search="done"' not in dom:
                fail("the search for %r did not finish" % phrase)
                continue
            shown, expected = search_results(dom), qwi_results(phrase, fields, magazines)
            if shown != expected:
                fail("the search for %r in %r shows\n  %s\nbut qwi search finds\n  %s"
                     % (phrase, fields or "all", shown, expected))
            if phrase == "needle" and not shown:
                fail("the search found nothing for 'needle'")
            if phrase == "needle" and "<mark>needle</mark>" not in dom:
                fail("the hit line does not mark the phrase")
        dom = chromium(work, base + "/search.html?q=%E2%80%94")
        if "The phrase holds U+2014, which the PC character set lacks." not in html.unescape(dom):
            fail("a phrase the PC character set cannot hold is not refused")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(1 if failures else 0)
