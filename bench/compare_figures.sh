#!/usr/bin/env bash
# Figures from the command line as whole processes, timed by hyperfine side by side with gnuplot.
#
#   bench/compare_figures.sh [BUILD_DIR]      (default: build)
#
# The data are compare_peers.sh's: x evenly on [0,10], y = 0.04 (x-5)^3 + 2 sin 2x + uniform noise in
# [-0.5,0.5] from a fixed seed, 16000 points. A key session (Alt-m for a 15999-point store, F5 the
# graph, F1 the data set, F6 save) makes big.grf; its data set holds 15997 points (the store's limit),
# gnuplot reads all 16000.
#   a. velgra big.grf --output x.pdf / x.eps vs gnuplot drawing the same points (with lines, the same
#      ranges) to pdfcairo and to postscript eps, in one hyperfine run; medians and ratios.
#   b. 100 graph files (the four examples, 25 copies each) to EPS in one call,
#      velgra *.grf --output out/ --format eps: files per second; and the same to HP-GL (velgra
#      alone, no printgl run) for the share printgl takes.
# Set KEEP=1 to keep the work directory.
set -euo pipefail

BUILD=${1:-build}
SRC=$(cd "$(dirname "$0")/.." && pwd)
[[ -x $BUILD/velgra && -x $BUILD/printgl ]] || {
  echo "compare_figures: no velgra and printgl in '$BUILD' (build first: cmake --preset default &&" \
    "cmake --build --preset default -j8)" >&2
  exit 1
}
BUILD=$(cd "$BUILD" && pwd)
VELGRA=$BUILD/velgra

NAME=compare_figures
. "$SRC/bench/compare_lib.sh"
# --- the peers (benchmark-only packages, not needed by the tests) ---------------------------------
need hyperfine:hyperfine gnuplot:gnuplot-nox
gnuplot -e "set terminal pdfcairo" 2>/dev/null ||
  { echo "compare_figures: this gnuplot has no pdfcairo terminal" >&2; exit 1; }

work_dir velgra-figures

# --- data (the generator of compare_peers.sh) -----------------------------------------------------
write_generator
awk -v n=16000 -f gen.awk >d16000.dat

# The graph file, saved by a key session: x 0..10 step 2, y -10..10 step 5; the data set with
# F1, its file, F1; cutting the file to the store shows an error first (one more Enter).
cat >make_grf.keys <<'EOF'
Enter
M-m "y" "15999" Enter "0" Enter
F5 Down Down Down Down Down Down Down
"0" Down "10" Down "2" Down "-10" Down "10" Down "5" F1 Enter
F1 Down Down Down Esc "d16000.dat" Down F1 Enter Enter
F6 Esc "big.grf" Enter
F10
EOF
"$VELGRA" --keys make_grf.keys --snap . >/dev/null 2>make_grf.err ||
  fail "the session that saves big.grf failed: $(cat make_grf.err)"
[[ -s big.grf ]] || fail "the session did not write big.grf"

for t in "pdfcairo:pdf" "postscript eps:eps"; do
  printf "set terminal %s\nset output 'g.%s'\nset xrange [0:10]\nset yrange [-10:10]\n%s\n" \
    "${t%%:*}" "${t#*:}" "plot 'd16000.dat' with lines notitle" >g_${t#*:}.gp
done

mkdir many out_eps out_pgl
for i in $(seq 0 99); do
  names=(decay polyfit power spline)
  cp "$SRC/examples/${names[i % 4]}.grf" many/${names[i % 4]}$i.grf
done

# --- checks: every command runs and writes its figure -------------------------------------------
declare -A CMD OUT
CMD[velgra_pdf]="$VELGRA big.grf --output v.pdf" OUT[velgra_pdf]=v.pdf
CMD[velgra_eps]="$VELGRA big.grf --output v.eps" OUT[velgra_eps]=v.eps
CMD[gnuplot_pdf]="gnuplot g_pdf.gp" OUT[gnuplot_pdf]=g.pdf
CMD[gnuplot_eps]="gnuplot g_eps.gp" OUT[gnuplot_eps]=g.eps
CMD[velgra_100_eps]="$VELGRA many/*.grf --output out_eps/ --format eps" OUT[velgra_100_eps]=out_eps/spline99.eps
CMD[velgra_100_pgl]="$VELGRA many/*.grf --output out_pgl/ --format pgl" OUT[velgra_100_pgl]=out_pgl/spline99.pgl
for name in "${!CMD[@]}"; do
  bash -c "${CMD[$name]}" >"$name.out" 2>"$name.err" || fail "$name failed: ${CMD[$name]}: $(tail -3 "$name.err")"
  [[ -s ${OUT[$name]} ]] || fail "$name wrote no ${OUT[$name]}"
done
(($(ls out_eps | wc -l) == 100)) || fail "not 100 EPS figures"
# The same points: VELGRA's EPS holds the data set as one path of lines.
lines=$(grep -c ' l$' v.eps || true)
((lines > 15990)) || fail "v.eps holds $lines line segments, not the data set's"

# --- timing ---------------------------------------------------------------------------------------
declare -A MED
bench() { # GROUP NAMES...
  local group=$1 args=() name
  shift
  for name; do args+=(-n "$name" "${CMD[$name]}"); done
  echo
  hyperfine --style basic --warmup 2 --min-runs 10 --export-csv "$group.csv" "${args[@]}" ||
    fail "hyperfine failed on group $group"
  while IFS=, read -r name _ _ median _; do
    [[ $name == command ]] && continue
    MED[$name]=$median
  done <"$group.csv"
}
bench single velgra_pdf gnuplot_pdf velgra_eps gnuplot_eps
bench hundred velgra_100_eps velgra_100_pgl

# --- the table ------------------------------------------------------------------------------------
ms() { awk -v s="${MED[$1]}" 'BEGIN { printf "%.1f", s * 1000 }'; }
ratio() { awk -v a="${MED[$1]}" -v b="${MED[$2]}" 'BEGIN { printf "%.2f", a / b }'; }
rate() { awk -v s="${MED[$1]}" 'BEGIN { printf "%.0f", 100 / s }'; }

echo
echo "Medians in ms; ratio = VELGRA's time / gnuplot's (below 1: VELGRA is faster)."
echo "$($VELGRA --version 2>/dev/null | head -1), $(gnuplot --version), $(hyperfine --version)"
echo
printf '| %-34s | %-32s | %8s | %-24s | %8s | %5s |\n' work VELGRA ms gnuplot ms ratio
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..36})" "$(printf -- '-%.0s' {1..34})" \
  "$(printf -- '-%.0s' {1..10})" "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..10})" \
  "$(printf -- '-%.0s' {1..7})"
printf '| %-34s | %-32s | %8s | %-24s | %8s | %5s |\n' "saved graph, 16000 points -> PDF" \
  "velgra big.grf --output x.pdf" "$(ms velgra_pdf)" "pdfcairo" "$(ms gnuplot_pdf)" \
  "$(ratio velgra_pdf gnuplot_pdf)"
printf '| %-34s | %-32s | %8s | %-24s | %8s | %5s |\n' "saved graph, 16000 points -> EPS" \
  "velgra big.grf --output x.eps" "$(ms velgra_eps)" "postscript eps" "$(ms gnuplot_eps)" \
  "$(ratio velgra_eps gnuplot_eps)"
echo
echo "100 graph files in one call (velgra *.grf --output DIR/ --format F):"
printf '| %-6s | %8s | %16s |\n' format ms "files per second"
printf '|--------|----------|------------------|\n'
printf '| %-6s | %8s | %16s |\n' EPS "$(ms velgra_100_eps)" "$(rate velgra_100_eps)"
printf '| %-6s | %8s | %16s |\n' HP-GL "$(ms velgra_100_pgl)" "$(rate velgra_100_pgl)"
