#!/usr/bin/env bash
# An install into a temporary prefix: the installed velgra renders a figure from another
# directory with names relative to it, finds its files in share/velgra and printgl in bin/, and
# takes the user's VELGRAWD.PEN from $XDG_CONFIG_HOME/velgra/ over the installed one.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
p=$work/prefix
for f in bin/velgra bin/printgl share/velgra/VELGRAWD.PEN share/velgra/VELGRAPR.BAT \
         share/velgra/VELGRASC.BAT share/velgra/sgreek.xy share/doc/velgra/examples/decay.grf \
         share/man/man1/velgra.1 share/man/man1/printgl.1; do
  [ -e "$p/$f" ] || fail "$f is not installed"
done
[ -x "$p/share/velgra/VELGRAPR.BAT" ] || fail "VELGRAPR.BAT is not executable"
[ -x "$p/share/velgra/printgl" ] || fail "share/velgra/printgl does not lead to bin/printgl"
[ ! -e "$p/bin/VELGRAWD.PEN" ] || fail "the program's files are in bin/"

mkdir -p "$work/user/figs" "$work/home"
cp "$p/share/doc/velgra/examples/decay.grf" "$p/share/doc/velgra/examples/decay.dat" "$work/user/figs/"
cd "$work/user"
export HOME=$work/home
unset XDG_CONFIG_HOME
"$p/bin/velgra" figs/decay.grf --output out.eps || fail "the installed velgra made no figure"
head -c 4 out.eps | grep -q '%!PS' || fail "out.eps is no PostScript"
"$p/bin/printgl" --help >/dev/null || fail "printgl --help"

# The user's pen widths (much wider pens) change the EPS; the installed file is left alone.
mkdir -p "$work/config/velgra"
printf '/WHHHHHHHH\r\n' >"$work/config/velgra/VELGRAWD.PEN"
XDG_CONFIG_HOME=$work/config "$p/bin/velgra" figs/decay.grf --output wide.eps || fail "no figure with the user's pens"
! cmp -s out.eps wide.eps || fail "the user's VELGRAWD.PEN in \$XDG_CONFIG_HOME/velgra was not used"
# ~/.config/velgra when XDG_CONFIG_HOME is not set.
mkdir -p "$HOME/.config"
cp -r "$work/config/velgra" "$HOME/.config/"
"$p/bin/velgra" figs/decay.grf --output home.eps || fail "no figure with ~/.config's pens"
cmp -s wide.eps home.eps || fail "~/.config/velgra/VELGRAWD.PEN was not used"
echo "install: ok"
