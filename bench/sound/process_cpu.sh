#!/usr/bin/env bash
# The whole game's share of one core, in the two states a player leaves it in longest:
#   idle        no game, music switched off in the settings file: nothing should run at all
#   game+music  a game at level 1 with the music playing
# under a virtual X display with a window manager, on SDL's disk audio driver writing to
# /dev/null, which paces the audio thread in real time as a sound card does (the dummy driver
# does too, but does less work per buffer than a real driver).
#   bench/sound/process_cpu.sh [-s SECONDS] BUILD_DIR [BUILD_DIR...]
# SECONDS (default 60) is the measured stretch of each state; several builds are measured side by
# side in the same run. Needs Xvfb, openbox, xdotool and python3.
set -euo pipefail
seconds=60
if [[ ${1:-} == -s ]]; then
  seconds=$2
  shift 2
fi
[[ $# -ge 1 ]] || { echo "usage: $0 [-s SECONDS] BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
for tool in Xvfb openbox xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The settings file with the music off, the rest as on a first start.
write_settings_without_music() {
  python3 - "$1" <<'EOF'
import struct, sys
def field(text):
    data = text.encode("cp1252")
    return bytes([len(data)]) + data + bytes(255 - len(data))
record = struct.pack("<iiii", 100, 100, -1, 0)
record += field("MS Word - for example...") + field("Not assigned. MSWORD.ICO - for example...")
record += struct.pack("<i", 0)
assert len(record) == 532
open(sys.argv[1], "wb").write(record)
EOF
}

# Starts a build's game in its own folder on a display of its own; sets game and display.
start_game() {
  local build=$1 mode=$2 folder=$3
  mkdir -p "$folder"
  cp "$build/brikko.dat" "$folder/"
  [[ $mode == idle ]] && write_settings_without_music "$folder/brikko.bri"
  display=$(python3 -c 'import random; print(":%d" % random.randint(300, 900))')
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  DISPLAY=$display openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.7
  (cd "$folder" && DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
     exec "$build/brikko") >/dev/null 2>&1 &
  game=$!
  pids+=("$game")
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

printf 'share of one core over %s s (audio: SDL disk driver to /dev/null)\n' "$seconds"
printf '%-40s %10s %12s\n' build idle game+music
ticks=$(getconf CLK_TCK)
declare -A share
for mode in idle game; do
  starts=()
  n=0
  for build in "$@"; do
    start_game "$(readlink -f "$build")" "$mode" "$work/$mode-$n"
    starts+=("$game:$display")
    n=$((n + 1))
  done
  sleep 3
  for entry in "${starts[@]}"; do
    game=${entry%%:*}
    display=${entry#*:}
    if [[ $mode == game ]]; then
      export DISPLAY=$display
      win=$(xdotool search --name "Brikko Classic 1.05" | head -n1 || true)
      [[ -n $win ]] && xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
      xdotool key F4 && sleep 0.7 && xdotool key Return
    fi
  done
  # Past the start-up, and past the moment the idle audio stream is let go.
  sleep 5
  declare -A before
  for entry in "${starts[@]}"; do before[${entry%%:*}]=$(cpu_ticks "${entry%%:*}"); done
  sleep "$seconds"
  n=0
  for entry in "${starts[@]}"; do
    game=${entry%%:*}
    used=$(( $(cpu_ticks "$game") - ${before[$game]} ))
    share["$mode-$n"]=$(python3 -c "print('%.2f %%' % (100.0 * $used / $ticks / $seconds))")
    kill "$game" 2>/dev/null || true
    n=$((n + 1))
  done
done
n=0
for build in "$@"; do
  printf '%-40s %10s %12s\n' "$build" "${share[idle-$n]}" "${share[game-$n]}"
  n=$((n + 1))
done
