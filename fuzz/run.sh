#!/usr/bin/env bash
# run.sh BUILD SECONDS [WORKERS]: builds the fuzz targets in BUILD, writes their
# seeds and runs each target for SECONDS (with WORKERS processes, default 1).
# The corpus grows in BUILD/corpus/TARGET and is kept for the next run; a crash,
# leak, timeout or failed check is saved in BUILD/artifacts/ and fails the run.
set -euo pipefail
build=${1:?usage: run.sh BUILD SECONDS [WORKERS]}
seconds=${2:?usage: run.sh BUILD SECONDS [WORKERS]}
workers=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)

# The main project, with clang, the core alone and the fuzz targets. A build
# folder once configured from fuzz/ alone (or with another compiler) starts its
# configuration afresh; its corpus stays.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$(dirname "$here")" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLETTERKILN_FUZZ=ON -DLETTERKILN_CORE_ONLY=ON >/dev/null
cmake --build "$build" >/dev/null
bin=$build/bin
bash "$here/make_seeds.sh" "$build/seeds" "$bin/seed_export" "$bin/seed_png" >/dev/null
mkdir -p "$build/artifacts" "$build/logs"

passed=0
failed=0
for entry in fon_load_fuzz:fon road_fuzz:fon bmp_import_fuzz:bmp png_import_fuzz:png charmap_fuzz:map pixelfont_fuzz:pixel; do
  target=${entry%%:*}
  seeds=$build/seeds/${entry##*:}
  corpus=$build/corpus/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus"
  # Inputs up to 1 MB for a BMP, PNG or pixel font, 256 KB for a .fon font, so that
  # files which claim far more than they hold can be found; no single allocation may
  # pass 160 MB.
  max_len=262144
  [ "${entry##*:}" != fon ] && max_len=1048576
  options=(-max_total_time="$seconds" -timeout=10 -max_len=$max_len -malloc_limit_mb=160 -rss_limit_mb=2048
           -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1)
  [ -f "$here/${entry##*:}.dict" ] && options+=(-dict="$here/${entry##*:}.dict")
  [ "$workers" -gt 1 ] && options+=(-fork="$workers")
  if "$bin/$target" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    runs=$(awk '/stat::number_of_executed_units/ {n += $2} END {print n}' "$log")
    echo "fuzz $target: ${seconds} s, ${runs:-?} inputs, $(ls "$corpus" | wc -l) in the corpus, nothing found"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FOUND SOMETHING, see $log" >&2
    grep -E -A25 'ERROR|check failed|runtime error|Test unit written' "$log" | head -60 >&2 || tail -40 "$log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
