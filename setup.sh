#!/usr/bin/env bash
# Sets up a Debian 12 machine for BRIKKO Classic, builds it, and plays or tests it.
#   ./setup.sh play    install what is missing, build, start the game
#   ./setup.sh test    install what is missing, build plain and with sanitizers, run every test
#   ./setup.sh build   install what is missing and build only
#   ./setup.sh package install what is missing and build the Debian package (into ..) as Debian does
#   ./setup.sh package-test      run the package's own tests on the installed package (as root)
#   ./setup.sh package-twice     build the package twice in other folders and compare the two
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
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus libpulse-dev
  file dpkg-dev debhelper lintian autopkgtest
)

package_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    package_installed "$p" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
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

# The version of the package, from the newest entry of debian/changelog.
package_version() { dpkg-parsechangelog -S Version; }
changes_file() { echo "../brikko_$(package_version)_$(dpkg --print-architecture).changes"; }

# Two builds of the package from the source package, compared byte for byte; the second in a
# folder of another name and length, another time zone, language and umask. A difference names
# the files that differ.
reproducible_builds() {
  local tmp arch version
  tmp=$(mktemp -d)
  arch=$(dpkg --print-architecture)
  version=$(package_version)
  debian/rules clean >/dev/null
  dpkg-source --build . >/dev/null
  mv "../brikko_$version.dsc" "../brikko_$version.tar.xz" "$tmp/"
  local -A vary=([first]="TZ=UTC LC_ALL=C.UTF-8" [second-build]="TZ=Pacific/Kiritimati LC_ALL=C")
  for side in first second-build; do
    mkdir "$tmp/$side"
    [[ $side == first ]] && umask 022 || umask 002
    (cd "$tmp/$side" && export ${vary[$side]} && dpkg-source -x "../brikko_$version.dsc" src >/dev/null &&
      cd src && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b >../build.log 2>&1) ||
      { tail -n 30 "$tmp/$side/build.log" >&2; echo "setup: the $side build failed" >&2; return 1; }
  done
  umask 022
  local a=$tmp/first/brikko_${version}_$arch.deb b=$tmp/second-build/brikko_${version}_$arch.deb
  if cmp -s "$a" "$b"; then
    echo "setup: two builds gave the same package, sha256 $(sha256sum <"$a" | cut -c1-16)…"
    rm -rf "$tmp"
    return 0
  fi
  mkdir "$tmp/a" "$tmp/b"
  dpkg-deb -R "$a" "$tmp/a"
  dpkg-deb -R "$b" "$tmp/b"
  diff -rq "$tmp/a" "$tmp/b" >&2 || true
  echo "setup: the two builds differ (both kept in $tmp)" >&2
  return 1
}

case "${1:-play}" in
  build)
    install_missing
    build dev
    ;;
  package)
    install_missing
    dpkg-buildpackage -us -uc -b
    # The source package too, so that lintian checks both; every error and warning fails.
    debian/rules clean
    dpkg-source --build .
    lintian --pedantic --fail-on error,warning "../brikko_$(package_version).dsc" "$(changes_file)"
    echo "setup: package in ../brikko_$(package_version)_$(dpkg --print-architecture).deb"
    ;;
  package-test)
    install_missing
    # The tests in debian/tests on the package built by ./setup.sh package, installed here for the
    # run: a game that was not installed before is removed again afterwards, whatever the result.
    installed_before=false
    package_installed brikko && installed_before=true
    status=0
    autopkgtest --no-built-binaries "../brikko_$(package_version)_$(dpkg --print-architecture).deb" . -- null ||
      status=$?
    if ! $installed_before && package_installed brikko; then
      echo "setup: removing the brikko package the tests installed"
      as_root dpkg --remove brikko >/dev/null
    fi
    exit "$status"
    ;;
  package-twice)
    install_missing
    reproducible_builds
    ;;
  play)
    install_missing
    build dev --target brikko
    exec build/brikko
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
    echo "usage: $0 play|test|build|package|package-test|package-twice|ci" >&2
    exit 2
    ;;
esac
