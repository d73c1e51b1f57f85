#!/usr/bin/env bash
# Finding a phrase in a real terminal: Read from a body hit opens the window with the line
# of the match at its top, n moves to the next match, / finds another word.
# Usage: find_read.sh MAGVIEW DEMO_DIR QWI
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")

mkdir "$work/mag"
cd "$work/mag"
{
    printf 'Title: Road Signs\nAuthor: Di Evans\nDate: 02/93\nDepartment: Travel\n'
    printf 'Keywords: roads\nOrder: 1\n\n'
    for i in $(seq 0 79); do
        case $i in
        30) echo "the zebra crossing comes first" ;;
        50) echo "a yak and a Zebra" ;;
        55) echo "walrus ahead" ;;
        *) echo "Row $i of the text" ;;
        esac
    done
} >signs.txt
e2e_pack_issue "$QWI" signs.txt

e2e_start "$work/mag" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys s
e2e_wait_for "═ Search for phrase ═"
e2e_keys zebra Enter
e2e_wait_for "═ Located Articles ═"
e2e_wait_for "the zebra crossing comes first"
e2e_keys Enter
e2e_wait_gone "═ Located Articles ═"
e2e_expect_first_row "the zebra crossing comes first"
e2e_wait_for "F3 Next"

e2e_keys n
e2e_expect_first_row "a yak and a Zebra"

e2e_keys /
e2e_wait_for "═ Find ═"
e2e_keys BSpace walrus Enter
e2e_wait_gone "═ Find ═"
e2e_expect_first_row "walrus ahead"

e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
