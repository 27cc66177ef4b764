#!/usr/bin/env bash
# `cmake --install BUILD --prefix SCRATCH` puts every file in its place, with
# its mode, and nothing else; the installed programs run, the installed import
# command finds the installed import tool, and the manual pages render and
# name the data folder.
#
#   tests/package/install.sh CMAKE BUILD WITH_IMPORT DATADIR
#
# WITH_IMPORT is 1 when the build has swordimport (libsword found); DATADIR is
# the installed data folder the build was configured with.
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 CMAKE BUILD WITH_IMPORT DATADIR" >&2; exit 2; }
CMAKE=$1
BUILD=$2
WITH_IMPORT=$3
DATADIR=$4
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

SCRATCH=$(mktemp -d /tmp/versiculator-install-XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
PREFIX=$SCRATCH/prefix

if ! out=$("$CMAKE" --install "$BUILD" --prefix "$PREFIX" 2>&1); then
  printf '%s\n' "$out"
  echo "FAIL cmake --install $BUILD --prefix $PREFIX"
  exit 1
fi
ok "cmake --install $BUILD --prefix $PREFIX"

files="bin/lectern
bin/titlepic
share/man/man1/lectern.1
share/man/man1/titlepic.1
share/versiculator/TITLE.PCX
share/doc/versiculator/README.md
share/bash-completion/completions/lectern
share/zsh/vendor-completions/_lectern"
dirs="bin
share
share/man
share/man/man1
share/versiculator
share/doc
share/doc/versiculator
share/bash-completion
share/bash-completion/completions
share/zsh
share/zsh/vendor-completions"
if [ "$WITH_IMPORT" = 1 ]; then
  files+="
bin/versiculator-import
libexec/versiculator/swordimport
share/man/man1/versiculator-import.1"
  dirs+="
libexec
libexec/versiculator"
fi
same_list "installed files" "$files" "$(cd "$PREFIX" && find . ! -type d | sed 's|^\./||')"
same_list "installed folders" "$dirs" "$(cd "$PREFIX" && find . -mindepth 1 -type d | sed 's|^\./||')"
for f in $files; do
  case "$f" in
    bin/* | libexec/*) mode_is "$PREFIX/$f" 755 ;;
    *) mode_is "$PREFIX/$f" 644 ;;
  esac
done

# The programs.
books_for_test "$SCRATCH"
search_runs "$PREFIX/bin/lectern"

# The manual pages: rendered without a warning, placeholders filled in, the data folder named.
pages=$(cd "$PREFIX" && ls share/man/man1/*.1)
if bash "$HERE/../man/render.sh" $(for p in $pages; do echo "$PREFIX/$p"; done) >/dev/null; then
  ok "the installed manual pages render without a warning"
else
  bad "the installed manual pages: $(bash "$HERE/../man/render.sh" $(for p in $pages; do echo "$PREFIX/$p"; done))"
fi
for p in $pages bin/versiculator-import; do
  [ -f "$PREFIX/$p" ] || continue
  if grep -q '@[A-Z_]*@' "$PREFIX/$p"; then bad "$p keeps a placeholder: $(grep -o '@[A-Z_]*@' "$PREFIX/$p" | sort -u | xargs)"; else
    ok "$p has no placeholder left"
  fi
done
for p in lectern titlepic; do
  if grep -qF "$DATADIR" "$PREFIX/share/man/man1/$p.1"; then ok "$p.1 names $DATADIR"; else
    bad "$p.1 does not name the data folder $DATADIR"
  fi
done

# The import command runs the import tool installed with it (which names the missing module).
if [ "$WITH_IMPORT" = 1 ]; then
  out=$("$PREFIX/bin/versiculator-import" --version 2>&1) && ok "versiculator-import --version: $out" ||
    bad "versiculator-import --version: '$out'"
  out=$(env -u VERSICULATOR_SWORDIMPORT "$PREFIX/bin/versiculator-import" NoSuchModule "$SCRATCH/none" 2>&1)
  status=$?
  if [ $status -eq 2 ] && [[ "$out" == *'swordimport: no SWORD module named "NoSuchModule"'* ]] && [ ! -e "$SCRATCH/none" ]; then
    ok "versiculator-import NoSuchModule: status 2 from the installed swordimport"
  else
    bad "versiculator-import NoSuchModule: status $status, '$out'"
  fi
fi

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
