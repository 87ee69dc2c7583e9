#!/usr/bin/env bash
# Makes the Debian package velgra_VERSION_ARCH.deb with cpack from a build tree (default:
# build/, as ./test.sh leaves it; built here when needed) and prints its path.
# --check then unpacks it into a temporary root and runs the unpacked programs from there.
# Usage: scripts/package.sh [--check] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
check=
if [ "${1:-}" = --check ]; then check=1; shift; fi
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  scripts/deps.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELGRA_TESTS=OFF -DVELGRA_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target velgra printgl -j"$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { tail -n 20 "$build/cpack.log" >&2; exit 1; }
deb=$(grep -oE '[^ ]*/velgra_[^ /]*\.deb' "$build/cpack.log" | tail -n 1)
[ -f "$deb" ] || { echo "package.sh: cpack made no velgra_*.deb" >&2; exit 1; }
echo "$deb"
[ -n "$check" ] || exit 0

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
dpkg-deb -f "$deb" Depends | grep -q libcairo || { echo "package.sh: no cairo in Depends" >&2; exit 1; }
# FreeType is loaded when a screen font is read, so the package tools do not find it.
dpkg-deb -f "$deb" Depends | grep -q libfreetype6 || { echo "package.sh: no libfreetype6 in Depends" >&2; exit 1; }
# The window's SDL2 is loaded at run time: recommended where the window is built in, never a Depends.
if dpkg-deb -f "$deb" Depends | grep -qi sdl; then echo "package.sh: SDL2 in Depends" >&2; exit 1; fi
without_display=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/velgra" --window 2>&1 || true)
if [[ $without_display != *"not built in"* ]]; then
  dpkg-deb -f "$deb" Recommends | grep -q libsdl2-2.0-0 ||
    { echo "package.sh: no libsdl2-2.0-0 in Recommends" >&2; exit 1; }
fi
mkdir "$root/work"
cp "$root/usr/share/doc/velgra/examples/decay.grf" "$root/usr/share/doc/velgra/examples/decay.dat" "$root/work/"
(cd "$root/work" && HOME=$root XDG_CONFIG_HOME= "$root/usr/bin/velgra" decay.grf --output x.eps)
head -c 4 "$root/work/x.eps" | grep -q '%!PS' || { echo "package.sh: the unpacked velgra wrote no EPS" >&2; exit 1; }
"$root/usr/bin/printgl" --help >/dev/null
echo "package.sh: $(basename "$deb") unpacks and runs: ok"
