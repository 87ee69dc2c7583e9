#!/usr/bin/env bash
# Sets up, builds and starts VELGRA on this terminal. Arguments go to velgra, and relative file
# names are taken from where you are. Only the program is built here (in build-run/, no tests),
# with one progress line in place of the build's output, which goes to build-run/build.log.
set -euo pipefail
dir=$(cd "$(dirname "$0")" && pwd)
(cd "$dir" && scripts/deps.sh) >&2
log=$dir/build-run/build.log
mkdir -p "$dir/build-run"
(
  cd "$dir"
  [ -f build-run/CMakeCache.txt ] || cmake --preset run
  cmake --build --preset run -j"$(nproc)"
) >"$log" 2>&1 &
build=$!
shown=
line() {
  local pct
  pct=$(grep -oE '^\[ *[0-9]+%\] (Building|Linking)' "$log" | tail -n 1 | grep -oE '[0-9]+%' || true)
  printf 'velgra: building%s (log: build-run/build.log)' "${pct:+ $pct}"
}
# Nothing is shown while there is nothing to compile.
while kill -0 "$build" 2>/dev/null; do
  if grep -qE '^-- Configuring|^\[ *[0-9]+%\] (Building|Linking)' "$log"; then
    if [ -t 2 ]; then
      printf '\r%s' "$(line)" >&2
    elif [ -z "$shown" ]; then
      printf '%s\n' "$(line)" >&2
    fi
    shown=1
  fi
  sleep 0.3
done
if ! wait "$build"; then
  [ -t 2 ] && [ -n "$shown" ] && printf '\n' >&2
  echo "velgra: the build failed; the end of build-run/build.log:" >&2
  tail -n 25 "$log" >&2
  exit 1
fi
[ -t 2 ] && [ -n "$shown" ] && printf '\r\033[K' >&2
exec "$dir/build-run/velgra" "$@"
