#!/usr/bin/env bash
# The reader's shell in a real terminal: menu bar, status line, menus by key, clean exits.
# Usage: shell_scenarios.sh MAGVIEW DEMO_DIR
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"

# 1. The demo magazine: menu bar, status line, menus by F10, Alt-R and Alt-Space, Alt-X ends with 0.
e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Read QW" && e2e_wait_for "Alt-X Exit"
e2e_keys F10          # the menu bar takes the keys; R opens its "Read QW" menu
e2e_keys r
e2e_wait_for "Browse Index"
e2e_keys Escape
e2e_wait_gone "Browse Index"
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys Escape
e2e_wait_gone "Browse Index"
e2e_keys M-Space      # Alt-Space opens the system menu
e2e_wait_for "About"
e2e_keys Escape
e2e_wait_gone "About"
e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_wait_for "BEFORE-READER"   # the shell's screen is back
e2e_expect_absent "Alt-X Exit"
e2e_next

# 2. Only DOFIRST.BAK: DOFIRST.QWI is chosen and missing -> run-time error 2, no curses left.
mkdir "$work/bak" && printf 'not an index' > "$work/bak/DOFIRST.BAK"
e2e_start "$work/bak" "$MAGVIEW"
e2e_wait_for "Runtime error 2"
e2e_wait_for "EXIT=2"
e2e_keys "echo typed-after" Enter   # the terminal echoes again: not left in curses mode
e2e_wait_for "typed-after"
e2e_next

# 3. A terminal that cannot position the cursor is refused before anything is drawn.
e2e_start "$work/demo" env TERM=dumb "$MAGVIEW"
e2e_wait_for "magview: the terminal type 'dumb' cannot position the cursor"
e2e_wait_for "EXIT=1"
e2e_expect_absent "Alt-X Exit"
e2e_finish
