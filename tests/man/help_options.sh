#!/usr/bin/env bash
# The long options that `lectern --help` prints and those that the OPTIONS
# section of lectern(1) describes are the same: names each one that is only
# in one of them.
#
#   tests/man/help_options.sh LECTERN MANPAGE
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 LECTERN MANPAGE" >&2; exit 2; }
LECTERN=$1
PAGE=$2

# Every --word in the help text.
help=$("$LECTERN" --help) || { echo "FAIL: $LECTERN --help ended with status $?"; exit 1; }
from_help=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)

# Every --word in the page's OPTIONS section (to the next .SH), its escapes
# taken out: \- is a dash, \fB \fI \fR \fP \f[...] \& \c are fonts and marks.
from_page=$(sed -n '/^\.SH *"\{0,1\}OPTIONS"\{0,1\} *$/,/^\.SH/p' "$PAGE" | sed '1d;$d' |
  sed -e 's/\\-/-/g' -e 's/\\f\[[^]]*\]//g' -e 's/\\f[A-Z]//g' -e 's/\\&//g' -e 's/\\c//g' |
  grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
[ -n "$from_page" ] || { echo "FAIL: no OPTIONS section with options in $PAGE"; exit 1; }

only_help=$(comm -23 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page"))
only_page=$(comm -13 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page"))
echo "lectern --help: $(echo $from_help)"
echo "lectern(1) OPTIONS: $(echo $from_page)"
status=0
for o in $only_help; do
  echo "FAIL: $o is in lectern --help but not in the OPTIONS of $PAGE"
  status=1
done
for o in $only_page; do
  echo "FAIL: $o is in the OPTIONS of $PAGE but not in lectern --help"
  status=1
done
[ $status -eq 0 ] && echo "ok: the same options"
exit $status
