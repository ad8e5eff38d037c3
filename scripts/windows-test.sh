#!/usr/bin/env bash
# Runs the Windows build's tests (ctest in BUILD) under wine64 in a Wine prefix
# of their own, made afresh in a temporary folder and removed afterwards.
#   scripts/windows-test.sh BUILD [ctest options...]
set -euo pipefail

build=$(cd "$1" && pwd)
shift
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/letterkiln-wine.XXXXXX")
export WINEPREFIX
# No debug chatter; no Mono or Gecko installers asked for.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hides QT_* from Windows programs and hands them WINEQT_* instead. Qt
# Test writes to the debugger unless told otherwise, and Qt's offscreen
# platform finds fonts only in QT_QPA_FONTDIR: Wine's own.
export WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_QPA_FONTDIR='Z:\usr\share\wine\fonts'
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

echo "windows-test: making the Wine prefix $WINEPREFIX"
"$wine64" wineboot -i >/dev/null 2>&1
"$wineserver" -w
# One server for every test: each program then starts in about a second.
# Wine's own services start with the first program and stay with the server:
# started here, they hold none of ctest's pipes open.
"$wineserver" -p
"$wine64" cmd /c exit </dev/null >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure "$@"
