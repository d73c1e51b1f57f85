#!/usr/bin/env bash
# The four statistics reports in a real terminal, opened from the Statistics menu on the demo
# magazine: each shows what qwi stats counts for the same directory, and closes again.
# Usage: stats_reports.sh MAGVIEW DEMO_DIR QWI
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")

# wait_for_line A B: waits until one screen line holds both texts; the scenario ends when
# none does.
line_holds() { e2e_screen | grep -F -- "$1" | grep -qF -- "$2"; }
wait_for_line() {
    e2e_poll 10 line_holds "$1" "$2" || e2e_stop_showing "no line with '$1' and '$2'"
}

# open_report KEY TITLE: chooses the report from the Statistics menu.
open_report() {
    e2e_keys M-s
    e2e_wait_for "Authors"
    e2e_keys "$1"
    e2e_wait_for "$2"
}

e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"

misc=$("$QWI" stats "$work/demo" misc)
total() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' <<<"$misc"; }
[ "$(total Articles)" -gt 0 ] || { echo "FAIL: the demo magazine has no articles"; E2E_FAILED=1; }
open_report m "Misc Statistics"
e2e_wait_for "$(printf 'Total Departments...: %6s' "$(total Departments)")"
e2e_wait_for "$(printf 'Total Articles......: %6s' "$(total Articles)")"
e2e_wait_for "$(printf 'Total Bytes.........: %6s' "$(total Bytes)")"
e2e_keys Enter
e2e_wait_gone "Misc Statistics"

# The report's first row is the first line qwi prints; the last one is out of view when
# there are more than five, until the list is scrolled to its end.
for report in "d departments Department" "i issues Issue" "a authors Author"; do
    read -r key name title <<<"$report"
    rows=$("$QWI" stats "$work/demo" "$name")
    open_report "$key" "$title Statistics"
    IFS=$'\t' read -r label count bytes <<<"$(head -n 1 <<<"$rows")"
    wait_for_line "$label" "$(printf '%4s Articles; %6s bytes' "$count" "$bytes")"
    IFS=$'\t' read -r label count bytes <<<"$(tail -n 1 <<<"$rows")"
    e2e_keys C-PageDown
    wait_for_line "$label" "$(printf '%4s Articles; %6s bytes' "$count" "$bytes")"
    e2e_keys Escape
    e2e_wait_gone "$title Statistics"
done

e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
