#!/usr/bin/env bash
# The reader's command line in a real terminal: `magview DIR` from elsewhere reads DIR's
# magazine; a directory that cannot be entered is reported and the screen is left as it was.
# Usage: commandline.sh MAGVIEW DEMO_DIR
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"

# 1. Started in the parent directory with the magazine's directory named: its catalogue.
e2e_start "$work" "$MAGVIEW" demo
e2e_wait_for "Alt-X Exit"
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys b
e2e_wait_for "═ Browse Index ═"
e2e_wait_for "Editorial"
e2e_keys Escape
e2e_wait_for "Alt-X Exit"
e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_next

# 2. A directory that does not exist: one line, status 2, the shell's screen untouched.
e2e_start "$work" "$MAGVIEW" "no such dir"
e2e_wait_for "magview: cannot open no such dir: No such file or directory"
e2e_wait_for "EXIT=2"
e2e_wait_for "BEFORE-READER"
e2e_finish
