#!/usr/bin/env bash
# Runs every benchmark that was built, then times letterkiln-cli export and import
# of the maximal font against copying the same files with cp, in the same run.
set -euo pipefail
build=${1:-build}
for b in "$build"/bin/*_bench; do
  [ -x "$b" ] && "$b"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The maximal font: 255 glyphs of 255 x 255, pixels that avoid the separator.
/usr/bin/python3 - "$work/max.fon" <<'PY'
import random, sys
random.seed(1)
out = bytearray([255, 255])
for _ in range(255):
    out.append(255)
    out += bytes(random.choice((0, 0, 0, random.randrange(1, 200))) for _ in range(255 * 255))
for i in range(256):
    out += bytes([i, 255 - i, i // 2])
open(sys.argv[1], "wb").write(out)
PY
cli="$build/bin/letterkiln-cli"
"$cli" export "$work/max.fon" "$work/max.bmp" >/dev/null

# Best of 15 runs, in milliseconds.
best() {
  local best=999999 t0 t1 ms
  for _ in $(seq 15); do
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000 ))
    [ "$ms" -lt "$best" ] && best=$ms
  done
  printf '%d.%03d' $((best / 1000)) $((best % 1000))
}
echo
echo "letterkiln-cli on the maximal font ($(stat -c %s "$work/max.fon") bytes), best of 15, ms:"
size=$(stat -c %s "$work/max.fon")
# What touching one fresh buffer of the file's size costs here: dd reads zeros
# into a new buffer of that size.
printf '  dd one fresh buffer         %s\n' "$(best dd if=/dev/zero of=/dev/null bs="$size" count=1 status=none)"
printf '  cp max.fon                  %s\n' "$(best cp "$work/max.fon" "$work/copy.fon")"
printf '  letterkiln-cli export       %s\n' "$(best "$cli" export "$work/max.fon" "$work/out.bmp")"
printf '  cp max.bmp                  %s\n' "$(best cp "$work/max.bmp" "$work/copy.bmp")"
printf '  letterkiln-cli import       %s\n' "$(best "$cli" import "$work/max.bmp" "$work/out.fon")"
