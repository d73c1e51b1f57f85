"""The magazine the benchmarks read: article sources written and packed with `qwi pack`
(32 files of 50 articles over 25 departments of 64 make the largest the reader holds)."""

import os
import subprocess

DEPARTMENTS = 25


def build_magazine(qwi, directory, files, articles, body_of, weights=False):
    """Packs `files` data files of `articles` articles each into DIRECTORY/magazine and
    returns that folder. body_of(n) gives article n's text (lines ending in a newline);
    with `weights` the articles carry weights and one department in 25 orders by them."""
    texts = os.path.join(directory, "texts")
    magazine = os.path.join(directory, "magazine")
    os.makedirs(texts)
    os.makedirs(magazine)
    for f in range(files):
        paths = []
        for r in range(articles):
            n = f * articles + r
            header = [
                "Title: Article number %d of the collection" % n,
                "Author: Author %d" % (n % 97),
                "Date: 03/94",
                "Department: Department %d" % (n % DEPARTMENTS),
                "Keywords: keywords for searching article %d" % n,
                "Order: %d" % (n % 7),
            ]
            if weights:
                header.append("Weight: %d" % (n % 11))
                if n % DEPARTMENTS == 3:
                    header.append("Order-By-Weight: yes")
            path = os.path.join(texts, "%02d-%02d.txt" % (f, r))
            with open(path, "w", encoding="utf-8") as out:
                out.write("\n".join(header) + "\n\n" + body_of(n))
            paths.append(path)
        name = "DOFIRST.QWI" if f == 0 else "ISSUE%02d.QWI" % f
        subprocess.run([qwi, "pack", "-o", os.path.join(magazine, name)] + paths, check=True)
    return magazine
