#!/usr/bin/env bash
# Fails when a lower folder includes a header of a higher one.
# Order: core < frontend < rules < world < story < game; the front ends (gfx, text)
# sit above all of them, and nothing below reaches them except through frontend/.
set -uo pipefail
cd "$(dirname "$0")/.."
order=(core frontend rules world story game)
allowed_for() {
  local folder=$1 out=() f
  for f in "${order[@]}"; do
    out+=("$f")
    [ "$f" = "$folder" ] && break
  done
  echo "${out[*]}"
}
bad=0
for i in "${!order[@]}"; do
  folder=${order[$i]}
  [ -d "$folder" ] || continue
  allowed=" $(allowed_for "$folder") "
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$line")
    case "$inc" in *'#include'*) continue ;; esac
    if [[ " core frontend rules world story game gfx text " == *" $inc "* && "$allowed" != *" $inc "* ]]; then
      echo "layer violation: $line"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$folder" --include='*.h' --include='*.cpp' 2>/dev/null)
done
exit $bad
