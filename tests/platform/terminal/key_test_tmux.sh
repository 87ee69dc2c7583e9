#!/bin/sh
# Runs `velgra --key-test` in a detached tmux and checks what VELGRA makes of real key presses,
# the too-small message on a resize, leaving with Esc Esc Esc and the terminal modes afterwards;
# then the program itself, quit with F10, and its goodbye line left on the user's screen.
# usage: key_test_tmux.sh PATH_TO_VELGRA
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u

velgra=${1:?usage: key_test_tmux.sh PATH_TO_VELGRA}
if [ ! -x "$velgra" ]; then
  echo "FAIL: $velgra is not an executable"
  exit 1
fi

work=$(mktemp -d)
server="velgra-test-$$"
. "$(dirname "$0")/tmux_lib.sh"
cleanup() {
  tm kill-server >/dev/null 2>&1
  tmux -L "$server-program" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

new_session -d -x 100 -y 30 sh -c \
  '"$1" --key-test; echo "key test ended: $?"; stty -a > "$2/stty"; sleep 60' sh "$velgra" "$work" ||
  { echo "FAIL: cannot start tmux"; exit 1; }
tm set -s escape-time 10 >/dev/null

if ! wait_for '^ *VELGRA key test'; then
  fail "the key test screen did not appear"
  screen
  exit 1
fi

# tmux's own sequences for the keys (xterm style), then raw sequences of other terminals.
for key in F1 C-F1 M-F2 M-m S-Up IC DC; do
  tm send-keys "$key"
  sleep 0.1
done
tm send-keys -H 1b 5b 31 31 5e      # rxvt Ctrl-F1
sleep 0.1
tm send-keys -H 1b 5b 5b 41         # Linux console F1
sleep 0.1
tm send-keys -H c3 ad               # xterm 8-bit meta Alt-m
sleep 0.1
tm send-keys -H 1b 5b 32 34 7e 31   # F12 then 1: Alt-F1
sleep 0.1
tm send-keys -H 1b 5b 39 39 7e      # nothing VELGRA knows
sleep 0.3

check "F1" '^ *  F1 +scan  59 +ESC O P$'
check "Ctrl-F1" '^ *  C-F1 +scan  94 +ESC \[ 1 ; 5 P$'
check "Alt-F2" '^ *  M-F2 +scan 105 +ESC \[ 1 ; 3 Q$'
check "Alt-m" '^ *  M-m +scan  50 +ESC m$'
check "Shift-Up" '^ *  8 +char  56 +ESC \[ 1 ; 2 A$'
check "Ins" '^ *  Ins +scan  82 +ESC \[ 2 ~$'
check "Del" '^ *  Del +scan  83 +ESC \[ 3 ~$'
check "rxvt Ctrl-F1" '^ *  C-F1 +scan  94 +ESC \[ 1 1 \^$'
check "Linux console F1" '^ *  F1 +scan  59 +ESC \[ \[ A$'
check "8-bit meta Alt-m" '^ *  M-m +scan  50 +<C3> <AD>$'
check "F12 prefix" '^ *  F12 +prefix +ESC \[ 2 4 ~'
check "F12 then 1" '^ *  M-F1 +scan 104 +1$'
check "unknown sequence" '^ *  unknown +ESC \[ 9 9 ~'

# DOS colours on the 256-colour palette: the title bar is white (231) on blue (19).
if screen | grep -q 'colours: 256'; then
  if ! tm capture-pane -p -e | grep -m1 'VELGRA key test' | grep -q '48;5;19'; then
    fail "the title bar is not DOS blue (xterm colour 19)"
  fi
fi

# Too small: a message, then the screen comes back when the terminal grows again.
tm resize-window -x 70 -y 20
check "too-small message" 'needs a terminal of at least 80'
tm resize-window -x 100 -y 30
check "screen back after resize" '^ *VELGRA key test'

for i in 1 2 3; do
  tm send-keys Escape
  sleep 0.3
done
check "leaving with Esc Esc Esc" '^key test ended: 0$'

if [ ! -s "$work/stty" ]; then
  fail "no terminal modes recorded after the key test"
elif grep -Eq -- '-icanon|-echo |-isig|-opost' "$work/stty"; then
  fail "the terminal was not restored: $(grep -Eo -- '-(icanon|echo|isig|opost)' "$work/stty" | tr '\n' ' ')"
fi

# The program: past the title, F10 at the options menu. Its own screen is gone afterwards, so
# the goodbye must come right before the shell's line. A server of its own: a server just told to
# stop may still hold the old socket.
tm kill-server >/dev/null 2>&1
server="$server-program"
new_session -d -x 100 -y 30 sh -c '"$1"; echo "velgra ended: $?"; sleep 60' sh "$velgra" ||
  { echo "FAIL: cannot start tmux for the program"; exit 1; }
tm set -s escape-time 10 >/dev/null
if ! wait_for 'A Program for Scientific Plots'; then
  fail "the title screen did not appear"
else
  press_until "the options menu" Enter 'OPTIONS MENU'
  tm send-keys F10
  check "quitting with F10" '^velgra ended: 0$'
  if ! screen | grep -B1 '^velgra ended' | head -1 | grep -q '^Goodbye from VELGRA$'; then
    fail "no goodbye line on the user's screen after the program ended"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "--- screen ---"
  screen
  exit 1
fi
echo "PASS: key test and goodbye in tmux"
exit 0
