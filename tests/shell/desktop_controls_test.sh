#!/usr/bin/env bash
# The player's own keys in the real program on a virtual X display with a window manager: a key
# given in the Controls dialog (opened from the title strip's menu by the keyboard) moves the
# figure and the game's own key no longer does, in this run and the next.
#   desktop_controls_test.sh PROGRAM ARCHIVE CASE
# Cases: remap-plays
# The figure is seen in the well's pictures (ImageMagick, which the build needs too); the letter
# code that stops the game's timer keeps it still between the pictures.
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

folder=$tmp/data
export XDG_CONFIG_HOME=$tmp/config
preferences=$XDG_CONFIG_HOME/brikko/preferences.ini

well=144x289+4+47
# shot NAME: a picture of the well.
shot() {
  import -window "$win" "$tmp/$1-full.png"
  convert "$tmp/$1-full.png" -crop "$well" +repage "$tmp/$1.png"
}
# same A B: the two pictures are equal, pixel for pixel.
same() { [[ $(compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 || true) == 0 ]]; }

# a_still_game: a game whose figure stands still: the timer stopped by its letter code.
a_still_game() {
  play
  sleep 0.5
  keys h a l t
  sleep 0.5
}

# moves_with KEY NOT_KEY: NOT_KEY leaves the figure where it is, KEY moves it.
moves_with() {
  shot before
  keys "$2"
  shot old
  same before old || fail "$2 still moves the figure"
  keys "$1"
  shot new
  same old new && fail "$1 does not move the figure"
  return 0
}

# leave: the game reset and the program closed, its settings written.
leave() {
  keys F12 F10
  ended "$game" 20
  closed_cleanly "$folder"
}

case $case in
remap-plays)
  start_game "$folder"
  # The menu by the keyboard, its Controls row by its mnemonic.
  keys shift+F10 c
  wait_window Controls
  # "Move left" is the first row, selected: Enter, then its new key; then Tab along to "Ok".
  keys Return Home Tab Tab Tab Tab Tab Tab space
  sleep 0.5
  find_window 1 --onlyvisible --name '^Controls$' >/dev/null && fail "the dialog is still open"
  grep -qx 'moveLeft=Home' "$preferences" ||
    fail "the key is not kept: $(tr '\n' '|' <"$preferences" 2>/dev/null)"
  a_still_game
  moves_with Home Left
  leave

  # The next run plays with the same key.
  start_game "$folder"
  a_still_game
  moves_with Home Left
  leave
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS ($case)"
