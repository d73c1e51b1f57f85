#!/usr/bin/env bash
# An archive of disks in a real terminal: a magazine directory starts as it always did (its
# first frame the same, even with disks below it); `magview ROOT` lists the disks, opens one,
# searches every disk and reads a hit found on another disk without leaving the open one.
# Usage: archive_read.sh MAGVIEW DEMO_DIR QWI
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")
here=$(dirname "$(realpath "$0")")

mkdir -p "$work/harbour"
for disk in disk10 disk2 disk1; do cp -r "$work/demo" "$work/harbour/$disk"; done
cd "$work/harbour/disk10"
cat >log.txt <<'TEXT'
Title: Lighthouse Log
Author: The Keeper
Date: 01/95
Department: Letters
Keywords: light
Order: 1

The keeper saw a quokka on the pier at dawn.
TEXT
e2e_pack_issue "$QWI" log.txt

# A magazine directory with disks below it is still a magazine: the same first frame.
cp -r "$work/harbour/disk1" "$work/demo/old-disk"
e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"
sleep 0.3
if ! diff <(e2e_screen) "$here/magazine_first_frame.txt" >&2; then
    e2e_fail_showing "the magazine's first frame is not the one it always was"
fi
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_expect_absent "Magazines..."
e2e_keys Escape
e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_next

e2e_start "$work" "$MAGVIEW" harbour
e2e_wait_for "═ Magazines ═"
# Natural order: disk1, disk2, disk10.
order=$(e2e_screen | grep -o 'disk[0-9]*' | tr '\n' ' ')
[ "$order" = "disk1 disk2 disk10 " ] || e2e_fail_showing "the disks are listed as '$order'"
e2e_keys Enter
e2e_wait_gone "═ Magazines ═"

e2e_keys M-r
e2e_wait_for "Search all magazines..."
e2e_keys m
e2e_wait_for "═ Search for phrase ═"
e2e_keys quokka Enter
e2e_wait_for "═ Located Articles ═"
e2e_wait_for "Lighthouse Log"
e2e_wait_for "Magazine: disk10"
e2e_wait_for "The keeper saw a quokka on the pier at dawn."
e2e_keys Enter
e2e_wait_gone "═ Located Articles ═"
e2e_expect_first_row "The keeper saw a quokka on the pier at dawn."
if ! e2e_screen | sed -n 2p | grep -qF "Lighthouse Log"; then
    e2e_fail_showing "the window opened is not 'Lighthouse Log'"
fi

# disk1 is still the open disk: the list marks it, and its catalogue has no such article.
e2e_keys M-m
e2e_wait_for "═ Magazines ═"
e2e_wait_for "► disk1 "
e2e_keys Escape
e2e_wait_gone "═ Magazines ═"
e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
