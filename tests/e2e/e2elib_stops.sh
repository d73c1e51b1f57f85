#!/usr/bin/env bash
# The scenarios' own helpers: a wait that times out ends its scenario there, failed, with the
# screen printed, and no later step runs. Each wait is tried in a scenario of its own.
# Usage: e2elib_stops.sh MAGVIEW DEMO_DIR
lib="$(dirname "$(realpath "$0")")/e2elib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# stops WAIT...: runs a scenario whose pane shows PANE-TEXT, calls WAIT, then would go on.
stops() {
    local name=$1
    shift
    cat >"$scratch/scenario.sh" <<SCENARIO
source $(printf %q "$lib")
work=\$(mktemp -d)
e2e_start "\$work" echo PANE-TEXT
e2e_wait_for PANE-TEXT
$*
touch $(printf %q "$scratch/went-on")
e2e_finish
SCENARIO
    rm -f "$scratch/went-on"
    bash "$scratch/scenario.sh" >"$scratch/out" 2>"$scratch/err"
    local status=$?
    if [ "$status" -ne 1 ] || [ -e "$scratch/went-on" ]; then
        echo "FAIL: $name: status $status, later steps ran: $([ -e "$scratch/went-on" ] && echo yes || echo no)" >&2
        failed=1
    fi
    if ! grep -q "^FAIL: .*Screen:$" "$scratch/err" || ! grep -q "PANE-TEXT" "$scratch/err"; then
        echo "FAIL: $name: no failure with the screen on stderr:" >&2
        cat "$scratch/err" >&2
        failed=1
    fi
    grep -qx "scenario failed" "$scratch/out" || { echo "FAIL: $name: not said failed" >&2; failed=1; }
}

stops "text that never comes" e2e_wait_for NEVER-SHOWN 1
stops "text that never goes" e2e_wait_gone PANE-TEXT 1
stops "a first row that is not" e2e_expect_first_row NEVER-SHOWN

if [ "$failed" -ne 0 ]; then echo "scenario failed"; exit 1; fi
echo "scenario passed"
