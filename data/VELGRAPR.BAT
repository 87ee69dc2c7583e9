#!/bin/sh
# Printer batch file. VELGRA runs it with the HP-GL plot file (QORTAVEX.PGL) as its only
# argument: printgl turns the plot into PostScript, which goes to the print spooler.
# A site may change the printgl switches or the lp command (for example "lp -d laser").
plot=$1
if [ -z "$plot" ]; then
  echo "usage: $0 <HP-GL plot file>" >&2
  exit 2
fi

here=$(dirname "$0")
printgl=$here/printgl
[ -x "$printgl" ] || printgl=printgl
# The pen widths of the site's pen-width file, as for VELGRA's own EPS files.
pens=$(head -n 1 "$here/VELGRAWD.PEN" 2>/dev/null | tr -d '\r')
[ -n "$pens" ] || pens=/WABCDEFGH

pause() {
  if [ -t 0 ]; then
    printf 'Press Enter to return to VELGRA '
    read -r _
  fi
}

# A name of its own, made by mktemp: a guessable one in a shared directory could be planted.
if ! ps=$(mktemp "${TMPDIR:-/tmp}/velgra-print-XXXXXXXX"); then
  echo "VELGRAPR.BAT: cannot make a temporary file for the PostScript"
  pause
  exit 1
fi
if ! "$printgl" /FS "/D$ps" /M1 /O3 /CKKKKKKKK /S00000000 "$pens" "/P$plot" /XS; then
  echo "VELGRAPR.BAT: printgl could not convert $plot for the printer"
  rm -f "$ps"
  pause
  exit 1
fi
if ! command -v lp >/dev/null 2>&1; then
  echo "VELGRAPR.BAT: there is no lp command to print with; the PostScript is in $ps"
  pause
  exit 1
fi
if ! lp "$ps"; then
  echo "VELGRAPR.BAT: lp did not take $ps"
  pause
  exit 1
fi
rm -f "$ps"
