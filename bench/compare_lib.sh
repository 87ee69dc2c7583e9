# What the whole-process comparison scripts share; sourced with NAME set to the script's name.

# need TOOL:PACKAGE...: installs the missing packages (benchmark-only, not test dependencies).
need() {
  local tool missing=()
  for tool; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool#*:}")
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "$NAME: missing ${missing[*]}; run as root or: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]} ..."
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# work_dir PREFIX: a work directory, entered, removed at exit unless KEEP=1.
work_dir() {
  WORK=$(mktemp -d "/tmp/$1-XXXXXX")
  if [[ ${KEEP:-0} == 1 ]]; then
    echo "Work directory: $WORK"
  else
    trap 'rm -rf "$WORK"' EXIT
  fi
  cd "$WORK"
}

fail() {
  echo "$NAME: $*" >&2
  echo "  (work directory kept: $WORK)" >&2
  trap - EXIT
  exit 1
}

# gen.awk in the work directory: x evenly on [0,10], y = 0.04 (x-5)^3 + 2 sin 2x + noise in
# [-0.5,0.5] from a Park-Miller generator (exact in doubles, so mawk and gawk write the same
# files); -v n=N, and -v hpgl=1 -v eol=... for "PA x y PD;" lines.
write_generator() {
  cat >gen.awk <<'EOF'
BEGIN {
  s = 12345
  for (i = 0; i < n; i++) {
    x = 10 * i / (n - 1)
    s = (16807 * s) % 2147483647
    y = 0.04 * (x - 5) ^ 3 + 2 * sin(2 * x) + s / 2147483647 - 0.5
    if (hpgl) printf "PA %.3f %.3f PD;%s\n", 1500 * x, 1500 * y, eol
    else printf "%.6f %.6f\n", x, y
  }
}
EOF
}
