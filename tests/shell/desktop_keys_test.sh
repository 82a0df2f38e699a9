#!/usr/bin/env bash
# The real program's keys and focus on a virtual X display with a window manager, where the
# window manager and the toolkit decide which window a key or a focus change reaches.
#   desktop_keys_test.sh PROGRAM ARCHIVE CASE
# Cases: save-taps | top10-first-enter | held-keys | strip-focus-lost | strip-drag
# The game window's state is read from its pictures (ImageMagick, which the build needs too).
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

folder=$tmp/data

# dialog TITLE WIDTH: prints the visible window of that title and outer width (two dialogs may
# share a title), waiting up to 10 s for it.
dialog() {
  local tries=50 w
  while ((tries-- > 0)); do
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
      [[ $WIDTH == "$2" ]] && { echo "$w"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# shown WINDOW: the window is on the screen.
shown() {
  local all
  all=$(xdotool search --onlyvisible --name . 2>/dev/null || true)
  grep -qx "$1" <<<"$all"
}

# gone WINDOW: the window is no longer shown within 3 s.
gone() {
  local tries=15
  while ((tries-- > 0)); do
    shown "$1" || return 0
    sleep 0.2
  done
  return 1
}

# tap KEY: pressed and let go in one go, as a loaded machine or a remote keyboard sends them.
tap() { xdotool key --delay 0 "$1"; }

# shot NAME GEOMETRY: a picture of a part of the game window (WxH+X+Y).
shot() {
  import -window "$win" "$tmp/$1-full.png"
  convert "$tmp/$1-full.png" -crop "$2" +repage "$tmp/$1.png"
}
# same A B: the two pictures are equal, pixel for pixel.
same() { [[ $(compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 || true) == 0 ]]; }

# The caption strip, where the inactive picture shows, and the well.
strip=213x25+5+5 well=144x289+4+47

# caption_and_well: pictures of the caption strip, and of the well twice, 3.5 s apart: two
# falling steps at level 1, unless the game is paused.
caption_and_well() {
  shot caption "$strip"
  shot well1 "$well"
  sleep 3.5
  shot well2 "$well"
}

# press_strip: the left button pressed on the drag strip and held.
press_strip() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 60)) $((Y + 12))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.5
}

# Slot 1 of the slot dialog, at its place in the dialog.
click_slot_one() {
  xdotool mousemove --window "$1" 87 61 click 1
}

# quit_game: the game ends as the desktop ends it, and as it should.
quit_game() {
  kill -TERM "$game"
  ended "$game" 10
  [[ $code == 0 ]] || fail "exit status $code"
  closed_cleanly "$folder"
}

case $case in
  save-taps)
    # Each save's name is answered by one quick Enter: every one of them is taken.
    start_game "$folder"
    play
    for n in 1 2 3 4 5 6; do
      keys F2
      slots=$(dialog 'Save game' 175) || fail "save $n: no slot dialog"
      click_slot_one "$slots"
      name=$(dialog 'Save game' 298) || fail "save $n: no name dialog"
      sleep 0.3
      xdotool key ctrl+a
      xdotool type --delay 20 "game$n"
      tap Return
      gone "$name" || fail "save $n: the name dialog ignored Enter"
      sleep 0.3
      grep -qa "game$n" "$folder/brikko1.sav" || fail "save $n: the slot does not hold game$n"
    done
    quit_game
    ;;
  top10-first-enter)
    # The first game over of a new player: no record table yet. Enter answers the result, Space
    # the table's message, and the first Enter in the name dialog is taken.
    start_game "$folder"
    play
    for _ in $(seq 60); do # dropping every figure fills the well in a few seconds
      xdotool search --onlyvisible --name '^FINAL$' >/dev/null 2>&1 && break
      tap space
      sleep 0.4
    done
    wait_window FINAL
    sleep 0.3
    keys Return
    wait_window TOP10 # the message comes first
    sleep 0.3
    tap space
    name=$(dialog TOP10 291) || fail "no name dialog"
    sleep 0.3
    xdotool type --delay 20 kim
    tap Return
    gone "$name" || fail "the name dialog ignored the first Enter"
    wait_window 'The table of records'
    grep -qa kim "$folder/brikko.top" || fail "kim is not in the table"
    tap Return
    quit_game
    ;;
  held-keys)
    # Space held from the game into its end answers nothing; keys held in the name edit repeat.
    start_game "$folder"
    play
    xdotool keydown space # every figure drops as it comes in
    final=$(find_window 30 --onlyvisible --name '^FINAL$') || fail "the game did not end"
    sleep 1.5
    shown "$final" || { xdotool keyup space; fail "Space held from the game answered the result"; }
    xdotool keyup space
    sleep 0.3
    keys Return
    wait_window TOP10
    sleep 0.3
    tap space
    name=$(dialog TOP10 291) || fail "no name dialog"
    sleep 0.3
    xdotool type --delay 20 abcdefgh
    xdotool keydown BackSpace
    sleep 2
    xdotool keyup BackSpace
    xdotool keydown k
    sleep 1.5
    xdotool keyup k
    tap Return
    gone "$name" || fail "the name dialog ignored Enter"
    wait_window 'The table of records'
    grep -qa kkkk "$folder/brikko.top" || fail "a held letter did not repeat"
    ! grep -qa ab "$folder/brikko.top" || fail "a held Backspace did not repeat"
    tap Return
    quit_game
    ;;
  strip-focus-lost)
    # Another program takes the focus while the strip is held: once the button is let go the
    # game is paused behind it and shows that it is inactive.
    start_game "$folder"
    play
    sleep 0.5
    shot active "$strip"
    press_strip
    xev -geometry 200x200+700+500 >/dev/null 2>&1 &
    pids+=($!)
    find_window 10 --onlyvisible --name '^Event Tester$' >/dev/null || fail "xev did not open"
    sleep 1
    [[ $(xdotool getactivewindow) != "$win" ]] || fail "xev did not take the focus"
    xdotool mouseup 1
    sleep 1
    caption_and_well
    ! same caption active || fail "no inactive picture"
    same well1 well2 || fail "the game ran on behind the other program"
    quit_game
    ;;
  strip-drag)
    # A real drag moves the window and neither pauses the game nor shows it inactive.
    start_game "$folder"
    play
    sleep 0.5
    shot active "$strip"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    before="$X $Y"
    press_strip
    for _ in $(seq 10); do
      xdotool mousemove_relative 5 5
      sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [[ "$X $Y" != "$before" ]] || fail "the window did not move"
    [[ $(xdotool getactivewindow) == "$win" ]] || fail "the game lost the focus"
    caption_and_well
    same caption active || fail "the inactive picture after a drag"
    ! same well1 well2 || fail "a drag paused the game"
    quit_game
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok: $case"
