#!/usr/bin/env bash
# Browse Index in a real terminal: read the second department's first article, then extract
# it to a file and compare the file with the bytes it must hold.
# Usage: browse_extract.sh MAGVIEW DEMO_DIR QWI NOTICE_LINE
source "$(dirname "$0")/e2elib.sh"
e2e_setup "$1" "$2"
QWI=$(realpath "$3")
NOTICE=$4

cd "$work/demo"

# The second department's first article, as the catalogue lists it.
IFS=$'\t' read -r _ _ dept title author _ _ file _ < <("$QWI" catalogue . | awk -F'\t' '$1 == 2 && $2 == 1')
record=$("$QWI" list "$file" | awk -v t="$title" 'substr($0, 1, 4) ~ /^ *[0-9]+$/ && index($0, t) { print $1; exit }')
if [ -z "$title" ] || [ -z "$record" ]; then
    echo "FAIL: cannot find department 2, article 1 in the demo magazine" >&2
    exit 1
fi
echo "department 2 is '$dept'; its first article is '$title' by $author ($file record $record)"

e2e_start "$work/demo" "$MAGVIEW"
e2e_wait_for "Alt-X Exit"

# 1. Browse Index, down to the second department, Read.
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys b
e2e_wait_for "═ Browse Index ═"
e2e_wait_for "$dept"
e2e_keys Down
e2e_wait_for "Author: $author"
e2e_keys Enter
e2e_wait_for "$title"
e2e_expect_absent "═ Browse Index ═"

# The window's text area starts on row 3 (under the menu bar and the frame), one column in,
# 78 columns wide; it must show the article's first lines as qwi cat gives them.
mapfile -t expected < <("$QWI" cat "$file" "$record" | head -n 8)
e2e_wait_for "${expected[0]:0:40}"
mapfile -t shown < <(e2e_screen)
for i in "${!expected[@]}"; do
    want="${expected[$i]:0:78}"
    got="${shown[$((i + 2))]:1:78}"
    if [ "${got%"${got##*[! ]}"}" != "${want%"${want##*[! ]}"}" ]; then
        echo "FAIL: window line $((i + 1)) is '$got', expected '$want'" >&2
        E2E_FAILED=1
    fi
done

# 2. Browse Index again, the same article, Extract to GUIDE.TXT.
e2e_keys M-r
e2e_wait_for "Browse Index"
e2e_keys b
e2e_wait_for "═ Browse Index ═"
e2e_keys Down
e2e_wait_for "Author: $author"
e2e_keys M-e
e2e_wait_for " Extract to File "
e2e_keys GUIDE.TXT Enter
e2e_wait_for "Extraction Completed!"
e2e_wait_for "successfully"
e2e_keys Enter
e2e_wait_gone "Extraction Completed!"

{
    printf '   Title: %s\r\n  Author: %s\r\n\r\n%s\r\n\r\n' "$title" "$author" "$NOTICE"
    "$QWI" cat --raw "$file" "$record"
    printf '\r\n%s\r\n' "$NOTICE"
} > "$work/expected.txt"
if ! cmp "$work/expected.txt" "$work/demo/GUIDE.TXT"; then
    echo "FAIL: GUIDE.TXT differs from the expected bytes" >&2
    E2E_FAILED=1
fi
leftovers=$(ls "$work/demo" | grep -v -e '\.QWI$' -e '^GUIDE\.TXT$' || true)
if [ -n "$leftovers" ]; then
    echo "FAIL: extraction left other files: $leftovers" >&2
    E2E_FAILED=1
fi

e2e_keys M-x
e2e_wait_for "EXIT=0"
e2e_finish
