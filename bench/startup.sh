#!/usr/bin/env bash
# Start-up of the real program: time from launch until the main window is
# mapped on the display, and resident memory once start-up has settled
# (the SoundFont is loaded by then). Run by hand, not by the tests.
#
#   Xvfb :93 -screen 0 1280x800x24 &
#   DISPLAY=:93 bench/startup.sh build/release/quillon 5
#
# Each run uses its own QUILLON_HOME holding a profile from an earlier run, so
# the measured start is the everyday one (frameset, control bar, MIDI opened).
# Goals: under 400 ms to the shown window, under 150 MB resident.
#
# SOUNDFONTS="a.sf2 b.sf2" measures the same way with each SoundFont in turn
# (QUILLON_SOUNDFONT), the runs of the fonts taking turns, so that a big
# font can be compared with a small one in one run.
set -euo pipefail

program=${1:-build/release/quillon}
runs=${2:-5}
settle_s=${SETTLE_S:-2}
title="Quillon 2.50 SOLO"

[[ -x $program ]] || { echo "no program at $program" >&2; exit 2; }
[[ -n ${DISPLAY:-} ]] || { echo "DISPLAY is not set (start Xvfb first)" >&2; exit 2; }
command -v xwininfo >/dev/null || { echo "xwininfo is needed (x11-utils)" >&2; exit 2; }

now_ms() { date +%s%3N; }

window_shown() {
  xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'
}

run_once() {
  local home=$1 pid start shown rss
  start=$(now_ms)
  QUILLON_HOME=$home "$program" >>"$home/run.log" 2>&1 &
  pid=$!
  until window_shown; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "the program ended early:" >&2; tail -5 "$home/run.log" >&2; return 1; fi
    if (( $(now_ms) - start > 20000 )); then echo "no window within 20 s" >&2; kill "$pid"; return 1; fi
    sleep 0.005
  done
  shown=$(( $(now_ms) - start ))
  sleep "$settle_s"
  rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$shown $rss"
}

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A first run makes the profile, so the runs below are ordinary starts.
run_once "$home" >/dev/null

read -r -a fonts <<<"${SOUNDFONTS:-${QUILLON_SOUNDFONT:-}}"
[[ ${#fonts[@]} -gt 0 ]] || fonts=("")
declare -A times rsss
for ((i = 1; i <= runs; i++)); do
  for font in "${fonts[@]}"; do
    read -r shown rss < <(QUILLON_SOUNDFONT=$font run_once "$home")
    times[$font]+="$shown "
    rsss[$font]+="$rss "
    printf 'run %d%s: window shown after %d ms, resident %d MB\n' "$i" "${font:+ ($font)}" "$shown" "$rss"
  done
done

for font in "${fonts[@]}"; do
  sorted=$(printf '%s\n' ${times[$font]} | sort -n)
  median=$(echo "$sorted" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  worst=$(echo "$sorted" | tail -1)
  max_rss=$(printf '%s\n' ${rsss[$font]} | sort -n | tail -1)
  [[ -n $font ]] && echo "$font:"
  printf 'start-up to shown window: median %d ms, worst %d ms (goal < 400 ms)\n' "$median" "$worst"
  printf 'resident after start-up: at most %d MB (goal < 150 MB)\n' "$max_rss"
done
