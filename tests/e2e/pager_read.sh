#!/usr/bin/env bash
# Reading as in a pager in a real terminal: Read at a body hit, n into the last screen (the
# current match's look moves there though nothing scrolls), the status line's position,
# Ctrl-G to a line and G to the end.
# Usage: pager_read.sh MAGVIEW DEMO_DIR QWI
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")

mkdir "$work/mag"
cd "$work/mag"
{
    printf 'Title: River Notes\nAuthor: Di Evans\nDate: 02/93\nDepartment: Travel\n'
    printf 'Keywords: rivers\nOrder: 1\n\n'
    for i in $(seq 1 100); do
        case $i in
        10) echo "a walrus at ten" ;;
        90) echo "a walrus at ninety" ;;
        95) echo "the walrus of ninety-five" ;;
        *) echo "Row $i of the notes" ;;
        esac
    done
} >notes.txt
e2e_pack_issue "$QWI" notes.txt

# The attribute sequences right before "walrus" on the screen line holding TEXT.
look_before_walrus() {
    tmx capture-pane -e -p -t "$E2E_SESSION" | grep -F -- "$1" |
        sed -E 's/^.*[^m]((\x1b\[[0-9;:]*m)+)walrus.*$/\1/' | od -An -c | tr -d ' \n'
}
looks_changed() { [ "$(look_before_walrus "$1")" != "$2" ]; }
# expect_current LINE OTHER: the match on the line holding LINE looks other than the one on
# the line holding OTHER, and as the current one looked before (when given).
expect_current() {
    now=$(look_before_walrus "$1")
    other=$(look_before_walrus "$2")
    [ -n "$now" ] && [ "$now" != "$other" ] ||
        e2e_fail_showing "the match on '$1' does not look apart from the one on '$2'"
    if [ -n "${3:-}" ] && [ "$now" != "$3" ]; then
        e2e_fail_showing "the match on '$1' does not look as the current match did"
    fi
}

e2e_start "$work/mag" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys s
e2e_wait_for "═ Search for phrase ═"
e2e_keys walrus Enter
e2e_wait_for "═ Located Articles ═"
e2e_keys Enter
e2e_wait_gone "═ Located Articles ═"
e2e_expect_first_row "a walrus at ten"
e2e_wait_for "Line 10/100 30%"
e2e_wait_for "F3 Next"

# Into the last screen: rows 80 to 100 stay, the current match goes from 90 to 95.
e2e_keys n
e2e_wait_for "Line 80/100 100%"
e2e_expect_first_row "Row 80 of the notes"
expect_current "at ninety" "of ninety-five"
current=$now
before=$(look_before_walrus "of ninety-five")
e2e_keys n
e2e_poll 5 looks_changed "of ninety-five" "$before" ||
    e2e_fail_showing "n in the last screen changed nothing"
expect_current "of ninety-five" "at ninety" "$current"
e2e_expect_first_row "Row 80 of the notes"

e2e_keys C-g
e2e_wait_for "═ Go to Line ═"
e2e_wait_for "Line number, 1 to 100"
e2e_keys 42 Enter
e2e_wait_gone "═ Go to Line ═"
e2e_expect_first_row "Row 42 of the notes"
e2e_wait_for "Line 42/100 62%"

e2e_keys G
e2e_wait_for "Row 100 of the notes"
e2e_wait_for "Line 80/100 100%"
e2e_keys g
e2e_expect_first_row "Row 1 of the notes"
e2e_wait_for "Line 1/100 21%"

e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
