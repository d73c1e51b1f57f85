#!/usr/bin/env bash
# The options file in a real terminal: "Color 50 ln" then Save writes the mode and the mouse
# settings; a file of 4 bytes is refused at the next start, and the reader goes on.
# Usage: options.sh MAGVIEW DEMO_DIR
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
cfg="$work/demo/MAGVIEW.CFG"

# 1. Options > Video Mode > "Color 50 ln", then Options > Save options.
e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"
e2e_keys M-o
e2e_wait_for "Retrieve options"
e2e_keys v
e2e_wait_for "Color 50 ln"
e2e_keys Down Down Down Enter
e2e_keys M-o
e2e_wait_for "Retrieve options"
e2e_keys s
e2e_poll 10 test -s "$cfg"
bytes=$(od -An -tx1 "$cfg" 2>/dev/null | tr -s ' \n' ' ')
if [ "$bytes" != " 03 01 08 00 00 " ]; then
    echo "FAIL: MAGVIEW.CFG holds '$bytes', not 03 01 08 00 00" >&2
    E2E_FAILED=1
fi
e2e_expect_absent "Error"
e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_next

# 2. A file of 4 bytes: the box at start-up, then the reader runs on.
printf '\003\001\010\000' > "$cfg"
e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Invalid configuration file."
e2e_keys Enter
e2e_wait_gone "Invalid configuration file."
e2e_keys M-x
e2e_wait_for "EXIT=0"
[ "$(stat -c %s "$cfg")" = 4 ] || { echo "FAIL: the refused file was changed" >&2; E2E_FAILED=1; }
e2e_finish
