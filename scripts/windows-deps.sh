#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links, from Debian 12's own
# source packages, with mingw-w64 (posix threads), into
#   ${LETTERKILN_WINDOWS_CACHE:-$HOME/.cache/letterkiln-windows}/prefix
# zlib, libspng (shared and static), CLI11, GoogleTest, then Qt's qtbase
# (shared; Widgets, Test and the windows, offscreen and minimal platforms).
# The sources come through a deb-src list of its own in the cache, so /etc/apt
# is left alone. Each library leaves a stamp when done: a second run only
# checks the stamps.
#   scripts/windows-deps.sh [base|qt|all]     (base: everything but qtbase)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${LETTERKILN_WINDOWS_CACHE:-$HOME/.cache/letterkiln-windows}
prefix=$cache/prefix
jobs=${WINDOWS_DEPS_JOBS:-6}
what=${1:-all}
toolchain=$here/cmake/mingw-w64.cmake
host=x86_64-w64-mingw32
suite=bookworm

mkdir -p "$cache"/{src,build,stamps,apt/lists/partial,apt/archives/partial} "$prefix"
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix
export LETTERKILN_WINDOWS_PREFIX=$prefix

log() { echo "windows-deps: $*"; }
stamp() { echo "$cache/stamps/$1"; }
done_already() { [ -e "$(stamp "$1")" ]; }
# Builds library $1 unless stamped; two runs on one cache wait for each other
# library by library.
build() {
  done_already "$1" && return
  (
    flock 9
    done_already "$1" || "build_$1"
  ) 9>"$cache/lock.$1"
}

apt_opts=(
  -o "Dir::Etc::sourcelist=$cache/apt/sources.list"
  -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt"
  -o "Dir::Cache::archives=$cache/apt/archives"
  -o "APT::Sandbox::User=$(id -un)"
  -o "Debug::NoLocking=1"
)

# Unpacks Debian's source package $1 into src/ once and prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" -print -quit)
  if [ -z "$dir" ]; then
    exec 8>"$cache/lock.apt"
    flock 8
    if ! done_already apt-lists; then
      echo "deb-src http://deb.debian.org/debian $suite main" >"$cache/apt/sources.list"
      log "reading Debian's source index" >&2
      apt-get "${apt_opts[@]}" update -q >&2
      touch "$(stamp apt-lists)"
    fi
    log "fetching the source of $pkg" >&2
    (cd "$cache/src" && apt-get "${apt_opts[@]}" source -q --download-only "$pkg" >&2 &&
      for dsc in "$pkg"_*.dsc; do dpkg-source --no-check -x "$dsc" >&2; done)
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" -print -quit)
  fi
  [ -n "$dir" ] || { echo "windows-deps: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

cmake_build() { # <name> <source> [cmake options...]
  local name=$1 src=$2
  shift 2
  rm -rf "$cache/build/$name"
  cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$cache/build/$name.log"
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log"
  cmake --install "$cache/build/$name" >>"$cache/build/$name.log"
}

build_zlib() {
  local src
  src=$(fetch zlib)
  log "building zlib"
  rm -rf "$cache/build/zlib" && cp -a "$src" "$cache/build/zlib"
  # Debian's tarball lacks win32/zlib1.rc, which the Windows makefiles want:
  # the static library made by configure is all libspng needs.
  (cd "$cache/build/zlib" &&
    CHOST=$host CC=$host-gcc-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix \
      ./configure --static --prefix="$prefix" >build.log &&
    make -j "$jobs" >>build.log &&
    make install >>build.log)
  touch "$(stamp zlib)"
}

build_spng() {
  local src
  src=$(fetch libspng)
  log "building libspng"
  # Its static-only build fails: build both; the programs link the static one.
  cmake_build spng "$src" -DSPNG_SHARED=ON -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF
  # The programs ask pkg-config for spng (as Debian names it) and get the
  # static library, so they need no libspng DLL.
  cat >"$prefix/lib/pkgconfig/spng.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: spng
Description: PNG decoding and encoding library (static)
Version: $(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/libspng.pc")
Requires: zlib
Libs: -L\${libdir} -lspng_static -lm
Cflags: -I\${includedir} -DSPNG_STATIC
PC
  touch "$(stamp spng)"
}

build_cli11() {
  local src
  src=$(fetch cli11)
  log "installing CLI11"
  cmake_build cli11 "$src" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF
  touch "$(stamp cli11)"
}

build_gtest() {
  local src
  src=$(fetch googletest)
  log "building GoogleTest"
  cmake_build gtest "$src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON
  touch "$(stamp gtest)"
}

build_qtbase() {
  local src
  src=$(fetch qt6-base)
  log "building Qt's qtbase (a few minutes at -j $jobs; log: $cache/build/qtbase.log)"
  # Debian's source lacks the tablet library (tabletevent off); the bundled
  # freetype, harfbuzz, png, jpeg and pcre2 stand in for the system's.
  cmake_build qtbase "$src" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON
  touch "$(stamp qtbase)"
}

# Qt is used under the LGPL: its licence texts, those of the libraries bundled
# into its DLLs and Debian's record of who holds what travel with the DLLs.
build_qtlicences() {
  local src dest=$prefix/share/licenses/qtbase
  src=$(fetch qt6-base)
  rm -rf "$dest" && mkdir -p "$dest/3rdparty"
  cp "$src"/LICENSES/*.txt "$dest/"
  cp "$src/debian/copyright" "$dest/debian-copyright.txt"
  local lib file
  for lib in freetype harfbuzz-ng libpng libjpeg pcre2 zlib md4c double-conversion; do
    while IFS= read -r file; do
      cp "$file" "$dest/3rdparty/$lib-$(basename "$file")"
    done < <(find "$src/src/3rdparty/$lib" -maxdepth 3 \( -iname 'LICEN[SC]E*' -o -iname 'COPYING*' -o -iname 'FTL.TXT' \))
  done
  touch "$(stamp qtlicences)"
}

case $what in
  base | all)
    build zlib
    build spng
    build cli11
    build gtest
    ;;&
  qt | all)
    build qtbase
    build qtlicences
    ;;
  base) ;;
  *)
    echo "usage: $0 [base|qt|all]" >&2
    exit 2
    ;;
esac
log "libraries ready in $prefix"
