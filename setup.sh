#!/usr/bin/env bash
# Sets up a Debian 12 machine for BRIKKO Classic, builds it, and plays or tests it.
#   ./setup.sh play    install what is missing, build, start the game
#   ./setup.sh test    install what is missing, build plain and with sanitizers, run every test
#   ./setup.sh build   install what is missing and build only
#   ./setup.sh package install what is missing, build, and make the Debian package in build-package/
#   ./setup.sh ci      what CI runs: the source checks, then test's builds with warnings as errors
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev libxcb1-dev
  libsdl2-dev libfluidsynth-dev timgm6mb-soundfont
  libfontconfig-dev fonts-liberation2 fonts-dejavu-core fonts-roboto-unhinted
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  librsvg2-bin sox abcmidi imagemagick bc python3 xvfb
  desktop-file-utils appstream
  qt6-wayland openbox xdotool x11-utils weston
  file dpkg-dev lintian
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

# every_test [ci-]: builds and runs the plain tests, the AddressSanitizer + UndefinedBehaviorSanitizer
# tests with the short fuzz runs, and the tests under ThreadSanitizer (all but the few its preset
# leaves out); with ci-, through CI's presets, which treat warnings as errors.
every_test() {
  local ci=${1:-}
  build "${ci}dev"
  ctest --preset "${ci}dev" -j "$jobs"
  build "${ci}asan"
  ctest --preset "${ci}asan" -j "$jobs"
  build "${ci}tsan"
  ctest --preset "${ci}tsan" -j "$jobs"
}

# Every C++ source must be as clang-format leaves it, and the build must name every part of itself:
# no globbed sources, no deferred links, no folder-wide include paths.
check_sources() {
  find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror ||
    { echo "setup: format the files above with clang-format -i" >&2; return 1; }
  if find . -path ./build\* -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 |
    xargs -0 grep -nE '^\s*(file\(GLOB|cmake_language\(DEFER|include_directories\()'; then
    echo "setup: the build must list its folders and sources by name" >&2
    return 1
  fi
  echo "setup: the C++ sources are formatted and the build names its parts"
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
    deb=$(ls "$(pwd)"/build-package/brikko_*.deb)
    # Every tag but the one the README explains fails the package.
    lintian --fail-on error,warning --suppress-tags package-section-games-but-contains-no-game "$deb"
    echo "setup: package in $deb"
    ;;
  play)
    install_missing
    build dev --target brikko
    exec build/brikko-launcher
    ;;
  test | ci)
    install_missing
    # CI, asked for by name or by BRIKKO_CI on the test command: the same tests behind its guard
    # rails.
    if [[ $1 == ci || -n ${BRIKKO_CI:-} ]]; then
      check_sources
      every_test ci-
      echo "setup: CI passed: format, warnings as errors, every test plain and with sanitizers"
    else
      every_test
      echo "setup: every test passed: plain, with AddressSanitizer + UndefinedBehaviorSanitizer," \
        "and with ThreadSanitizer"
    fi
    ;;
  *)
    echo "usage: $0 play|test|build|package|ci" >&2
    exit 2
    ;;
esac
