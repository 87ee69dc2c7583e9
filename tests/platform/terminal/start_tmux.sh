#!/bin/sh
# VELGRA's start and end in detached tmux sessions: the text screen in a C locale (ASCII and
# line-drawing characters, the columns of a UTF-8 screen), centred in a larger terminal; NO_COLOR;
# TERM=dumb refused; the too-small message and its F10; SIGINT from outside.
# usage: start_tmux.sh PATH_TO_VELGRA
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u

velgra=${1:?usage: start_tmux.sh PATH_TO_VELGRA}
velgra=$(cd "$(dirname "$velgra")" && pwd)/$(basename "$velgra")

work=$(mktemp -d)
server="velgra-start-$$-0"
run=0
SHOW_SCREEN_ON_FAIL=1
. "$(dirname "$0")/tmux_lib.sh"
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# velgra keeps the shell's process number (exec), so the test can signal it. Arguments: the
# environment settings for it.
cat > "$work/run.sh" <<'SCRIPT'
cd "$1" || exit 1
velgra=$2
shift 2
sh -c 'echo $$ > pid; exec env "$@" 2> err' "$velgra" "$@" "$velgra"
echo "velgra ended: $?"
sleep 60
SCRIPT

# Each start gets its own socket: a new server on the socket of one still exiting dies at once.
start() {  # columns rows environment settings...
  tm kill-server >/dev/null 2>&1
  run=$((run + 1))
  server="velgra-start-$$-$run"
  cols=$1
  rows=$2
  shift 2
  rm -f "$work/pid" "$work/err"
  new_session -d -x "$cols" -y "$rows" sh "$work/run.sh" "$work" "$velgra" "$@" ||
    { echo "FAIL: cannot start tmux"; exit 1; }
  tm set -s escape-time 10 >/dev/null
}

to_menu() {  # from the title screen to the options menu
  check "the title screen" 'A Program for Scientific Plots'
  press_until "the options menu" Enter 'OPTIONS MENU'
}

# The column where the line with $1 starts.
column_of() { screen | grep -F -- "$1" | head -n 1 | sed 's/[^ ].*//' | wc -c; }

# UTF-8 at 80x25 gives the columns to keep.
start 80 25 LANG=C.UTF-8 LC_ALL=C.UTF-8
to_menu
check "box characters in UTF-8" '═'
utf8_col=$(column_of "F1  Plot data in a disk file")
utf8_rule=$(screen | grep -F 'OPTIONS MENU')

for locale in C en_US.ISO-8859-1; do
  start 80 25 LANG=$locale LC_ALL=$locale
  to_menu
  col=$(column_of "F1  Plot data in a disk file")
  [ "$col" = "$utf8_col" ] || fail "LANG=$locale: the menu starts in column $col, not $utf8_col"
  rule=$(screen | grep -F 'OPTIONS MENU' | sed 's/q/═/g; s/─/═/g')
  [ "$rule" = "$utf8_rule" ] || fail "LANG=$locale: the title rule is '$rule', not '$utf8_rule'"
  if screen | LC_ALL=C grep -q '[^ -~]' && ! screen | grep -q '[─│┌┐└┘├┤┬┴┼]'; then
    fail "LANG=$locale: bytes outside ASCII that are no line characters"
  fi
done

# A larger terminal: the screen in the middle (10 columns and 2 rows further in than at 80x25).
start 100 30 LANG=C.UTF-8 LC_ALL=C.UTF-8
to_menu
col=$(column_of "F1  Plot data in a disk file")
[ "$col" = "$((utf8_col + 10))" ] || fail "100x30: the menu starts in column $col, not $((utf8_col + 10))"
row=$(screen | grep -n 'OPTIONS MENU' | cut -d: -f1)
[ "$row" = 3 ] || fail "100x30: the menu title is in row $row, not 3"

# NO_COLOR: colour starts off, as with NOCO.
start 80 25 LANG=C.UTF-8 NO_COLOR=1
to_menu
check "colour off under NO_COLOR" 'Toggle color on'
start 80 25 LANG=C.UTF-8 NO_COLOR=
to_menu
check "an empty NO_COLOR keeps colour" 'Toggle color off'

# The too-small message names the way out, and F10 takes it.
start 80 24 LANG=C.UTF-8
check "the too-small message" 'resize to at least 80x25'
check "the way out" 'F10 or Ctrl-C'
tm send-keys F10
check "F10 at the too-small message" '^velgra ended: 130$'

# SIGINT from outside ends it with 128 + 2, the terminal restored.
start 80 25 LANG=C.UTF-8
to_menu
kill -INT "$(cat "$work/pid")"
check "ended by SIGINT" '^velgra ended: 130$'

# A terminal that cannot address the cursor is refused with one line and status 1.
start 80 25 TERM=dumb
check "TERM=dumb refused" '^velgra ended: 1$'
[ "$(wc -l < "$work/err")" = 1 ] || fail "TERM=dumb: stderr is not one line: $(cat "$work/err")"
grep -q 'cannot move the cursor' "$work/err" || fail "TERM=dumb: stderr says: $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "PASS: start-up, locale, size and signals"
exit 0
