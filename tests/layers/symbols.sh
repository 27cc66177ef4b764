#!/bin/bash
# The symbol walls between the layers: every symbol that a layer's archive
# needs and that some layer defines must be defined by the layer itself or by
# a layer it names. A declaration written by hand goes round the include
# walls; this finds the call it makes.
#
# usage: symbols.sh MANIFEST   (build/layers/manifest.txt: target archive uses...)
set -euo pipefail
export LC_ALL=C
[ $# -eq 1 ] || { echo "usage: symbols.sh MANIFEST" >&2; exit 2; }
manifest=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A uses
targets=()
while read -r target archive rest; do
  [ -n "$target" ] || continue
  targets+=("$target")
  uses[$target]=" $target $rest "
  # What the archive defines (any kind, weak ones too) and what it needs.
  nm -g -P --defined-only "$archive" 2>/dev/null | awk 'NF >= 2 && $2 != "U" {print $1}' | sort -u >"$work/$target.def"
  nm -g -P -u "$archive" 2>/dev/null | awk 'NF >= 2 {print $1}' | sort -u >"$work/$target.need"
done <"$manifest"
[ ${#targets[@]} -gt 0 ] || { echo "symbols.sh: no layer in $manifest" >&2; exit 2; }

for t in "${targets[@]}"; do
  awk -v t="$t" '{print $1, t}' "$work/$t.def"
done | sort -k1,1 >"$work/owners"

bad=0
for t in "${targets[@]}"; do
  # Each symbol it needs and does not define, with the layers that define it:
  # wrong when none of them is named (weak symbols may have several).
  comm -23 "$work/$t.need" "$work/$t.def" >"$work/$t.out"
  while read -r sym owners; do
    echo "layer $t uses $(echo "$sym" | c++filt) of $owners, which it does not name" >&2
    bad=1
  done < <(join "$work/$t.out" "$work/owners" | awk -v named="${uses[$t]}" '
    { ok[$1] += index(named, " " $2 " ") > 0; of[$1] = of[$1] " " $2 }
    END { for (s in of) if (!ok[s]) print s of[s] }')
done
if [ $bad -eq 0 ]; then
  echo "symbols.sh: ${#targets[@]} layers, every symbol from a layer they name"
fi
exit $bad
