#!/usr/bin/env bash
# Renders each manual page named with groff and every warning switched on
# (-ww); fails when groff says anything at all or fails. Pages ending in .gz
# are unpacked first.
#
#   tests/man/render.sh PAGE...
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PAGE..." >&2; exit 2; }
command -v groff >/dev/null || { echo "render: groff is missing (Debian: groff-base)" >&2; exit 1; }

failed=0
for page in "$@"; do
  if [ ! -s "$page" ]; then
    echo "FAIL $page: missing or empty"
    failed=1
    continue
  fi
  case "$page" in
    *.gz) said=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1) ;;
    *) said=$(groff -man -Tutf8 -ww -z "$page" 2>&1) ;;
  esac
  status=$?
  if [ $status -ne 0 ] || [ -n "$said" ]; then
    echo "FAIL $page (groff status $status):"
    printf '%s\n' "$said" | sed 's/^/  /'
    failed=1
  else
    echo "ok   $page"
  fi
done
exit $failed
