#!/usr/bin/env bash
# A long article in a real terminal: the window opens on its first page while the rest is
# still to be read, and the end, the top and a phrase near the end are where a whole read
# puts them.
# Usage: long_article.sh MAGVIEW DEMO_DIR QWI
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")

mkdir "$work/mag"
cd "$work/mag"
# About 3 MB of text: long enough to be read in steps.
{
    printf 'Title: Collected Letters\nAuthor: Di Evans\nDate: 02/93\nDepartment: Letters\n'
    printf 'Keywords: letters\nOrder: 1\n\n'
    awk 'BEGIN {
        for (i = 0; i < 60000; i++)
            if (i == 57000) print "the walrus letter is here";
            else printf "Letter row %05d of the collected letters, kept for the archive\n", i;
        print "The very last row of the letters" }'
} >letters.txt
e2e_pack_issue "$QWI" letters.txt

e2e_start "$work/mag" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys b
e2e_wait_for "Collected Letters"
e2e_keys Enter
e2e_wait_gone "Browse Index"
e2e_expect_first_row "Letter row 00000 of the collected letters"

e2e_keys C-PageDown
e2e_wait_for "The very last row of the letters"
e2e_keys C-PageUp
e2e_expect_first_row "Letter row 00000 of the collected letters"

e2e_keys /
e2e_wait_for "═ Find ═"
e2e_keys walrus Enter
e2e_wait_gone "═ Find ═"
e2e_expect_first_row "the walrus letter is here"

e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
