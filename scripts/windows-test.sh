#!/usr/bin/env bash
# Runs the Windows build's tests (ctest in BUILD) under wine64 in a Wine prefix
# of their own, made afresh in a temporary folder and removed afterwards.
#   scripts/windows-test.sh BUILD [ctest options...]
set -euo pipefail

build=$(cd "$1" && pwd)
shift
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d "${TMPDIR:-/tmp}/letterkiln-wine.XXXXXX")
export WINEPREFIX=$work/prefix
# No debug chatter; no Mono or Gecko installers asked for.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hides QT_* from Windows programs and hands them WINEQT_* instead: Qt
# writes its messages to the debugger unless told otherwise. The programs find
# their fonts as on Windows, among Wine's installed ones.
export WINEQT_FORCE_STDERR_LOGGING=1
unset WAYLAND_DISPLAY

xvfb=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Wine's desktop starts with the first program and serves every later one, so
# it needs a screen from the start for the window test's window to open: a
# virtual one of the run's own (the window test shows its window on another).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "windows-test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

echo "windows-test: making the Wine prefix $WINEPREFIX"
"$wine64" wineboot -i >/dev/null 2>&1
"$wineserver" -w
# One server for every test: each program then starts in about a second.
# Wine's own services and its desktop start with the first program and stay
# with the server: started here, they hold none of ctest's pipes open.
"$wineserver" -p
"$wine64" cmd /c exit </dev/null >/dev/null 2>&1
# Once in a few thousand starts on a loaded machine, Wine ended a test program
# at once, before it printed anything: a test fails only when it fails twice.
ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 "$@"
