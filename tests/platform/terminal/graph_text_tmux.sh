#!/bin/sh
# The graph screen in character cells (braille, quadrant) in a detached tmux at 80x25 and 120x40:
# the screen font's text must be real characters, so a tic label and a fit coefficient can be
# read off the pane.
# usage: graph_text_tmux.sh PATH_TO_VELGRA SOURCE_DIR (examples/polyfit.grf is read from there)
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u

velgra=${1:?usage: graph_text_tmux.sh PATH_TO_VELGRA SOURCE_DIR}
source=${2:?usage: graph_text_tmux.sh PATH_TO_VELGRA SOURCE_DIR}

server=""
. "$(dirname "$0")/tmux_lib.sh"
cleanup() { [ -n "$server" ] && tm kill-server >/dev/null 2>&1; }
trap cleanup EXIT INT TERM

run=0
for setting in "braille 80 25" "quadrant 80 25" "braille 120 40" "quadrant 120 40"; do
  set -- $setting
  run=$((run + 1))
  cleanup
  server="velgra-graphtext-$$-$run"
  what="$1 at $2x$3"
  new_session -d -x "$2" -y "$3" -c "$source" sh -c \
    '"$1" --graph "$2" examples/polyfit.grf; sleep 60' sh "$velgra" "$1" ||
    { echo "FAIL: cannot start tmux"; exit 1; }
  tm set -s escape-time 10 >/dev/null
  if ! wait_for 'Press any key\.\.\.'; then
    fail "$what: no \"Press any key...\" on the graph screen"
    screen
    continue
  fi
  # Tic labels of both axes and the x axis label.
  wait_for '^ *20\.0' || fail "$what: no y tic label 20.0"
  wait_for ' 0\.0 .* 4\.00 *$' || fail "$what: no x tic labels 0.0 and 4.00"
  wait_for 'Time t \(s\)' || fail "$what: no x axis label"
  # To the options menu (a key typed while the terminal is still asked what it is may go), then
  # data set 2 changed without changes: its fit window.
  i=0
  while ! screen | grep -q 'OPTIONS MENU' && [ $i -lt 10 ]; do
    tm send-keys Enter
    sleep 0.5
    i=$((i + 1))
  done
  tm send-keys C-F1
  wait_for 'Enter number of Set' || fail "$what: no data set list"
  tm send-keys 2 Enter
  wait_for 'Press F2  to modify' || fail "$what: no data set choice"
  tm send-keys F2
  wait_for 'CHANGE DATA SET' || fail "$what: no change form"
  tm send-keys F1
  wait_for 'Fit Coefficients: a\(i\) i=1\.\.\. +3' || fail "$what: no fit window heading"
  wait_for '0\.155E\+01 +0\.180E\+02 +-\.492E\+01' || fail "$what: fit coefficients unreadable"
  wait_for 'Chi-squared = +0\.56E\+00' || fail "$what: chi-squared unreadable"
  if [ "$failures" -ne 0 ]; then
    echo "--- $what ---"
    screen
    exit 1
  fi
done
echo "PASS: graph screen text in braille and quadrant cells"
exit 0
