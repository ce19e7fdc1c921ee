#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder it may not depend on.
# Usage: check_layering.sh SRC_DIR LAYERING_FILE
set -euo pipefail
src=$1
layering=$2
modules=$(cut -d: -f1 "$layering")
status=0
while IFS=: read -r module allowed; do
  [ -d "$src/$module" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"${line#*:}")
    [ "$inc" = "$module" ] && continue
    grep -qw -- "$inc" <<<"$modules" || continue
    if ! grep -qw -- "$inc" <<<"$allowed"; then
      echo "$file includes a header of '$inc', which '$module' may not use"
      status=1
    fi
  done < <(grep -rHE '#include[[:space:]]*"[^/"]+/' "$src/$module" --include='*.h' --include='*.cpp' || true)
done < "$layering"
exit $status
