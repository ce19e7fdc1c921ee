#!/usr/bin/env bash
# Installs the build into a temporary root as a package would (prefix /usr)
# and checks the installed program: every file in its place, --version and
# --help answered without a display, and the installed program, started from
# its desktop entry's command with a fresh home, keeping its files in that
# home's data folder and never beside its executable.
# usage: installed_layout.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake_command=$1 build=$2 app_id=$3

root=$(mktemp -d)
program_pid=""
# A program left running by a failed check is asked to end first, so its
# single-instance block goes with it; killed only when it does not end.
stop_program() {
  kill -TERM "$program_pid" 2>/dev/null || return 0
  local waited=0
  while kill -0 "$program_pid" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -KILL "$program_pid" 2>/dev/null || true
}
cleanup() {
  if [ -n "$program_pid" ]; then
    stop_program
  fi
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/install" "$cmake_command" --install "$build" --prefix /usr >/dev/null
usr="$root/install/usr"

# GIVEN the installed files
expected=(
  bin/quillon bin/quillon-tool
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/man/man1/quillon.1.gz share/man/man1/quillon-tool.1.gz
  share/doc/quillon/copyright share/doc/quillon/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
  [ -s "$usr/$file" ] || fail "not installed: $file"
done
[ -x "$usr/bin/quillon" ] && [ -x "$usr/bin/quillon-tool" ] || fail "the executables are not executable"
for page in quillon quillon-tool; do
  gzip -t "$usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not a whole gzip file"
  gzip -dc "$usr/share/man/man1/$page.1.gz" | grep -q "^\.TH " || fail "$page.1.gz is not a manual page"
done
# Each PNG is drawn at the size of the folder it is installed in.
for size in 16 22 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dimensions" = "${size}x${size}" ] || fail "$png is $dimensions"
done

# WHEN asked for the version and the help with no display at all
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version=$("${no_display[@]}" "$usr/bin/quillon" --version) || fail "quillon --version failed"
[[ $version =~ ^Quillon\ ([0-9]+\.[0-9]+) ]] || fail "quillon --version printed: $version"
number=${BASH_REMATCH[1]}
grep -q "<release version=\"$number\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream release is not the program's version $number"
"${no_display[@]}" "$usr/bin/quillon" --help | grep -q "CLEAR" || fail "quillon --help does not name CLEAR"
tool_version=$("${no_display[@]}" "$usr/bin/quillon-tool" --version) || fail "quillon-tool --version failed"
[ "$tool_version" = "quillon-tool (Quillon) $number" ] || fail "quillon-tool --version printed: $tool_version"

# WHEN the installed program starts from its desktop entry's command in a
# fresh home. Its copy carries a name of its own: the single-instance guard
# is named after the executable, and a copy called "quillon" would meet the
# other tests' programs and hand over to them.
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/$app_id.desktop")
[ "$exec_line" = "quillon" ] || fail "the desktop entry starts \"$exec_line\""
own_name="quillon-installcheck-$$"
cp "$usr/bin/quillon" "$usr/bin/$own_name"
home="$root/home"
mkdir -p "$home"
data="$home/.local/share/Quillon"
env -u QUILLON_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" PATH="$usr/bin:$PATH" \
  QT_QPA_PLATFORM=offscreen QUILLON_AUDIO=none "$own_name" &
program_pid=$!

# The version file is written while the main window is made.
waited=0
until [ -f "$data/quillon.ver" ]; do
  kill -0 "$program_pid" 2>/dev/null || fail "the installed program ended before its window was up"
  [ ! -e "$usr/bin/quillon.ver" ] || fail "the installed program writes beside its executable"
  [ $waited -lt 1200 ] || fail "the installed program wrote no version file in $data"
  sleep 0.1
  waited=$((waited + 1))
done

# THEN it ends normally on the system's request, its files in the data folder
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the installed program exited with $status"
[ -s "$data/USER.DAT" ] || fail "no profile in $data"
[ -f "$data/quillon.init" ] || fail "no settings file in $data"
rm "$usr/bin/$own_name"
left=$(ls "$usr/bin")
[ "$left" = "$(printf 'quillon\nquillon-tool')" ] || fail "files written beside the executable: $left"
echo "installed layout, terminal options and the data folder: all as expected"
