#!/usr/bin/env bash
# The bash completions of both programs: commands, each command's options, and directories
# or files where the command line takes them.
# Usage: completion.sh COMPLETIONS_DIR
set -u
export LC_ALL=C
DIR=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

cd "$work" || exit 1
mkdir mag 'my issues'
touch A.QWI article.txt
source "$DIR/qwi"
source "$DIR/magview"

# complete FUNCTION WORD...: the sorted replies for the last word, one line.
complete_words() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    "$function"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

# Each case: the function, the words (the last one is being completed), '=>', the replies.
while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    read -ra words <<<"${line%%=>*}"
    expected=${line#*=> }
    [[ $line == *'=> ' || $line == *'=>' ]] && expected=
    function=${words[0]}
    args=("${words[@]:1}")
    [[ ${line%%=>*} == *\'\'' ' ]] && args[${#args[@]} - 1]=''
    got=$(complete_words "$function" "${args[@]}")
    [ "$got" = "$expected" ] || fail "${args[*]}: expected '$expected', got '$got'"
done <<'CASES'
_qwi qwi '' => --help --version -V -h cat catalogue export help list pack search stats unpack verify
_qwi qwi ca => cat catalogue
_qwi qwi --v => --version
_qwi qwi list - => -- --help --json -h
_qwi qwi verify A => A.QWI
_qwi qwi list '' => A.QWI mag my issues
_qwi qwi verify A.QWI '' => A.QWI mag my issues
_qwi qwi cat '' => A.QWI mag my issues
_qwi qwi cat --r => --raw
_qwi qwi cat A.QWI '' =>
_qwi qwi pack - => -- --help --no-checksum --output --plain --unpacked -h -o
_qwi qwi pack -o '' => A.QWI article.txt mag my issues
_qwi qwi pack -o out.QWI a => article.txt
_qwi qwi unpack A.QWI -d '' => mag my issues
_qwi qwi unpack --d => --directory
_qwi qwi catalogue '' => mag my issues
_qwi qwi catalogue m => mag my issues
_qwi qwi catalogue mag '' => mag my issues
_qwi qwi catalogue --a => --all-records
_qwi qwi stats '' => mag my issues
_qwi qwi stats mag '' => authors departments issues mag misc my issues
_qwi qwi stats mag i => issues
_qwi qwi stats -- mag m => mag misc my issues
_qwi qwi stats --json mag mag a => authors
_qwi qwi search --in '' => author body keywords title
_qwi qwi search --in title,b => title,body
_qwi qwi search --in body '' => mag my issues
_qwi qwi search mag '' =>
_qwi qwi search -e foo mag '' => mag my issues
_qwi qwi search -efoo mag m => mag my issues
_qwi qwi search -C 2 mag '' =>
_qwi qwi search --color '' => always auto never
_qwi qwi search --color never -e x m => mag my issues
_qwi qwi search --i => --in
_qwi qwi search --all => --all-lines --all-records
_qwi qwi help '' => cat catalogue export list pack search stats unpack verify
_qwi qwi help search '' =>
_qwi qwi export --f => --force --format
_qwi qwi export --format '' => html text
_qwi qwi export -o '' => mag my issues
_qwi qwi export -o mag mag '' => mag my issues
_qwi qwi frob '' =>
_magview magview '' => mag my issues
_magview magview - => -- --help --terminal-colors --version -V -h
_magview magview --t => --terminal-colors
_magview magview --terminal-colors '' => mag my issues
_magview magview --terminal-colors mag '' => mag my issues
_magview magview -- '' => mag my issues
_magview magview -- - =>
_magview magview mag '' => mag my issues
_magview magview mag -- '' => mag my issues
_magview magview mag --help '' =>
_magview magview --help '' =>
CASES

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "bash completion: every case completes as expected"
