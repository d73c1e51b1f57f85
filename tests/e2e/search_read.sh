#!/usr/bin/env bash
# Search in a real terminal: a phrase found in the demo magazine lists the articles in the
# Located Articles dialog, and Read opens the first one found.
# Usage: search_read.sh MAGVIEW DEMO_DIR QWI
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")

cd "$work/demo"

# What the reader must find: qwi search runs the same search.
phrase=editor
mapfile -t hits < <("$QWI" search . "$phrase")
if [ "${#hits[@]}" -lt 2 ]; then
    echo "FAIL: the demo magazine has fewer than two articles holding '$phrase'" >&2
    exit 1
fi
IFS=$'\t' read -r _ _ _ _ first_kind first_title _ <<<"${hits[0]}"
IFS=$'\t' read -r _ _ _ _ _ second_title _ <<<"${hits[1]}"
echo "${#hits[@]} hits; the first is '$first_title' ($first_kind)"

e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"

e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys s
e2e_wait_for "═ Search for phrase ═"
e2e_wait_for "[X] Article Body"
e2e_keys "$phrase" Enter
e2e_wait_for "═ Located Articles ═"
e2e_wait_for "$first_title"
e2e_wait_for "$second_title"
case $first_kind in
author) e2e_wait_for "Found in author name" ;;
title) e2e_wait_for "Found in article title" ;;
keywords) e2e_wait_for "Found in keywords" ;;
esac

e2e_keys Enter
e2e_wait_gone "═ Located Articles ═"
# The new window's frame carries the article's title.
e2e_wait_for "$first_title"
if ! e2e_screen | sed -n 2p | grep -qF "$first_title"; then
    e2e_fail_showing "the window opened is not '$first_title'"
fi

e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
