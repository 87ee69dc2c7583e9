# What the tmux test scripts share; sourced after they set $server (the tmux socket name).
# fail() counts a failure (and shows the pane when SHOW_SCREEN_ON_FAIL=1); wait_for waits up to
# 10 s for a line of the pane matching an extended regular expression.

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

tm() { tmux -L "$server" -f /dev/null "$@"; }

# tm new-session with its arguments, tried three times: a tmux server now and then dies as it
# starts ("server exited unexpectedly") when several start on a busy machine.
new_session() {
  tries=0
  while ! tm new-session "$@"; do
    tries=$((tries + 1))
    [ $tries -lt 3 ] || return 1
    tm kill-server >/dev/null 2>&1
    sleep 0.5
  done
}
screen() { tm capture-pane -p; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  if [ "${SHOW_SCREEN_ON_FAIL:-0}" = 1 ]; then
    echo "--- screen ---"
    screen | grep -v '^$'
  fi
}

wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    if screen | grep -Eq -- "$1"; then return 0; fi
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

check() {  # description, pattern
  if ! wait_for "$2"; then fail "$1: no line matching '$2'"; fi
}

# Presses a key until a line matches the pattern: a key typed while the program still asks the
# terminal what it can show may be lost. Up to five presses, two seconds apart.
press_until() {  # description, key, pattern
  n=0
  while [ $n -lt 5 ]; do
    tm send-keys "$2"
    j=0
    while [ $j -lt 20 ]; do
      if screen | grep -Eq -- "$3"; then return 0; fi
      sleep 0.1
      j=$((j + 1))
    done
    n=$((n + 1))
  done
  fail "$1: no line matching '$3'"
}
