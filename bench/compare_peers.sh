#!/usr/bin/env bash
# Whole-process comparison of VELGRA and printgl with their peers on the same data, timed by hyperfine.
#
#   bench/compare_peers.sh [BUILD_DIR]      (default: build)
#
# The data: x evenly on [0,10], y = 0.04 (x-5)^3 + 2 sin 2x + uniform noise in [-0.5,0.5] from a fixed
# seed (the same files on every machine), at 1000 and 16000 points; 100k and 1M points for printgl.
# Comparisons, each timed side by side in one hyperfine run, medians reported:
#   a. data file -> EPS: a VELGRA key-script session (Alt-m for a 15999-point store, F5 graph, F1 the
#      file, F9 E to an EPS, F10) vs gnuplot (postscript eps, with lines), GNU graph (-T ps), gracebat.
#   b. cubic spline -> EPS at 16000 points: the same session with curve S vs gnuplot smooth csplines
#      (at its default 100 samples, and at 16000 samples).
#   c. velgra FILE.GRF retrieving a 16000-point graph, showing it and quitting vs start-up alone (F10).
#   d. printgl -> PCX 300 dpi and -> PNG 300 dpi, trimmed to the drawing as VELGRA's X output is, vs
#      hp2xx -t -d 300 (-m pcx / -m png) on the same HP-GL without its IW line; peak memory from one
#      run under /usr/bin/time.
# A 16000-line file gives VELGRA 15997 points: its store holds at most 15999 values and a set takes
# two more than its points; the peers read all 16000.
# The measured key scripts hold no snap token, so no snapshot PNG is encoded inside a timing.
# A first, checked run of each command (which also gives the peak memory) is stopped after CAP
# seconds (default 120) and shown as "> CAP s"; a command whose checked run took over LONG seconds
# (default 30) is not repeated and shows that run. Set KEEP=1 to keep the work directory (data,
# key scripts, outputs, hyperfine CSV files).
set -euo pipefail

BUILD=${1:-build}
[[ -x $BUILD/velgra && -x $BUILD/printgl ]] || {
  echo "compare_peers: no velgra and printgl in '$BUILD' (build first: cmake --preset default &&" \
    "cmake --build --preset default -j8)" >&2
  exit 1
}
BUILD=$(cd "$BUILD" && pwd)
VELGRA=$BUILD/velgra
PRINTGL=$BUILD/printgl

NAME=compare_peers
. "$(dirname "$0")/compare_lib.sh"
# --- the peers (benchmark-only packages, not needed by the tests) ---------------------------------
need hyperfine:hyperfine gnuplot:gnuplot-nox graph:plotutils gracebat:grace hp2xx:hp2xx /usr/bin/time:time
work_dir velgra-compare

# --- data -----------------------------------------------------------------------------------------
write_generator
for n in 1000 16000; do awk -v n=$n -f gen.awk >d$n.dat; done

# --- key scripts ------------------------------------------------------------------------------------
# Graph: x 0..10 step 2, y -10..10 step 5. A data set line: F1, down to the curve (S for a spline)
# and the file, F1 accepts; the graph screen shows, Enter leaves it. Cutting a 16000-line file to the
# store shows an error first (one more Enter).
graph_keys='Enter
M-m "y" "15999" Enter "0" Enter
F5 Down Down Down Down Down Down Down
"0" Down "10" Down "2" Down "-10" Down "10" Down "5" F1 Enter'
dataset_keys() { # FILE CURVE(""|S) EXTRA_ENTER
  local curve=${2:+Esc \"$2\"}
  echo "F1 Down Down $curve Down Esc \"$1\" Down F1 Enter${3:+ Enter}"
}
eps_keys() { echo "F9 \"E\" Enter Esc \"$1\" Enter \"n\""; } # whole page, not trimmed
for n in 1000 16000; do
  cut=""
  ((n > 15997)) && cut=1
  printf '%s\n%s\n%s\nF10 "y"\n' "$graph_keys" "$(dataset_keys d$n.dat "" $cut)" \
    "$(eps_keys v$n.eps)" >eps$n.keys
done
printf '%s\n%s\n%s\nF10 "y"\n' "$graph_keys" "$(dataset_keys d16000.dat S 1)" \
  "$(eps_keys vs16000.eps)" >spline16000.keys
printf '%s\n%s\nF6 Esc "big.grf" Enter\nF9 "G" Enter Esc "p16000.pgl" Enter\nF10\n' \
  "$graph_keys" "$(dataset_keys d16000.dat "" 1)" >make_grf.keys
echo 'Enter Enter F10' >show.keys # the "memory limits enlarged" notice, the graph, the menu
echo 'F10' >start.keys            # the title passes by itself; the menu; quit

# gnuplot scripts
for n in 1000 16000; do
  printf "set terminal postscript eps\nset output 'g%s.eps'\nset xrange [0:10]\nset yrange [-10:10]\n%s\n" \
    $n "plot 'd$n.dat' with lines notitle" >g$n.gp
done
printf "set terminal postscript eps\nset output 'gs16000.eps'\nset xrange [0:10]\nset yrange [-10:10]\n%s\n" \
  "plot 'd16000.dat' smooth csplines with lines notitle" >gs16000.gp
sed 's/^plot/set samples 16000\nplot/; s/gs16000.eps/gS16000.eps/' gs16000.gp >gS16000.gp

# --- the graph file and the HP-GL ---------------------------------------------------------------------
"$VELGRA" --keys make_grf.keys --snap . >/dev/null 2>make_grf.err ||
  fail "the session that saves big.grf failed: $(cat make_grf.err)"
[[ -s big.grf && -s p16000.pgl ]] || fail "the session did not write big.grf and p16000.pgl"
# 100k and 1M: VELGRA's own plot with its data set replaced (the longest run of "PA x y PD;" lines).
awk -v want=1 '{ sub(/\r$/, ""); line[NR] = $0
    if ($0 ~ /^PA [-0-9.]+ +[-0-9.]+ PD;$/) { if (++run > best) { best = run; last = NR } } else run = 0 }
  END { for (i = 1; i <= last - best; i++) print line[i] > "head.pgl"
        for (i = last + 1; i <= NR; i++) print line[i] > "tail.pgl" }' p16000.pgl
[[ -s head.pgl && -s tail.pgl ]] || fail "could not find the data set in p16000.pgl"
for n in 100000 1000000; do
  { sed 's/$/\r/' head.pgl; awk -v n=$n -v hpgl=1 -v eol=$'\r' -f gen.awk; sed 's/$/\r/' tail.pgl; } >p$n.pgl
done
for n in 16000 100000 1000000; do
  grep -av '^IW' p$n.pgl >h$n.pgl # hp2xx reads IW differently and would draw only part of the plot
  # printgl's bitmap trimmed to the drawing, as VELGRA's PCX output is (hp2xx -t draws the drawing).
  size=$("$PRINTGL" /FS /Dnul /Pp$n.pgl | awk '/^Drawing size/ { print $4 "," $6 }')
  [[ $size == *,* ]] || fail "printgl gave no drawing size for p$n.pgl"
  echo "$size" >p$n.window
done

# --- checks: every command runs and writes its output, before anything is timed ------------------------
declare -A CMD
CMD[velgra_eps_1000]="$VELGRA --keys eps1000.keys"
CMD[velgra_eps_16000]="$VELGRA --keys eps16000.keys"
CMD[velgra_spline_16000]="$VELGRA --keys spline16000.keys"
CMD[velgra_retrieve_show]="$VELGRA big.grf --keys show.keys"
CMD[velgra_startup]="$VELGRA --keys start.keys"
for n in 1000 16000; do
  CMD[gnuplot_eps_$n]="gnuplot g$n.gp"
  CMD[graph_eps_$n]="graph -T ps -x 0 10 -y -10 10 d$n.dat >G$n.ps"
  CMD[grace_eps_$n]="gracebat -nosafe -hdevice EPS -printfile r$n.eps -autoscale none -world 0 -10 10 10 d$n.dat"
done
CMD[gnuplot_csplines_16000]="gnuplot gs16000.gp"
CMD[gnuplot_csplines_16000s]="gnuplot gS16000.gp"
for n in 16000 100000 1000000; do
  w=$(cat p$n.window)
  CMD[printgl_pcx_$n]="$PRINTGL /FZ300,300 /Dp$n.pcx /LF$w /Pp$n.pgl /XS"
  CMD[printgl_png_$n]="$PRINTGL /FPNG300,300 /Dp$n.png /LF$w /Pp$n.pgl /XS"
  CMD[hp2xx_pcx_$n]="hp2xx -q -t -d 300 -m pcx -f h$n.pcx h$n.pgl"
  CMD[hp2xx_png_$n]="hp2xx -q -t -d 300 -m png -f h$n.png h$n.pgl"
done
declare -A OUT=([velgra_eps_1000]=v1000.eps [velgra_eps_16000]=v16000.eps
  [velgra_spline_16000]=vs16000.eps [gnuplot_csplines_16000]=gs16000.eps [gnuplot_csplines_16000s]=gS16000.eps)
for n in 1000 16000; do OUT[gnuplot_eps_$n]=g$n.eps OUT[graph_eps_$n]=G$n.ps OUT[grace_eps_$n]=r$n.eps; done
for n in 16000 100000 1000000; do
  OUT[printgl_pcx_$n]=p$n.pcx OUT[printgl_png_$n]=p$n.png OUT[hp2xx_pcx_$n]=h$n.pcx OUT[hp2xx_png_$n]=h$n.png
done
# hyperfine's --prepare: remove the output first, so VELGRA is not asked to overwrite it.
prep() { if [[ -n ${OUT[$1]:-} ]]; then echo "rm -f ${OUT[$1]}"; else echo true; fi; }

declare -A ONCE MEM MED RUNS # one checked run: seconds and peak KiB; then the medians
# A checked run still going after CAP seconds is stopped and reported as "> CAP s".
CAP=${CAP:-120}
echo "Checking each command once (each stopped after $CAP s) ..."
for name in $(printf '%s\n' "${!CMD[@]}" | sort); do
  eval "$(prep "$name")"
  status=0
  timeout "$CAP" /usr/bin/time -f '%e %M' -o "$name.time" bash -c "${CMD[$name]}" >"$name.out" \
    2>"$name.err" || status=$?
  if ((status == 124)); then
    echo "$name: stopped after $CAP s" >&2
    ONCE[$name]=$CAP MEM[$name]="" MED[$name]="" RUNS[$name]="> $CAP s"
    continue
  elif ((status != 0)); then
    fail "$name failed: ${CMD[$name]}"$'\n'"$(tail -5 "$name.err")"
  fi
  [[ -z ${OUT[$name]:-} || -s ${OUT[$name]} ]] || fail "$name wrote no ${OUT[$name]}: ${CMD[$name]}"
  read -r ONCE[$name] MEM[$name] <"$name.time"
done

# --- timing ---------------------------------------------------------------------------------------------
bench() { # GROUP HYPERFINE_OPTIONS... -- NAMES...
  local group=$1 opts=() args=() name
  shift
  while [[ $1 != -- ]]; do opts+=("$1"); shift; done
  shift
  for name; do args+=(--prepare "$(prep "$name")" -n "$name" "${CMD[$name]}"); done
  echo
  hyperfine --style basic "${opts[@]}" --export-csv "$group.csv" "${args[@]}" ||
    fail "hyperfine failed on group $group"
  while IFS=, read -r name _ _ median _; do
    [[ $name == command ]] && continue
    MED[$name]=$median
    RUNS[$name]=hyperfine
  done <"$group.csv"
}
# A case whose single checked run took longer than LONG seconds gets that run as its figure, so the
# script stays within minutes even on a slow build.
LONG=${LONG:-30}
slow() { awk -v t="${ONCE[$1]}" -v l="$LONG" 'BEGIN { exit !(t > l) }'; }
pick() { # names that are not slow; the slow ones keep their single run
  local name
  for name; do
    if [[ ${RUNS[$name]:-} == ">"* ]]; then
      :
    elif slow "$name"; then
      MED[$name]=${ONCE[$name]} RUNS[$name]="1 run"
      echo "$name took ${ONCE[$name]} s once: not repeated" >&2
    else
      echo "$name"
    fi
  done
}

bench sessions --warmup 2 --min-runs 5 -- \
  velgra_eps_1000 gnuplot_eps_1000 graph_eps_1000 grace_eps_1000 \
  velgra_eps_16000 gnuplot_eps_16000 graph_eps_16000 grace_eps_16000 \
  velgra_spline_16000 gnuplot_csplines_16000 gnuplot_csplines_16000s
# A few milliseconds each: without a shell in between, whose start would swamp them.
bench startup -N --warmup 5 --min-runs 50 -- velgra_retrieve_show velgra_startup
for n in 16000 100000; do
  mapfile -t names < <(pick printgl_pcx_$n hp2xx_pcx_$n printgl_png_$n hp2xx_png_$n)
  ((${#names[@]})) && bench printgl_$n --warmup 2 --min-runs 5 -- "${names[@]}"
done
mapfile -t names < <(pick printgl_pcx_1000000 hp2xx_pcx_1000000 printgl_png_1000000 hp2xx_png_1000000)
((${#names[@]})) && bench printgl_1000000 --warmup 0 --runs 2 -- "${names[@]}"

# --- the table --------------------------------------------------------------------------------------------
ms() { [[ -n ${MED[$1]} ]] || { echo "-"; return; }
  awk -v s="${MED[$1]}" 'BEGIN { printf (s < 10 ? "%.1f" : "%.0f"), s * 1000 }'; }
ratio() { [[ -n ${MED[$1]} && -n ${MED[$2]} ]] || { echo "-"; return; }
  awk -v a="${MED[$1]}" -v b="${MED[$2]}" 'BEGIN { printf "%.2f", a / b }'; }
mib() { [[ -n ${MEM[$1]} ]] || { echo "-"; return; }
  awk -v k="${MEM[$1]}" 'BEGIN { printf "%.0f", k / 1024 }'; }
note() { [[ ${RUNS[$1]} == hyperfine ]] || echo " (${RUNS[$1]})"; }

echo
echo "Medians in ms; ratio = VELGRA's time / the peer's (below 1: VELGRA is faster)."
echo "$($VELGRA --version 2>/dev/null | head -1), $(gnuplot --version), $(hyperfine --version)"
echo
printf '| %-44s | %-28s | %9s | %-24s | %9s | %6s |\n' work VELGRA ms peer ms ratio
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..30})" \
  "$(printf -- '-%.0s' {1..11})" "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..11})" \
  "$(printf -- '-%.0s' {1..8})"
row() { # WORK VELGRA_NAME VELGRA_LABEL PEER_NAME PEER_LABEL
  printf '| %-44s | %-28s | %9s | %-24s | %9s | %6s |\n' "$1" "$3$(note "$2")" "$(ms "$2")" \
    "$5$(note "$4")" "$(ms "$4")" "$(ratio "$2" "$4")"
}
for n in 1000 16000; do
  row "data file -> EPS, $n points" velgra_eps_$n "session F5 F1 F9 E" gnuplot_eps_$n gnuplot
  row "" velgra_eps_$n "" graph_eps_$n "GNU graph -T ps"
  row "" velgra_eps_$n "" grace_eps_$n "gracebat EPS"
done
row "cubic spline -> EPS, 16000 points" velgra_spline_16000 "session, curve S" \
  gnuplot_csplines_16000 "gnuplot csplines"
row "" velgra_spline_16000 "" gnuplot_csplines_16000s "csplines, 16000 samples"
row "retrieve a 16000-point graph and show it" velgra_retrieve_show "velgra big.grf" velgra_startup \
  "start-up alone (F10)"
for n in 16000 100000 1000000; do
  row "printgl -> PCX 300 dpi, $n points" printgl_pcx_$n printgl hp2xx_pcx_$n "hp2xx -m pcx"
  row "printgl -> PNG 300 dpi, $n points" printgl_png_$n printgl hp2xx_png_$n "hp2xx -m png"
done
echo
echo "Peak memory (MiB, one run under /usr/bin/time -f %M):"
printf '| %-8s | %12s | %10s | %12s | %10s |\n' points "printgl PCX" "hp2xx pcx" "printgl PNG" "hp2xx png"
printf '|----------|--------------|------------|--------------|------------|\n'
for n in 16000 100000 1000000; do
  printf '| %8s | %12s | %10s | %12s | %10s |\n' $n "$(mib printgl_pcx_$n)" "$(mib hp2xx_pcx_$n)" \
    "$(mib printgl_png_$n)" "$(mib hp2xx_png_$n)"
done
