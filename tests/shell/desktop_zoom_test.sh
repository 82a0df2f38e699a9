#!/usr/bin/env bash
# The zoom of the real program on a virtual X display with a window manager: the keys change the
# window's size at once, a window near the screen's edge is moved back wholly onto it, and the
# zoom is there again at the next start.
#   desktop_zoom_test.sh PROGRAM ARCHIVE CASE
# Cases: keys | right-edge | remembered
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

folder=$tmp/data
export XDG_CONFIG_HOME=$tmp/config
preferences=$XDG_CONFIG_HOME/brikko/preferences.ini

# geometry: sets X, Y, WIDTH and HEIGHT of the game window as the display has it.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

# sized W H: the game window takes that size within 5 s.
sized() {
  local tries=25
  while ((tries-- > 0)); do
    geometry
    [[ $WIDTH == "$1" && $HEIGHT == "$2" ]] && return 0
    sleep 0.2
  done
  fail "the window is ${WIDTH}x$HEIGHT, not $1x$2"
}

# quit_game: the game ends as the desktop ends it, and as it should.
quit_game() {
  kill -TERM "$game"
  ended "$game" 10
  [[ $code == 0 ]] || fail "exit status $code"
  closed_cleanly "$folder"
}

case $case in
  keys)
    # Each key at once, a game going on: larger twice (Plus and its unshifted "="), smaller, back
    # to 1x; the game still asks before it quits.
    start_game "$folder"
    sized 251 340
    play
    keys ctrl+plus
    sized 377 510
    keys ctrl+equal
    sized 502 680
    keys ctrl+minus
    sized 377 510
    keys ctrl+0
    sized 251 340
    ask_quit
    keys Escape
    quit_game
    ;;
  right-edge)
    # Near the right edge, 2x would leave the screen: the window is moved back onto it, its top
    # kept.
    start_game "$folder"
    sized 251 340
    xdotool windowmove "$win" 700 40
    sleep 0.5
    geometry
    [[ $X == 700 && $Y == 40 ]] || fail "the window did not go to 700,40 but to $X,$Y"
    keys ctrl+plus ctrl+plus
    sized 502 680
    [[ $X == $((1024 - 502)) && $Y == 40 ]] || fail "at 2x the window stands at $X,$Y"
    quit_game
    ;;
  remembered)
    # Chosen once, the zoom is written to the preferences and the next start opens at it.
    start_game "$folder"
    sized 251 340
    keys ctrl+plus
    sized 377 510
    quit_game
    grep -qx 'zoom=150' "$preferences" || fail "the preferences hold: $(tr '\n' '|' <"$preferences")"
    start_game "$folder"
    sized 377 510
    quit_game
    ;;
  *)
    fail "unknown case $case"
    ;;
esac
echo "PASS ($case)"
