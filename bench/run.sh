#!/usr/bin/env bash
# Runs every benchmark that was built, then times letterkiln-cli's roads on the
# maximal font against copying the same input, and against Pillow and
# ImageMagick doing the same work, side by side in the same run: in a folder in
# memory (tmpfs) and in one on the disk of the build folder. Ends with each goal
# beside its figure of the run.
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
# zlib inflating a PNG's image data and nothing else: the floor of the PNG roads.
floor=$(realpath "$build/bin/inflate_floor")
sample=$(realpath "$(dirname "$0")/../examples/sample.fon")
pillow=/usr/bin/python3
folders=()
goals=()
# Each folder holds files only, which go one by one.
trap 'for f in "${folders[@]}" "${policy:-}"; do [ -n "$f" ] && rm -f -- "$f"/* && rmdir -- "$f"; done' EXIT
[ -d /dev/shm ] && folders+=("$(mktemp -d /dev/shm/letterkiln-bench.XXXXXX)")
folders+=("$(mktemp -d "$(realpath "$build")/letterkiln-bench.XXXXXX")")

# ImageMagick itself, by its full path: 7's magick, else 6's convert. Debian's
# policy refuses pictures over 16,384 pixels wide and caches those over 256 MiB
# on the disk; a policy of its own lets it take the maximal strip in memory.
magickTool=/usr/bin/magick
[ -x "$magickTool" ] || magickTool=/usr/bin/convert
policy=$(mktemp -d)
cat >"$policy/policy.xml" <<'XMLEND'
<policymap>
  <policy domain="resource" name="width" value="1MP"/>
  <policy domain="resource" name="height" value="1MP"/>
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="memory" value="4GiB"/>
  <policy domain="resource" name="map" value="4GiB"/>
</policymap>
XMLEND
magick() { MAGICK_CONFIGURE_PATH=$policy "$magickTool" "$@"; }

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

# The best of $runs runs of a command, in microseconds; -1 when it fails. A
# command of over a second (the anchors' slowest roads) is run three times.
best() {
  local best=999999999 t0 t1 us n
  for n in $(seq "$runs"); do
    if [ "$n" -gt 3 ] && [ "$best" -gt 1000000 ]; then break; fi
    t0=$(date +%s%N)
    if ! "$@" >/dev/null; then
      echo "failed: $*" >&2
      echo -1
      return
    fi
    t1=$(date +%s%N)
    us=$(( (t1 - t0) / 1000 ))
    [ "$us" -lt "$best" ] && best=$us
  done
  echo "$best"
}
# The peak resident memory of a command, in MB.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | awk '{ kb = $1 } END { printf "%.1f", kb / 1024 }'; }
ms() { awk -v us="$1" 'BEGIN { if (us < 0) printf "failed"; else printf "%.1f", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a < 0 || b <= 0) printf "-"; else printf "%.2f", a / b }'; }
# A goal and the run's figure for it: goal NAME FIGURE LIMIT [UNIT].
goal() {
  local verdict
  verdict=$(awk -v f="$2" -v l="$3" 'BEGIN { print (f == "-" ? "not measured" : f + 0 <= l + 0 ? "met" : "not met") }')
  goals+=("$(printf '  %-52s %8s%s  (goal %s%s)  %s' "$1" "$2" "${4:-}" "$3" "${4:-}" "$verdict")")
}

# A strip input is the CLI's own export of the font, made once.
input() {
  [ -f "$1" ] || "$cli" export max.fon "$1" >/dev/null
  echo "$1"
}

# The durable floor: a copy written and synced to the disk, as every save
# syncs its file.
syncedCopy() { dd if="$1" of="$2" bs=1M conv=fsync status=none; }

# Pillow and ImageMagick reading one picture and writing another.
pillowSave() { "$pillow" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' "$1" "$2"; }

roadHeader() {
  printf '  %-11s %7s %8s %11s %6s %6s %8s %6s %8s %6s\n' road cp "dd fsync" letterkiln "x cp" "x dd" Pillow "x Pil" Magick "x Mag"
}

# One road: letterkiln-cli COMMAND INPUT OUTPUT [OPTION...] against cp of
# INPUT, against dd conv=fsync of it, and against Pillow and ImageMagick
# opening THEIR_INPUT and saving it as THEIR_OUTPUT. Sets lk, cp and synced
# (microseconds) for the goals.
road() {
  local name=$1 command=$2 in out=$4 pin pout=$6
  local -a options=("${@:7}")
  in=$(input "$3")
  pin=$(input "$5")
  local pil mag
  cp=$(best cp "$in" "copy.${in##*.}")
  synced=$(best syncedCopy "$in" "copy.${in##*.}")
  lk=$(best "$cli" "$command" "$in" "$out" "${options[@]}")
  pil=$(best pillowSave "$pin" "$pout")
  mag=$(best magick "$pin" "magick.${pout##*.}")
  printf '  %-11s %7s %8s %11s %6s %6s %8s %6s %8s %6s\n' "$name" "$(ms "$cp")" "$(ms "$synced")" "$(ms "$lk")" \
    "$(ratio "$lk" "$cp")" "$(ratio "$lk" "$synced")" "$(ms "$pil")" "$(ratio "$lk" "$pil")" "$(ms "$mag")" \
    "$(ratio "$lk" "$mag")"
}

# The floor of a PNG road: zlib's inflation of the file's image data as a
# whole process (its file read too), and in the process alone.
# Sets floorUs for the goals.
pngFloor() {
  floorUs=$(best "$floor" "$1")
  printf '  %-11s %11s ms as a process (%s ms in it), letterkiln-cli at %s x it\n' "zlib floor" "$(ms "$floorUs")" \
    "$("$floor" --time "$1")" "$(ratio "$2" "$floorUs")"
}

echo
echo "letterkiln-cli on the maximal font, best of $runs runs, ms; ratios are letterkiln-cli's time over the other's"
echo "(ImageMagick: $("$magickTool" -version | head -1 | cut -d' ' -f2-3)):"
for folder in "${folders[@]}"; do
  cd "$folder"
  fs=$(df --output=fstype . | tail -1)
  makeFont max.fon
  echo
  echo "$fs ($folder), max.fon $(stat -c %s max.fon) bytes, max.bmp $(stat -c %s "$(input max.bmp)") bytes," \
    "max.png $(stat -c %s "$(input max.png)") bytes:"
  roadHeader
  # A road is one line; an input strip of another kind (max.png) is exported
  # from max.fon when a road first asks for it.
  #    name     command  input    output   the others' input and output
  # The goals: in memory against cp; on the disk, where every save syncs,
  # against a copy that syncs too.
  road export   export   max.fon  out.bmp  max.bmp  pillow.bmp
  if [ "$fs" = tmpfs ]; then
    goal "BMP export, $fs, x cp" "$(ratio "$lk" "$cp")" 2
  else
    goal "BMP export, $fs, x dd conv=fsync" "$(ratio "$lk" "$synced")" 1.3
  fi
  road import   import   max.bmp  out.fon  max.bmp  pillow.bmp
  if [ "$fs" = tmpfs ]; then
    goal "BMP import, $fs, x cp" "$(ratio "$lk" "$cp")" 2
  else
    goal "BMP import, $fs, x dd conv=fsync" "$(ratio "$lk" "$synced")" 1.3
  fi
  road "PNG export" export max.fon out.png max.bmp pillow.png
  road "PNG import" import max.png out.fon max.png pillow.bmp
  pngFloor max.png "$lk"
  if [ "$fs" = tmpfs ]; then
    goal "PNG import, $fs, x cp" "$(ratio "$lk" "$cp")" 2
    goal "  zlib's inflation alone (the floor), x cp" "$(ratio "$floorUs" "$cp")" 2
  fi
  # The maximal font has no room for an outline; a recolouring of every glyph.
  road effect   effect   max.fon  out.fon  max.bmp  pillow.bmp --recolour 1=2,2=1

  # The strip in true colour, as Pillow's convert('RGB') leaves it (saved as a
  # 24-bit BMP and as a PNG), into the font's palette, beside cp of it,
  # Pillow's quantize and ImageMagick's -remap to the same palette (both pick
  # the nearest colour, not the exact one), and for the PNG zlib's floor. Peaks
  # of memory in MB.
  for rgb in max-rgb.bmp max-rgb.png; do
    [ -f "$rgb" ] || "$pillow" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2])' \
      "$(input max.png)" "$rgb"
    echo
    echo "  $rgb $(stat -c %s "$rgb") bytes:"
    printf '  %-11s %7s %11s %6s %8s %6s %8s %6s %8s\n' road cp letterkiln "x cp" Pillow "x Pil" Magick "x Mag" "peak MB"
    cp=$(best cp "$rgb" "copy.${rgb##*.}")
    lk=$(best "$cli" import "$rgb" out.fon --into-palette max.fon)
    pil=$(best "$pillow" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).quantize(palette=Image.open(sys.argv[2]), dither=0).save(sys.argv[3])' \
      "$rgb" "$(input max.png)" pillow.bmp)
    mag=$(best magick "$rgb" -dither None -remap "$(input max.png)" -type Palette BMP3:magick.bmp)
    printf '  %-11s %7s %11s %6s %8s %6s %8s %6s %8s\n' "into pal." "$(ms "$cp")" "$(ms "$lk")" "$(ratio "$lk" "$cp")" \
      "$(ms "$pil")" "$(ratio "$lk" "$pil")" "$(ms "$mag")" "$(ratio "$lk" "$mag")" \
      "$(peak "$cli" import "$rgb" out.fon --into-palette max.fon)"
    [ "${rgb##*.}" = png ] && pngFloor "$rgb" "$lk"
    if [ "$fs" = tmpfs ]; then
      goal "into a palette from $rgb, $fs, x cp" "$(ratio "$lk" "$cp")" 5
      [ "${rgb##*.}" = png ] && goal "  zlib's inflation alone (the floor), x cp" "$(ratio "$floorUs" "$cp")" 5
    fi
  done
  cp "$sample" sample.fon
  echo
  printf '  %-22s %8s %8s\n' road ms "peak MB"
  for f in max.fon sample.fon; do
    t=$(best "$cli" info "$f")
    m=$(peak "$cli" info "$f")
    printf '  %-22s %8s %8s\n' "info $f" "$(ms "$t")" "$m"
    if [ "$f" = max.fon ]; then
      maxTime=$t
      maxPeak=$m
    fi
  done
  goal "info of max.fon, $fs, x the sample font's time" "$(ratio "$maxTime" "$t")" 1.5
  goal "info of max.fon, $fs, x the sample font's memory" "$(ratio "$maxPeak" "$m")" 1.05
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
# Characters the font lacks make coverage exit 1; only a crash is a failure.
coverage() { "$cli" coverage max.fon text.txt || [ $? -eq 1 ]; }
lk=$(best coverage)
ic=$(best iconv -f utf-8 -t cp1250 text.txt)
echo
echo "coverage of a $(stat -c %s text.txt)-byte UTF-8 text with max.fon, best of $runs runs, ms; peak memory, MB"
echo "(with max.fon, and with the sample font, whose 23 KB leave the text's share alone):"
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
lkMb=$(mb "$(peakKb "$cli" coverage max.fon text.txt)")
printf '  %-11s %8s %10s %7s %9s %13s %13s\n' road iconv letterkiln "x iconv" "iconv MB" "letterkiln MB" "sample font MB"
printf '  %-11s %8s %10s %7s %9s %13s %13s\n' coverage "$(ms "$ic")" "$(ms "$lk")" "$(ratio "$lk" "$ic")" \
  "$(mb "$(peakKb iconv -f utf-8 -t cp1250 text.txt)")" "$lkMb" "$(mb "$(peakKb "$cli" coverage "$sample" text.txt)")"
goal "coverage of 100 MB, x iconv" "$(ratio "$lk" "$ic")" 1.3
goal "coverage of 100 MB, peak memory" "$lkMb" 16 " MB"
# encode writes the same text as 1250's bytes, as iconv does (checked equal).
le=$(best "$cli" encode text.txt game.bin)
iconv -f utf-8 -t cp1250 text.txt | cmp -s - game.bin || echo "encode differs from iconv" >&2
printf '  %-11s %8s %10s %7s %9s %13s %13s\n' encode "$(ms "$ic")" "$(ms "$le")" "$(ratio "$le" "$ic")" \
  "$(mb "$(peakKb iconv -f utf-8 -t cp1250 text.txt)")" "$(mb "$(peakKb "$cli" encode text.txt game.bin)")" -
rm -f text.txt game.bin

echo
echo "Goals, each with this run's figure:"
printf '%s\n' "${goals[@]}"
