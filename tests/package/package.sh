#!/usr/bin/env bash
# Checks the Debian package: lintian finds no error and no warning in it;
# its control fields (dependencies from dpkg-shlibdeps, Recommends:
# sword-text-kjv), every file in its place with its owner and mode and
# nothing else, the md5sums; the programs linked dynamically and hardened
# (PIE, -z relro -z now, the stack protector, _FORTIFY_SOURCE) and stripped;
# the copyright in Debian's machine-readable form and the changelog of this
# version; the unpacked programs (lectern --version, a search, an import with
# versiculator-import when the King James module is installed) and the manual
# pages rendered with groff -ww.
#
#   tests/package/package.sh [DEB]             the package DEB, else $VERSICULATOR_DEB
#                                              (status 77, skipped, with neither)
#   tests/package/package.sh --build BUILD     first cpack -G DEB in BUILD, a Release build
#                                              configured with -DCMAKE_INSTALL_PREFIX=/usr
#
# The search runs on $VERSICULATOR_KJV (the imported King James Version) when
# it is set, else on a small folder of book files made here.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

if [ "${1:-}" = --build ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --build BUILD" >&2; exit 2; }
  BUILD=$(cd "$2" && pwd) || exit 2
  rm -f "$BUILD"/versiculator_*.deb
  if ! out=$(cd "$BUILD" && cpack -G DEB 2>&1); then
    printf '%s\n' "$out"
    echo "FAIL cpack -G DEB in $BUILD"
    exit 1
  fi
  DEB=$(ls "$BUILD"/versiculator_*.deb 2>/dev/null | head -1)
  [ -n "$DEB" ] || { printf '%s\n' "$out"; echo "FAIL cpack made no versiculator_*.deb in $BUILD"; exit 1; }
  ok "cpack -G DEB: $DEB"
else
  DEB=${1:-${VERSICULATOR_DEB:-}}
  if [ -z "$DEB" ]; then
    echo "skipped: no package (set VERSICULATOR_DEB, or: $0 --build BUILD)"
    exit 77
  fi
fi
[ -f "$DEB" ] || { echo "FAIL no package file $DEB"; exit 1; }
for tool in dpkg-deb groff gzip md5sum file readelf lintian; do
  command -v $tool >/dev/null || { echo "FAIL $tool is missing (tools/setup.sh test installs it)"; exit 1; }
done

SCRATCH=$(mktemp -d /tmp/versiculator-package-XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
ROOT=$SCRATCH/root

# --- the control fields
info=$(dpkg-deb -I "$DEB") || { echo "FAIL dpkg-deb -I $DEB"; exit 1; }
field() { dpkg-deb -f "$DEB" "$1"; }
printf '%s\n' "$info"
[ "$(field Package)" = versiculator ] && ok "Package: versiculator" || bad "Package: '$(field Package)'"
arch=$(dpkg --print-architecture)
[ "$(field Architecture)" = "$arch" ] && ok "Architecture: $arch" || bad "Architecture: '$(field Architecture)', not $arch"
[ -n "$(field Maintainer)" ] && ok "Maintainer: $(field Maintainer)" || bad "no Maintainer"
[ -n "$(field Section)" ] && ok "Section: $(field Section)" || bad "no Section"
desc=$(field Description)
[ "$(printf '%s\n' "$desc" | wc -l)" -gt 3 ] && ok "Description: $(printf '%s\n' "$desc" | head -1)" ||
  bad "Description too short: '$desc'"
depends=$(field Depends)
for lib in libc6 libstdc++6 libsword; do
  case ", $depends" in
    *", $lib"*) ok "Depends names $lib" ;;
    *) bad "Depends does not name $lib: '$depends'" ;;
  esac
done
[[ "$depends" == *"("*">="*")"* ]] && ok "Depends has versions (dpkg-shlibdeps)" || bad "Depends has no versions: '$depends'"
[ "$(field Recommends)" = sword-text-kjv ] && ok "Recommends: sword-text-kjv" ||
  bad "Recommends: '$(field Recommends)', not sword-text-kjv"
version=$(field Version)

# --- lintian: no error, no warning (the informational and pedantic tags are shown)
said=$(lintian -I --pedantic --fail-on error,warning "$DEB" 2>&1)
status=$?
printf '%s\n' "$said" | sed 's/^/lintian: /'
tags=$(printf '%s\n' "$said" | grep -E '^[EW]: ')
if [ $status -eq 0 ] && [ -z "$tags" ]; then ok "lintian: no error, no warning"; else
  bad "lintian: status $status: $(printf '%s\n' "$tags" | wc -l) errors and warnings"
fi

# --- the files: owner, modes, and nothing else
listing=$(dpkg-deb -c "$DEB")
files="usr/bin/lectern
usr/bin/titlepic
usr/bin/versiculator-import
usr/libexec/versiculator/swordimport
usr/share/man/man1/lectern.1.gz
usr/share/man/man1/titlepic.1.gz
usr/share/man/man1/versiculator-import.1.gz
usr/share/versiculator/TITLE.PCX
usr/share/doc/versiculator/README.md.gz
usr/share/doc/versiculator/copyright
usr/share/doc/versiculator/changelog.Debian.gz
usr/share/bash-completion/completions/lectern
usr/share/zsh/vendor-completions/_lectern"
dirs="usr
usr/bin
usr/libexec
usr/libexec/versiculator
usr/share
usr/share/man
usr/share/man/man1
usr/share/versiculator
usr/share/doc
usr/share/doc/versiculator
usr/share/bash-completion
usr/share/bash-completion/completions
usr/share/zsh
usr/share/zsh/vendor-completions"
notroot=$(printf '%s\n' "$listing" | awk '$2 != "root/root"')
[ -z "$notroot" ] && ok "every entry is root/root" || bad "not owned by root: $notroot"
dpkg-deb -x "$DEB" "$ROOT" || { echo "FAIL dpkg-deb -x $DEB"; exit 1; }
same_list "packed files" "$files" "$(cd "$ROOT" && find . ! -type d | sed 's|^\./||')"
same_list "packed folders" "$dirs" "$(cd "$ROOT" && find . -mindepth 1 -type d | sed 's|^\./||')"
for f in $files; do
  [ -e "$ROOT/$f" ] || continue
  case "$f" in
    usr/bin/* | usr/libexec/*) mode_is "$ROOT/$f" 755 ;;
    *) mode_is "$ROOT/$f" 644 ;;
  esac
done
# The programs: linked dynamically, hardened as dpkg-buildflags makes them, stripped.
for f in usr/bin/lectern usr/bin/titlepic usr/libexec/versiculator/swordimport; do
  [ -e "$ROOT/$f" ] || continue
  kind=$(file -b "$ROOT/$f" 2>/dev/null || echo "?")
  [[ "$kind" == *ELF*", stripped"* ]] && ok "$f is a stripped ELF" || bad "$f: $kind"
  [[ "$kind" == *"pie executable"*"dynamically linked"* ]] && ok "$f is a dynamically linked PIE" || bad "$f: $kind"
  dynamic=$(readelf -dW "$ROOT/$f")
  [[ "$dynamic" == *"(NEEDED)"*"[libc.so.6]"* ]] && ok "$f loads libc.so.6" || bad "$f does not load libc.so.6"
  [[ "$dynamic" == *BIND_NOW* ]] && ok "$f binds now (-z now)" || bad "$f: no BIND_NOW (-z now)"
  [[ "$(readelf -lW "$ROOT/$f")" == *GNU_RELRO* ]] && ok "$f has GNU_RELRO (-z relro)" || bad "$f: no GNU_RELRO (-z relro)"
  symbols=$(readelf --dyn-syms -W "$ROOT/$f")
  [[ "$symbols" == *__stack_chk_fail* ]] && ok "$f has the stack protector" || bad "$f: no __stack_chk_fail"
  sections=$(readelf -SW "$ROOT/$f")
  [[ "$sections" != *" .comment "* ]] && ok "$f has no .comment" || bad "$f keeps its .comment section"
done
# lectern calls functions that _FORTIFY_SOURCE checks (titlepic and swordimport may call none).
grep -q '__[a-z]*_chk' <<<"$(readelf --dyn-syms -W "$ROOT/usr/bin/lectern")" && ok "lectern is built with _FORTIFY_SOURCE" ||
  bad "lectern calls no __*_chk function: not built with _FORTIFY_SOURCE"

# The copyright, in Debian's machine-readable form, and the changelog, newest entry first.
copyright=$ROOT/usr/share/doc/versiculator/copyright
if [ -f "$copyright" ] && head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -qx 'Copyright: 2026 The Versiculator developers' "$copyright" && grep -qx 'License: GPL-2+' "$copyright" &&
  grep -qF '/usr/share/common-licenses/GPL-2' "$copyright"; then
  ok "copyright: GPL-2+, The Versiculator developers, machine-readable"
else
  bad "copyright missing or not as expected"
fi
newest=$(zcat "$ROOT/usr/share/doc/versiculator/changelog.Debian.gz" 2>/dev/null | head -1)
[[ "$newest" == "versiculator ($version) "* ]] && ok "changelog.Debian.gz: $newest" ||
  bad "changelog.Debian.gz begins '$newest', not version $version"
[ "$(zcat "$ROOT/usr/share/doc/versiculator/README.md.gz" 2>/dev/null | head -1)" = "# Versiculator" ] &&
  ok "README.md.gz is the README" || bad "README.md.gz is not the README"
mkdir -p "$SCRATCH/control"
dpkg-deb -e "$DEB" "$SCRATCH/control"

# The maintainer scripts (tests/package/lifecycle.sh runs them for real).
same_list "control files" "control
md5sums
postinst
postrm
triggers" "$(ls "$SCRATCH/control")"
for f in postinst postrm; do
  [ -f "$SCRATCH/control/$f" ] || continue
  mode_is "$SCRATCH/control/$f" 755
  sh -n "$SCRATCH/control/$f" && ok "$f: sh -n" || bad "$f: sh -n fails"
  grep -q '@[A-Z_]*@' "$SCRATCH/control/$f" && bad "$f keeps a placeholder"
done
grep -q 'versiculator-import --all --prune --into "$BIBLES"' "$SCRATCH/control/postinst" &&
  grep -qx 'BIBLES=/var/lib/versiculator' "$SCRATCH/control/postinst" &&
  ok "postinst imports into /var/lib/versiculator" || bad "postinst does not import into /var/lib/versiculator"
grep -qx '    rm -rf /var/lib/versiculator' "$SCRATCH/control/postrm" && ok "postrm purge removes /var/lib/versiculator" ||
  bad "postrm does not remove /var/lib/versiculator"
[ "$(grep -v '^#' "$SCRATCH/control/triggers")" = "interest-noawait /usr/share/sword/mods.d" ] &&
  ok "triggers: interest-noawait /usr/share/sword/mods.d" || bad "triggers: $(cat "$SCRATCH/control/triggers")"
if [ -s "$SCRATCH/control/md5sums" ] && (cd "$ROOT" && md5sum --quiet -c "$SCRATCH/control/md5sums"); then
  ok "md5sums: $(wc -l <"$SCRATCH/control/md5sums") files match"
else
  bad "md5sums missing or not matching"
fi

# --- the programs as unpacked
books_for_test "$SCRATCH"
search_runs "$ROOT/usr/bin/lectern"
upstream=$("$ROOT/usr/bin/lectern" --version 2>/dev/null | sed -n 's/^lectern //p')
[ "${version%-*}" = "$upstream" ] && ok "Version $version is lectern's $upstream" ||
  bad "Version $version, but lectern --version says '$upstream'"
if grep -q '@[A-Z_]*@' "$ROOT/usr/bin/versiculator-import"; then bad "versiculator-import keeps a placeholder"; fi

# --- the manual pages
if said=$(bash "$HERE/../man/render.sh" "$ROOT"/usr/share/man/man1/*.gz); then
  ok "the manual pages render without a warning"
else
  bad "the manual pages: $said"
fi
for p in lectern titlepic; do
  zgrep -qF /usr/share/versiculator "$ROOT/usr/share/man/man1/$p.1.gz" && ok "$p.1 names /usr/share/versiculator" ||
    bad "$p.1 does not name /usr/share/versiculator"
done
zgrep -qF /var/lib/versiculator "$ROOT/usr/share/man/man1/versiculator-import.1.gz" &&
  ok "versiculator-import.1 names /var/lib/versiculator" || bad "versiculator-import.1 does not name /var/lib/versiculator"
zgrep -qF /usr/libexec/versiculator/swordimport "$ROOT/usr/share/man/man1/versiculator-import.1.gz" &&
  ok "versiculator-import.1 names /usr/libexec/versiculator/swordimport" ||
  bad "versiculator-import.1 does not name /usr/libexec/versiculator/swordimport"

# --- an import with the unpacked command into $XDG_DATA_HOME/versiculator/kjv, when the module is there
IMPORT="$ROOT/usr/bin/versiculator-import"
out=$(env -u VERSICULATOR_SWORDIMPORT XDG_DATA_HOME="$SCRATCH/xdg" "$IMPORT" 2>&1)
status=$?
KJV=$SCRATCH/xdg/versiculator/kjv
if [ $status -eq 2 ] && [[ "$out" == *"no SWORD module named"* ]]; then
  echo "note: engKJV2006eb is not installed (sword-text-kjv); the import is not tried"
elif [ $status -ne 0 ]; then
  bad "versiculator-import: status $status: $out"
else
  n=$(ls "$KJV"/*.TXT 2>/dev/null | wc -l)
  if [ "$n" -eq 66 ] && grep -qx verses=31102 "$KJV/.import-stamp" && grep -qx name=kjv "$KJV/.import-stamp"; then
    ok "versiculator-import: 66 books, 31102 verses in \$XDG_DATA_HOME/versiculator/kjv"
  else
    bad "versiculator-import: $n books: $out"
  fi
  BOOKS=$KJV LOVE=281 search_runs "$ROOT/usr/bin/lectern"
  out=$(env -u VERSICULATOR_SWORDIMPORT XDG_DATA_HOME="$SCRATCH/xdg" "$IMPORT" 2>&1)
  [[ "$out" == *"nothing to do"* ]] && ok "versiculator-import again: nothing to do" || bad "versiculator-import again: $out"
fi

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
