# Helpers for driving the real reader in a tmux pane. Sourced by the scenario scripts.
# Each scenario runs on its own tmux server socket, so scenarios can run in parallel.
set -u

E2E_SOCKET="magview-e2e-$$-${RANDOM}"
E2E_SESSION=e2e
E2E_FAILED=0

tmx() { tmux -L "$E2E_SOCKET" "$@"; }

# e2e_setup MAGVIEW DEMO_DIR: sets MAGVIEW and DEMO to absolute paths and `work` to a scratch
# directory (removed at exit) holding a copy of the demo magazine in work/demo.
e2e_setup() {
    MAGVIEW=$(realpath "$1")
    DEMO=$(realpath "$2")
    work=$(mktemp -d)
    cp -r "$DEMO" "$work/demo"
}

# e2e_next: ends this scenario's tmux server; the next e2e_start runs on a server of its own.
e2e_next() {
    tmx kill-server >/dev/null 2>&1 || true
    E2E_SOCKET="magview-e2e-$$-${RANDOM}"
}

# e2e_start DIR COMMAND...: runs COMMAND in DIR in an 80x25 pane, printing a marker before it
# and "EXIT=<status>" after it, so a test can see both the restored screen and the status.
e2e_start() {
    local dir=$1; shift
    local cmd
    printf -v cmd '%q ' "$@"
    tmx new-session -d -x 80 -y 25 -s "$E2E_SESSION" \
        "cd $(printf %q "$dir") && clear && echo BEFORE-READER && $cmd; echo EXIT=\$?; sleep 600"
    tmx set-option -t "$E2E_SESSION" -g escape-time 0 >/dev/null 2>&1 || true
}

e2e_screen() { tmx capture-pane -p -t "$E2E_SESSION"; }

# e2e_poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; false once SECONDS
# have passed (by the clock: a slow COMMAND does not stretch them).
e2e_now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }
e2e_poll() {
    local end=$(($(e2e_now_us) + $1 * 1000000))
    shift
    until "$@"; do
        (($(e2e_now_us) < end)) || return 1
        sleep 0.05
    done
}

# e2e_fail_showing MESSAGE: records a failure, with the screen as it is now; the scenario
# goes on.
e2e_fail_showing() {
    echo "FAIL: $1. Screen:" >&2
    e2e_screen >&2
    E2E_FAILED=1
}

# e2e_stop_showing MESSAGE: as e2e_fail_showing, then ends the scenario at once. A wait that
# timed out leaves every later step waiting in vain for a screen that never comes.
e2e_stop_showing() {
    e2e_fail_showing "$1"
    e2e_finish
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_lacks() { ! e2e_shows "$1"; }

# e2e_wait_for TEXT [SECONDS]: waits until TEXT shows on the screen; the scenario ends
# when it does not.
e2e_wait_for() {
    local limit=${2:-10}
    e2e_poll "$limit" e2e_shows "$1" && return 0
    e2e_stop_showing "'$1' did not appear within ${limit}s"
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen; the scenario
# ends when it stays.
e2e_wait_gone() {
    local limit=${2:-10}
    e2e_poll "$limit" e2e_lacks "$1" && return 0
    e2e_stop_showing "'$1' was still on the screen after ${limit}s"
}

# e2e_pack_issue QWI SOURCE: packs the article source SOURCE into ISSUE1.QWI in the current
# directory and removes SOURCE; the scenario ends when qwi fails.
e2e_pack_issue() {
    "$1" pack -o ISSUE1.QWI "$2" >/dev/null || {
        echo "FAIL: qwi pack" >&2
        exit 1
    }
    rm "$2"
}

# e2e_expect_first_row TEXT: waits until the first text row of a window covering the desktop
# (screen line 3) shows TEXT; the scenario ends when it does not.
e2e_first_row_has() { e2e_screen | sed -n 3p | grep -qF -- "$1"; }
e2e_expect_first_row() {
    e2e_poll 5 e2e_first_row_has "$1" || e2e_stop_showing "the window's first row is not '$1'"
}

# e2e_expect_absent TEXT: fails when TEXT is on the screen now.
e2e_expect_absent() {
    e2e_lacks "$1" || e2e_fail_showing "'$1' should not be on the screen"
}

e2e_keys() { tmx send-keys -t "$E2E_SESSION" "$@"; }

e2e_finish() {
    tmx kill-server >/dev/null 2>&1 || true
    if [ "$E2E_FAILED" -ne 0 ]; then echo "scenario failed"; exit 1; fi
    echo "scenario passed"
    exit 0
}
trap '[ -n "${work:-}" ] && rm -rf "$work"; tmx kill-server >/dev/null 2>&1 || true' EXIT
