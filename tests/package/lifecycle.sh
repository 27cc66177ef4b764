#!/usr/bin/env bash
# The Debian package's maintainer scripts, for real: in a throwaway root (an
# overlay over / in a mount namespace of its own, its changes on a tmpfs), the
# package is installed with apt, which imports the SWORD Bibles installed on
# the machine into /var/lib/versiculator; lectern, run by an ordinary user,
# lists them and shows a verse with no other step; adding a SWORD module
# package imports it (the trigger), removing it removes its Bible; a module
# that cannot be imported is reported and the package stays configured;
# removing the package keeps the Bibles, purging it removes them.
#
#   tests/package/lifecycle.sh [DEB]    the package DEB, else $VERSICULATOR_DEB
#
# The King James (kjv) and World English (web) modules must be installed on
# the machine (tools/setup.sh test). When the package file of sword-text-kjv
# is in apt's cache or apt can download it, the King James module is first
# removed from the throwaway root and installed in the same apt run as the
# package (apt-get install ./versiculator_*.deb ./sword-text-kjv_*.deb). The
# module added and removed is the Spanish Reina-Valera 1909 of
# sword-text-sparv (rv1909) when its package file can be had the same way,
# else a module of our own made by the test (a second module on the King
# James text, vtest).
#
# Needs root. Skipped (status 77) without a package, when not root, or when
# no mount namespace can be made or no overlay mounted (a container without
# CAP_SYS_ADMIN). Nothing is installed, removed or mounted on the
# machine itself: every mount lives and dies in the namespace, the scratch
# folder is removed on every way out, and the test checks afterwards that no
# mount is left and that /var/lib/versiculator and the packages' states are
# as they were.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

BIBLES=/var/lib/versiculator
PATH_IN_ROOT=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# ---------------------------------------------------------------------------
# Inside the mount namespace: lifecycle.sh --inside SCRATCH MODULE_DEB NAME DEB [KJV_DEB]
# ---------------------------------------------------------------------------

# in_root CMD...: CMD as root in the throwaway root, in a clean environment.
in_root() {
  chroot "$R" /usr/bin/env -i PATH=$PATH_IN_ROOT HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
# as_user CMD...: CMD as the user nobody in the throwaway root, from /, with
# an empty home (no books of its own).
as_user() {
  chroot --userspec=nobody:nogroup "$R" /usr/bin/env -i PATH=$PATH_IN_ROOT HOME=/nonexistent LC_ALL=C.UTF-8 "$@"
}
# step NAME CMD...: runs CMD as root in the throwaway root, its output in
# $LOG; ok when it succeeds. The lines of versiculator's maintainer scripts
# (versiculator-import's and the postinst's) are shown, and all the output
# when it fails.
step() {
  local name=$1
  shift
  if in_root "$@" >"$LOG" 2>&1; then
    ok "$name"
    grep -E '^(versiculator|swordimport)' "$LOG" | sed 's/^/    /'
  else
    bad "$name: status $?"
    sed 's/^/    /' "$LOG"
  fi
}
# status_of PACKAGE: dpkg's status of PACKAGE in the throwaway root.
status_of() { in_root dpkg-query -W -f='${Status}' "$1" 2>/dev/null; }
# bibles_are NAMES: the folders of $BIBLES are exactly NAMES (sorted, blank-separated), each with 66 books.
bibles_are() {
  local want=$1 have n b
  have=$(cd "$R$BIBLES" 2>/dev/null && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' | sort | xargs)
  if [ "$have" = "$want" ]; then ok "$BIBLES holds: $have"; else bad "$BIBLES holds '$have', not '$want'"; fi
  for b in $have; do
    n=$(find "$R$BIBLES/$b" -maxdepth 1 -name '*.TXT' | wc -l)
    [ "$n" -eq 66 ] || bad "$BIBLES/$b holds $n book files, not 66"
  done
}
# lists_bibles NAMES: `lectern --bibles`, run by an ordinary user, names each of NAMES and no other.
lists_bibles() {
  local out status b
  out=$(as_user lectern --bibles 2>&1)
  status=$?
  [ $status -eq 0 ] && ok "lectern --bibles: status 0" || bad "lectern --bibles: status $status: $out"
  for b in kjv web rv1909 vtest vbroken; do
    if [[ " $1 " == *" $b "* ]]; then
      grep -qw -- "$b" <<<"$out" && ok "lectern --bibles names $b" || bad "lectern --bibles does not name $b: $out"
    else
      grep -qw -- "$b" <<<"$out" && bad "lectern --bibles names $b: $out"
    fi
  done
}
# shows_verse [--bible NAME]: `lectern --show "john 3:16"`, run by an ordinary
# user from /, prints the verse; sets VERSE to what it printed.
shows_verse() {
  local status
  VERSE=$(as_user lectern --show "john 3:16" "$@" 2>&1)
  status=$?
  if [ $status -eq 0 ] && [[ "$VERSE" == "JOH 3:16 "?* ]] && [ "$(wc -l <<<"$VERSE")" -eq 1 ]; then
    ok "lectern --show 'john 3:16' $*: one verse"
  else
    bad "lectern --show 'john 3:16' $*: status $status: $VERSE"
  fi
}

inside() {
  local scratch=$1 module_deb=$2 name=$3 kjv_deb=$4 mnt
  mnt=$scratch/mnt
  LOG=$scratch/step.log
  # Every change of the throwaway root goes to a tmpfs of this namespace.
  if ! mount -t tmpfs -o size=2g,mode=0700 versiculator-test "$mnt"; then
    echo "skipped: cannot mount a tmpfs"
    exit 77
  fi
  mkdir "$mnt/upper" "$mnt/work" "$mnt/root"
  R=$mnt/root
  if ! mount -t overlay overlay -o "lowerdir=/,upperdir=$mnt/upper,workdir=$mnt/work" "$R"; then
    umount "$mnt"
    echo "skipped: cannot mount an overlay over / (overlayfs, CAP_SYS_ADMIN)"
    exit 77
  fi
  trap 'umount -R "$R" 2>/dev/null; umount "$mnt" 2>/dev/null' EXIT
  trap 'exit 1' INT TERM HUP
  mount -t proc proc "$R/proc" && mount --bind /sys "$R/sys" && mount --bind /dev "$R/dev" &&
    mount --bind /dev/pts "$R/dev/pts" || { echo "FAIL cannot mount /proc, /sys, /dev in the throwaway root"; exit 1; }

  # The throwaway root starts without versiculator, its Bibles and the module
  # package; no service starts; man-db does not rebuild its index at each step.
  printf '#!/bin/sh\nexit 101\n' >"$R/usr/sbin/policy-rc.d"
  chmod 755 "$R/usr/sbin/policy-rc.d"
  rm -f "$R/var/lib/man-db/auto-update"
  for p in versiculator sword-text-sparv versiculator-test-module versiculator-test-broken; do
    [[ "$(status_of $p)" == *" installed" ]] && in_root dpkg --purge "$p" >/dev/null 2>&1
  done
  [ -z "$kjv_deb" ] || in_root dpkg --purge sword-text-kjv >/dev/null 2>&1
  rm -rf "${R:?}$BIBLES"
  mkdir -p "$R/tmp/versiculator-debs"
  cp "$scratch"/debs/*.deb "$R/tmp/versiculator-debs/"
  chmod -R a+rX "$R/tmp/versiculator-debs"
  local deb mdeb bdeb=/tmp/versiculator-debs/versiculator-test-broken.deb mpkg
  deb=/tmp/versiculator-debs/$(basename "$DEB")
  mdeb=/tmp/versiculator-debs/$(basename "$module_deb")
  mpkg=$(dpkg-deb -f "$module_deb" Package)

  local install=("$deb")
  [ -z "$kjv_deb" ] || install+=("/tmp/versiculator-debs/$(basename "$kjv_deb")")
  echo "== apt-get install ${install[*]} (the modules there: $(cd "$R/usr/share/sword/mods.d" && echo *))"
  step "apt-get install $(for f in "${install[@]}"; do printf './%s ' "$(basename "$f")"; done)" \
    apt-get install -y -q --no-install-recommends "${install[@]}"
  [ "$(status_of versiculator)" = "install ok installed" ] && ok "versiculator is installed and configured" ||
    bad "versiculator: $(status_of versiculator)"
  bibles_are "kjv web"
  [ "$(stat -c %a "$R$BIBLES")" = 755 ] && ok "$BIBLES mode 755" || bad "$BIBLES mode $(stat -c %a "$R$BIBLES")"
  lists_bibles "kjv web"
  shows_verse
  local kjv_verse=$VERSE

  echo "== dpkg -i $(basename "$module_deb"): the trigger imports $name"
  step "dpkg -i $(basename "$module_deb")" dpkg -i "$mdeb"
  [ "$(status_of versiculator)" = "install ok installed" ] && ok "versiculator is configured after the trigger" ||
    bad "versiculator after the trigger: $(status_of versiculator)"
  bibles_are "$(printf '%s\n' kjv web "$name" | sort | xargs)"
  lists_bibles "kjv web $name"
  shows_verse --bible "$name"
  if [ "$name" = rv1909 ] && [[ "$VERSE" == "JOH 3:16 "* ]]; then
    [ "$VERSE" != "$kjv_verse" ] && ok "rv1909's verse is its own" || bad "rv1909's verse is the King James one"
  fi

  echo "== dpkg -i versiculator-test-broken.deb: a module that cannot be imported"
  step "dpkg -i versiculator-test-broken.deb" dpkg -i "$bdeb"
  [ "$(status_of versiculator)" = "install ok installed" ] && ok "versiculator stays configured" ||
    bad "versiculator after a bad module: $(status_of versiculator)"
  grep -q "not every SWORD Bible could be imported" "$LOG" && ok "the trigger reports the module it could not import" ||
    { bad "the trigger does not report the bad module"; sed 's/^/    /' "$LOG"; }
  bibles_are "$(printf '%s\n' kjv web "$name" | sort | xargs)"
  step "dpkg --purge versiculator-test-broken" dpkg --purge versiculator-test-broken

  echo "== dpkg --purge $mpkg: the trigger removes $name"
  step "dpkg --purge $mpkg" dpkg --purge "$mpkg"
  bibles_are "kjv web"
  lists_bibles "kjv web"
  shows_verse

  echo "== dpkg --remove versiculator keeps the Bibles, --purge removes them"
  step "dpkg --remove versiculator" dpkg --remove versiculator
  [ ! -e "$R/usr/bin/lectern" ] && ok "lectern is gone" || bad "lectern is still there"
  bibles_are "kjv web"
  step "dpkg --purge versiculator" dpkg --purge versiculator
  [ ! -e "$R$BIBLES" ] && ok "$BIBLES is gone" || bad "$BIBLES is still there"
  [ -z "$(status_of versiculator)" ] || [[ "$(status_of versiculator)" == *not-installed ]] &&
    ok "versiculator is purged" || bad "versiculator: $(status_of versiculator)"

  [ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
  exit 0
}

if [ "${1:-}" = --inside ]; then
  DEB=$5
  failures=0
  inside "$2" "$3" "$4" "${6:-}"
fi

# ---------------------------------------------------------------------------
# On the machine: the package files, the namespace, and the check afterwards
# ---------------------------------------------------------------------------
DEB=${1:-${VERSICULATOR_DEB:-}}
if [ -z "$DEB" ]; then
  echo "skipped: no package (set VERSICULATOR_DEB, or name it)"
  exit 77
fi
[ -f "$DEB" ] || { echo "FAIL no package file $DEB"; exit 1; }
DEB=$(cd "$(dirname "$DEB")" && pwd)/$(basename "$DEB")
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the throwaway root needs root (mount, chroot)"
  exit 77
fi
for tool in unshare chroot dpkg-deb apt-get; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "skipped: cannot make a mount namespace (unshare -m: CAP_SYS_ADMIN)"
  exit 77
fi
for m in engKJV2006eb engWEB2015eb; do
  [ -f /usr/share/sword/mods.d/$m.conf ] || { echo "FAIL the SWORD module $m is not installed (tools/setup.sh test)"; exit 1; }
done

SCRATCH=$(mktemp -d /tmp/versiculator-lifecycle-XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
trap 'exit 1' INT TERM HUP
mkdir "$SCRATCH/mnt" "$SCRATCH/debs"
cp "$DEB" "$SCRATCH/debs/"

# make_deb NAME CONF_NAME CONF_TEXT: a package NAME of our own that installs
# one SWORD module's .conf.
make_deb() {
  local dir=$SCRATCH/pkg-$1
  mkdir -p "$dir/DEBIAN" "$dir/usr/share/sword/mods.d"
  printf '%s\n' "$3" >"$dir/usr/share/sword/mods.d/$2.conf"
  cat >"$dir/DEBIAN/control" <<EOF
Package: $1
Version: 1.0
Architecture: all
Maintainer: Versiculator tests <tests@invalid>
Description: a SWORD module of versiculator's package test
 Made and removed by tests/package/lifecycle.sh.
EOF
  dpkg-deb --root-owner-group -b "$dir" "$SCRATCH/debs/$1.deb" >/dev/null
}

# fetch_deb PACKAGE: the package file of PACKAGE in $SCRATCH/debs, from
# apt's cache or downloaded by apt; prints its name, nothing when there is none.
fetch_deb() {
  local f
  f=$(ls /var/cache/apt/archives/"$1"_*_all.deb 2>/dev/null | tail -1)
  if [ -z "$f" ] && (cd "$SCRATCH/debs" && apt-get download -q "$1" >/dev/null 2>&1); then
    f=$(ls "$SCRATCH"/debs/"$1"_*.deb 2>/dev/null | tail -1)
  fi
  [ -n "$f" ] || return 0
  cp -n "$f" "$SCRATCH/debs/"
  echo "$SCRATCH/debs/$(basename "$f")"
}

KJV_DEB=$(fetch_deb sword-text-kjv)
[ -n "$KJV_DEB" ] ||
  echo "note: no package file of sword-text-kjv (apt's cache, apt-get download); the package is installed alone"
# The module added and removed: sword-text-sparv, else one of our own.
MODULE_DEB=$(fetch_deb sword-text-sparv)
if [ -n "$MODULE_DEB" ]; then
  NAME=rv1909
else
  echo "note: no package file of sword-text-sparv (apt's cache, apt-get download); a module of our own instead"
  make_deb versiculator-test-module versiculatortest "[VersiculatorTest]
DataPath=./modules/texts/ztext/engKJV2006eb/
ModDrv=zText
SourceType=OSIS
Encoding=UTF-8
CompressType=ZIP
BlockType=BOOK
Versification=KJV
Lang=en
Abbreviation=VTEST
Description=The King James text again, for versiculator's package test"
  MODULE_DEB=$SCRATCH/debs/versiculator-test-module.deb
  NAME=vtest
fi
# A module that cannot be imported: its text is not there.
make_deb versiculator-test-broken versiculatorbroken "[VersiculatorBroken]
DataPath=./modules/texts/ztext/versiculatorbroken/
ModDrv=zText
SourceType=OSIS
Encoding=UTF-8
CompressType=ZIP
BlockType=BOOK
Versification=KJV
Lang=en
Abbreviation=VBROKEN
Description=A module without its text, for versiculator's package test"

# What must be the same afterwards.
machine_state() {
  local p
  for p in versiculator sword-text-kjv sword-text-web sword-text-sparv versiculator-test-module versiculator-test-broken; do
    printf '%s: %s\n' "$p" "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)"
  done
  if [ -e "$BIBLES" ]; then find "$BIBLES" -printf '%p %m %s %T@\n' | sort; else echo "no $BIBLES"; fi
  ls /usr/share/sword/mods.d
}
before=$(machine_state)

unshare -m --propagation private bash "$0" --inside "$SCRATCH" "$MODULE_DEB" "$NAME" "$DEB" "$KJV_DEB"
status=$?

failures=0
if grep -qF "$SCRATCH" /proc/self/mountinfo; then bad "a mount is left: $(grep -F "$SCRATCH" /proc/self/mountinfo)"; else
  ok "no mount is left on the machine"
fi
after=$(machine_state)
if [ "$before" = "$after" ]; then ok "the machine's packages and $BIBLES are as they were"; else
  bad "the machine changed: $(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after"))"
fi
[ $status -eq 0 ] || [ $status -eq 77 ] || failures=$((failures + 1))
[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
[ $status -eq 77 ] && exit 77
echo "all passed"
