#!/usr/bin/env bash
# Runs every benchmark that was built, then times letterkiln-cli's roads on the
# maximal font against copying the same input, side by side in the same run: in
# a folder in memory (tmpfs) and in one on the disk of the build folder.
#   bash bench/run.sh [BUILD]      BENCH_RUNS=N for other than the best of 15,
#                                  BENCH_CLI=PATH to time another letterkiln-cli
set -euo pipefail
build=${1:-build}
runs=${BENCH_RUNS:-15}
# BENCH_CLI=other/letterkiln-cli times another build's CLI (and skips the
# benchmarks), for figures of code before and after beside each other.
if [ -z "${BENCH_CLI:-}" ]; then
  for b in "$build"/bin/*_bench; do
    [ -x "$b" ] && "$b"
  done
fi

cli=$(realpath "${BENCH_CLI:-$build/bin/letterkiln-cli}")
sample=$(realpath "$(dirname "$0")/../examples/sample.fon")
pillow=/usr/bin/python3
folders=()
# Each folder holds files only, which go one by one.
trap 'for f in "${folders[@]}"; do rm -f -- "$f"/*; rmdir -- "$f"; done' EXIT
[ -d /dev/shm ] && folders+=("$(mktemp -d /dev/shm/letterkiln-bench.XXXXXX)")
folders+=("$(mktemp -d "$(realpath "$build")/letterkiln-bench.XXXXXX")")

# The maximal font: 255 glyphs of 255 x 255, pixels that avoid the separator.
makeFont() {
  "$pillow" - "$1" <<'PYEND'
import random, sys
random.seed(1)
out = bytearray([255, 255])
for _ in range(255):
    out.append(255)
    out += bytes(random.choice((0, 0, 0, random.randrange(1, 200))) for _ in range(255 * 255))
for i in range(256):
    out += bytes([i, 255 - i, i // 2])
open(sys.argv[1], "wb").write(out)
PYEND
}

# The best of $runs runs of a command, in microseconds.
best() {
  local best=999999999 t0 t1 us
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    us=$(( (t1 - t0) / 1000 ))
    [ "$us" -lt "$best" ] && best=$us
  done
  echo "$best"
}
# The peak resident memory of a command, in MB.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | awk '{ kb = $1 } END { printf "%.1f", kb / 1024 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# A strip input is the CLI's own export of the font, made once.
input() {
  [ -f "$1" ] || "$cli" export max.fon "$1" >/dev/null
  echo "$1"
}

# The durable floor: a copy synced to the disk, as every save syncs its file.
syncedCopy() { cp "$1" "$2" && sync "$2"; }

# One road: letterkiln-cli COMMAND INPUT OUTPUT [OPTION...] against cp of
# INPUT, against cp and a sync of the copy, and against Pillow opening
# PILLOW_INPUT and saving it as PILLOW_OUTPUT.
road() {
  local name=$1 command=$2 in out=$4 pin pout=$6
  local -a options=("${@:7}")
  in=$(input "$3")
  pin=$(input "$5")
  local cp synced lk pil
  cp=$(best cp "$in" "copy.${in##*.}")
  synced=$(best syncedCopy "$in" "copy.${in##*.}")
  lk=$(best "$cli" "$command" "$in" "$out" "${options[@]}")
  pil=$(best "$pillow" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' "$pin" "$pout")
  printf '  %-11s %8s %10s %11s %7s %11s %8s %8s\n' "$name" "$(ms "$cp")" "$(ms "$synced")" "$(ms "$lk")" \
    "$(ratio "$lk" "$cp")" "$(ratio "$lk" "$synced")" "$(ms "$pil")" "$(ratio "$lk" "$pil")"
}

echo
echo "letterkiln-cli on the maximal font, best of $runs runs, ms; ratios are letterkiln-cli's time over the other's:"
for folder in "${folders[@]}"; do
  cd "$folder"
  makeFont max.fon
  echo
  echo "$(df --output=fstype . | tail -1) ($folder), max.fon $(stat -c %s max.fon) bytes, max.bmp $(stat -c %s "$(input max.bmp)") bytes:"
  printf '  %-11s %8s %10s %11s %7s %11s %8s %8s\n' road cp cp+sync letterkiln "x cp" "x cp+sync" Pillow "x Pillow"
  # A road is one line; an input strip of another kind (max.png) is exported
  # from max.fon when a road first asks for it.
  #    name     command  input    output   Pillow's input and output
  road export   export   max.fon  out.bmp  max.bmp  pillow.bmp
  road import   import   max.bmp  out.fon  max.bmp  pillow.bmp
  road "PNG export" export max.fon out.png max.bmp pillow.png
  road "PNG import" import max.png out.fon max.png pillow.bmp
  # The maximal font has no room for an outline; a recolouring of every glyph.
  road effect   effect   max.fon  out.fon  max.bmp  pillow.bmp --recolour 1=2,2=1

  # The strip in true colour, as Pillow's convert('RGB') leaves it (saved as a
  # 24-bit BMP and as a PNG), into the font's palette, beside cp of it and Pillow's quantize to the same palette
  # (which picks the nearest colour, not the exact one). Then info of the
  # maximal font beside info of the sample font. Peaks of memory in MB.
  for rgb in max-rgb.bmp max-rgb.png; do
    [ -f "$rgb" ] || "$pillow" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2])' \
      "$(input max.png)" "$rgb"
    echo
    echo "  $rgb $(stat -c %s "$rgb") bytes:"
    printf '  %-11s %8s %11s %7s %8s %8s %8s\n' road cp letterkiln "x cp" Pillow "x Pillow" "peak MB"
    cp=$(best cp "$rgb" "copy.${rgb##*.}")
    lk=$(best "$cli" import "$rgb" out.fon --into-palette max.fon)
    pil=$(best "$pillow" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).quantize(palette=Image.open(sys.argv[2]), dither=0).save(sys.argv[3])' \
      "$rgb" "$(input max.png)" pillow.bmp)
    printf '  %-11s %8s %11s %7s %8s %8s %8s\n' "into pal." "$(ms "$cp")" "$(ms "$lk")" "$(ratio "$lk" "$cp")" "$(ms "$pil")" \
      "$(ratio "$lk" "$pil")" "$(peak "$cli" import "$rgb" out.fon --into-palette max.fon)"
  done
  cp "$sample" sample.fon
  echo
  printf '  %-22s %8s %8s\n' road ms "peak MB"
  for f in max.fon sample.fon; do
    printf '  %-22s %8s %8s\n' "info $f" "$(ms "$(best "$cli" info "$f")")" "$(peak "$cli" info "$f")"
  done
done

# coverage streams its text: a 100 MB UTF-8 text of Czech words, against iconv
# turning the same file into 1250, in time and in peak memory.
makeText() {
  "$pillow" - "$1" <<'PYEND'
import random, sys
random.seed(2)
words = "Příliš žluťoučký kůň úpěl ďábelské ódy. The quick brown fox, řeka Šumava čeština!".split()
with open(sys.argv[1], "w", encoding="utf-8") as f:
    size = 0
    while size < 100 << 20:
        line = " ".join(random.choice(words) for _ in range(12)) + "\n"
        f.write(line)
        size += len(line.encode())
PYEND
}
peakKb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
cd "${folders[0]}"
makeText text.txt
coverage() { "$cli" coverage max.fon text.txt || true; }
lk=$(best coverage)
ic=$(best iconv -f utf-8 -t cp1250 text.txt)
echo
echo "coverage of a $(stat -c %s text.txt)-byte UTF-8 text with max.fon, best of $runs runs, ms; peak memory, MB"
echo "(with max.fon, and with the sample font, whose 23 KB leave the text's share alone):"
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
printf '  %-11s %8s %10s %7s %9s %13s %13s\n' road iconv letterkiln "x iconv" "iconv MB" "letterkiln MB" "sample font MB"
printf '  %-11s %8s %10s %7s %9s %13s %13s\n' coverage "$(ms "$ic")" "$(ms "$lk")" "$(ratio "$lk" "$ic")" \
  "$(mb "$(peakKb iconv -f utf-8 -t cp1250 text.txt)")" "$(mb "$(peakKb "$cli" coverage max.fon text.txt)")" \
  "$(mb "$(peakKb "$cli" coverage "$sample" text.txt)")"
rm -f text.txt
