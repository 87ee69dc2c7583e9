#!/usr/bin/env bash
# The manual pages format without a warning. Skipped (77) where groff is missing.
# Usage: man_pages_test.sh MAN_DIR
set -euo pipefail
command -v groff >/dev/null || { echo "groff is missing"; exit 77; }
status=0
for page in "$1"/velgra.1 "$1"/printgl.1; do
  warnings=$(LC_ALL=C.UTF-8 groff -ww -z -man -t "$page" 2>&1) || status=1
  if [ -n "$warnings" ]; then
    echo "$page:"; echo "$warnings"; status=1
  fi
done
exit $status
