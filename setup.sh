#!/usr/bin/env bash
# Sets up a Debian 12 machine for BRIKKO Classic, builds it, and plays or tests it.
#   ./setup.sh play    install what is missing, build, start the game
#   ./setup.sh test    install what is missing, build plain and with sanitizers, run every test
#   ./setup.sh build   install what is missing and build only
#   ./setup.sh package install what is missing, build, and make the Debian package in build-package/
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev
  libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-liberation2 fonts-dejavu-core fonts-roboto-unhinted
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  librsvg2-bin sox abcmidi imagemagick bc python3 xvfb
  desktop-file-utils appstream
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

# build <preset> [cmake --build options...]: configure and build one of CMakePresets.json's
# configurations in its own folder.
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "$@"
}

case "${1:-play}" in
  build)
    install_missing
    build dev
    ;;
  package)
    install_missing
    build package
    rm -f build-package/brikko_*.deb
    cpack --preset package
    echo "setup: package in $(ls "$(pwd)"/build-package/brikko_*.deb)"
    ;;
  play)
    install_missing
    build dev --target brikko
    exec build/brikko-launcher
    ;;
  test)
    install_missing
    build dev
    ctest --preset dev -j "$jobs"
    build asan
    ctest --preset asan -j "$jobs"
    echo "setup: every test passed, plain and with AddressSanitizer + UndefinedBehaviorSanitizer"
    ;;
  *)
    echo "usage: $0 play|test|build|package" >&2
    exit 2
    ;;
esac
