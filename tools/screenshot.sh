#!/usr/bin/env bash
# Makes the README's screenshots: runs the built game under a virtual X display in a scratch
# folder, starts a game, lets a few figures fall and land, and saves the game window.
#   tools/screenshot.sh BUILD_DIR OUTPUT.png [SCALE [ZOOM]]
# SCALE (1 by default) is the screen's pixel ratio, as QT_SCALE_FACTOR gives it; ZOOM (100 by
# default) the game's own zoom in percent, as the player's preferences hold it.
# Needs Xvfb, xdotool and ImageMagick (apt-get install xvfb xdotool imagemagick).
set -euo pipefail
build=$(readlink -f "$1")
out=$(readlink -f "$2")
scale=${3:-1}
zoom=${4:-100}
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$build/brikko.dat" "$work/"
# The player's own preferences stay out of it.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/brikko"
[[ $zoom == 100 ]] || printf '[window]\nzoom=%s\n' "$zoom" >"$XDG_CONFIG_HOME/brikko/preferences.ini"
display=":$((200 + RANDOM % 500))"
Xvfb "$display" -screen 0 "$(awk -v s="$scale" -v z="$zoom" 'BEGIN { printf "%dx%d", 800 * s * z / 100, 600 * s * z / 100 }')x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
(cd "$work" && QT_SCALE_FACTOR=$scale exec "$build/brikko") >/dev/null 2>&1 &
game=$!
sleep 3
window() { xdotool search --name "Brikko Classic 1.05" | head -n1; }
# Without a sound device the game first says so; Return answers that box.
[[ -n $(xdotool search --name "^BRIKKO$" 2>/dev/null) ]] && xdotool key Return && sleep 0.5
xdotool windowactivate --sync "$(window)" 2>/dev/null || true
xdotool key F4 && sleep 0.7 && xdotool key Return && sleep 0.5
moves=("Left Left Left space" "Right Right Right space" "Up Left space" "Up Right Right space" "space" "Left Left Up space" "Right space")
for m in "${moves[@]}"; do
  for k in $m; do xdotool key "$k"; sleep 0.12; done
  sleep 1.2
done
sleep 0.6
import -window "$(window)" "$out"
echo "screenshot: $out"
