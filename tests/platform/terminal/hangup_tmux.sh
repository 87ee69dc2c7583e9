#!/bin/sh
# Ends VELGRA in a detached tmux with SIGHUP while the graph is unsaved: the graph must be kept
# beside its file as a graph file, stderr must say where, and the exit status is 128 + 1. Then
# SIGTERM with a saved graph: no copy, status 128 + 15. SIGINT from outside with an unsaved graph
# keeps it too, status 128 + 2.
# usage: hangup_tmux.sh PATH_TO_VELGRA EXAMPLE.GRF
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u

velgra=${1:?usage: hangup_tmux.sh PATH_TO_VELGRA EXAMPLE.GRF}
example=${2:?usage: hangup_tmux.sh PATH_TO_VELGRA EXAMPLE.GRF}

work=$(mktemp -d)
server="velgra-hangup-$$"
. "$(dirname "$0")/tmux_lib.sh"
cleanup() {
  tmux -L "velgra-hangup-$$-1" kill-server >/dev/null 2>&1
  tmux -L "velgra-hangup-$$-2" kill-server >/dev/null 2>&1
  tmux -L "velgra-hangup-$$-3" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

cp "$example" "$work/G.GRF"
# velgra keeps the shell's process number (exec), so the test can signal it.
cat > "$work/run.sh" <<'SCRIPT'
cd "$1" || exit 1
sh -c 'echo $$ > pid; exec "$0" G.GRF 2> err' "$2"
echo "velgra ended: $?"
sleep 60
SCRIPT

start() {  # the number of the run
  server="velgra-hangup-$$-$1"
  rm -f "$work/pid" "$work/err"
  new_session -d -x 100 -y 30 sh "$work/run.sh" "$work" "$velgra" ||
    { echo "FAIL: cannot start tmux"; exit 1; }
  tm set -s escape-time 10 >/dev/null
  if ! wait_for 'A Program for Scientific Plots'; then
    fail "the title screen did not appear"
    screen
    exit 1
  fi
  # The title passes by itself; the file named on the command line is drawn, a key leaves it.
  check "the graph of the command line's file" '⣿'
  press_until "the options menu" Enter 'OPTIONS MENU'
}

# Unsaved: the settings accepted again with F1 (the graph is drawn; a key returns to the menu).
make_unsaved() {
  tm send-keys F5
  check "the settings form" 'F1'
  sleep 0.3
  tm send-keys F1
  sleep 0.5
  tm send-keys Enter
  check "back at the options menu" 'OPTIONS MENU'
}
start 1
make_unsaved
kill -HUP "$(cat "$work/pid")"
check "ended by SIGHUP" '^velgra ended: 129$'
if [ ! -f "$work/G.save.GRF" ]; then
  fail "no G.save.GRF beside G.GRF: $(ls "$work" | tr '\n' ' ')"
elif ! head -n 1 "$work/G.save.GRF" | grep -q 'VELGRA (v. 6) Graph Definition File'; then
  fail "G.save.GRF is no graph file"
elif ! cmp -s "$work/G.GRF" "$example"; then
  fail "G.GRF itself was changed"
fi
grep -q 'the unsaved graph is in G.save.GRF' "$work/err" || fail "stderr does not say where: $(cat "$work/err")"

# Saved (just retrieved): SIGTERM ends it with no copy.
tm kill-server >/dev/null 2>&1
rm -f "$work/G.save.GRF"
start 2
kill -TERM "$(cat "$work/pid")"
check "ended by SIGTERM" '^velgra ended: 143$'
ls "$work" | grep -q 'save' && fail "a saved graph was copied: $(ls "$work" | tr '\n' ' ')"

# SIGINT from outside (Ctrl-C typed is a key) with an unsaved graph.
tm kill-server >/dev/null 2>&1
start 3
make_unsaved
kill -INT "$(cat "$work/pid")"
check "ended by SIGINT" '^velgra ended: 130$'
[ -f "$work/G.save.GRF" ] || fail "SIGINT: no G.save.GRF beside G.GRF: $(ls "$work" | tr '\n' ' ')"

if [ "$failures" -ne 0 ]; then
  echo "--- screen ---"
  screen
  echo "--- stderr ---"
  cat "$work/err"
  exit 1
fi
echo "PASS: hang-up keeps the unsaved graph"
exit 0
