#!/usr/bin/env bash
# Installs the build into a temporary root and runs the desktop entry and the
# AppStream file through their validators. Exit code 77 (skipped) when a
# validator is not installed: scripts/deps.sh installs both.
# usage: validate_metadata.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake_command=$1 build=$2 app_id=$3

missing=()
command -v desktop-file-validate >/dev/null || missing+=("desktop-file-validate (desktop-file-utils)")
command -v appstreamcli >/dev/null || missing+=("appstreamcli (appstream)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: not installed: ${missing[*]}"
  exit 77
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" "$cmake_command" --install "$build" --prefix /usr >/dev/null

status=0
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || status=1
# --no-net: the screenshot's address is checked for its form, not fetched.
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || status=1
# The entry and the AppStream file must name the same program and icon.
grep -q "^Icon=$app_id\$" "$root/usr/share/applications/$app_id.desktop" || { echo "the entry's icon is not $app_id"; status=1; }
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  { echo "the AppStream file does not launch $app_id.desktop"; status=1; }
exit $status
