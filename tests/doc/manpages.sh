#!/usr/bin/env bash
# The manual pages: groff reads them without a warning, and every option and command that
# the programs' --help texts print is described in them.
# Usage: manpages.sh MAGVIEW QWI DOC_DIR
set -u
MAGVIEW=$1
QWI=$2
DOC=$3
failed=0

fail() { echo "FAIL: $*" >&2; failed=1; }

for page in "$DOC/magview.1" "$DOC/qwi.1"; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page:"$'\n'"$warnings"
done

# The options a help text names: words that start with one or two hyphens and a letter.
options_of() { grep -oE -- '(^|[][[:space:]|,(])--?[A-Za-z][-A-Za-z]*' | sed -E 's/^[^-]+//' | sort -u; }

# The page's source with roff's \- read as a hyphen.
page_text() { sed 's/\\-/-/g' "$DOC/$1"; }

# expect_options PAGE WHAT: each option read from stdin appears in PAGE as a word of its own.
expect_options() {
    local page=$1 what=$2 option
    while read -r option; do
        page_text "$page" | grep -qE -- "(^|[^-A-Za-z])${option}([^-A-Za-z]|\$)" ||
            fail "$page does not describe $option, which '$what --help' prints"
    done
}

help=$("$MAGVIEW" --help) || fail "magview --help failed"
[ -n "$(options_of <<<"$help")" ] || fail "no options found in magview --help"
options_of <<<"$help" | expect_options magview.1 magview

# The short options answer as the long ones do, and both pages name them.
for program in "$MAGVIEW" "$QWI"; do
    name=$(basename "$program")
    for pair in "-h --help" "-V --version"; do
        read -r short long <<<"$pair"
        [ "$("$program" "$short")" = "$("$program" "$long")" ] ||
            fail "'$name $short' does not print what '$name $long' prints"
        for option in "$short" "$long"; do
            page_text "$name.1" | grep -qE -- "(^|[^-A-Za-z])${option}([^-A-Za-z]|\$)" ||
                fail "$name.1 does not describe $option"
        done
    done
done
help=$("$QWI" --help) || fail "qwi --help failed"
options_of <<<"$help" | expect_options qwi.1 qwi

# qwi's commands, as its --help lists them ("  name ..." under "commands:").
commands=$("$QWI" --help | awk '/^commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
[ -n "$commands" ] || fail "no commands found in qwi --help"
for command in $commands; do
    page_text qwi.1 | grep -qE "^\\.SS \"?${command}( |\"|\$)" ||
        fail "qwi.1 has no section for 'qwi $command'"
    help=$("$QWI" "$command" --help) || fail "qwi $command --help failed"
    options_of <<<"$help" | expect_options qwi.1 "qwi $command"
done

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "manual pages: clean, every option described"
