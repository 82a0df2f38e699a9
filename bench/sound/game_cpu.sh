#!/usr/bin/env bash
# CPU time of the whole game over a stretch of play: music playing (SDL's dummy driver plays in
# real time without a sound card) and a game running at level 1, under a virtual X display.
#   bench/sound/game_cpu.sh BUILD_DIR [SECONDS]
# Prints the CPU time used and its share of one core. Needs Xvfb and xdotool.
set -euo pipefail
build=$(readlink -f "$1")
seconds=${2:-30}
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$build/brikko.dat" "$work/"
display=":$((200 + RANDOM % 500))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy
sleep 1
(cd "$work" && exec "$build/brikko") >/dev/null 2>&1 &
game=$!
sleep 3
xdotool windowactivate --sync "$(xdotool search --name "Brikko Classic 1.05" | head -n1)" 2>/dev/null || true
xdotool key F4 && sleep 0.7 && xdotool key Return
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
start=$(cpu)
sleep "$seconds"
end=$(cpu)
used=$(echo "($end - $start) / $ticks" | bc -l)
printf 'game + music over %ss: %.2f s CPU, %.1f %% of one core\n' "$seconds" "$used" \
  "$(echo "100 * $used / $seconds" | bc -l)"
