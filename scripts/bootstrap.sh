#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need;
# `bootstrap.sh windows` those of the Windows build too (`make windows`): the
# mingw-w64 cross-compilers, Wine to run what they make, NSIS for the installer.
# Does nothing when everything is there; otherwise runs apt-get update once and
# installs what is missing, as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  clang libclang-rt-14-dev clang-format
  libspng-dev zlib1g-dev
  python3 python3-pil imagemagick gimp
  xvfb xdotool x11-utils strace xclip
  fonts-dejavu-core fonts-wine
  console-setup-linux xfonts-base pcf2bdf
  python3-xlib
  llvm
  pandoc dpkg-dev desktop-file-utils appstream bash-completion man-db
  lintian python3-debian
)

if [ "${1:-}" = windows ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    wine wine64 nsis
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "bootstrap: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
