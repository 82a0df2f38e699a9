#!/usr/bin/env bash
# The dialogs and message boxes of the real program on a virtual X display with openbox: what
# they tell the window manager, that a minimised modal dialog never stays away while the game is
# on view, and that the record table's own message stands over the table dialog.
#   desktop_dialogs_test.sh PROGRAM ARCHIVE CASE
# Cases: slot-dialog | message-box | table-message
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3 argument=

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
command -v xprop >/dev/null || { echo "SKIP: xprop is not installed"; exit 77; }

folder=$tmp/data

# motif_functions WINDOW: the functions the window states in _MOTIF_WM_HINTS, or "unstated".
motif_functions() {
  local values
  values=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p' | tr -d ' ')
  [[ -n $values ]] || { echo "unstated"; return; }
  local flags functions
  IFS=, read -r flags functions _ <<<"$values"
  if (((flags & 1) == 0)); then echo "unstated"; else echo $((functions)); fi
}

# wm_state WINDOW: Normal, Iconic or Withdrawn, as the window manager sets it.
wm_state() {
  xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'
}

# states_only WINDOW FUNCTIONS WHAT: the hints state exactly these functions (move 4, close 32),
# and the window manager offers no maximising.
states_only() {
  local stated
  stated=$(motif_functions "$1")
  [[ $stated == "$2" ]] || fail "$3 states the functions '$stated' instead of $2"
  local actions
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  [[ $actions != *MAXIMIZE* ]] || fail "$3 may be maximised: $actions"
}

# never_away_alone WINDOW WHAT: minimised through the window manager, the modal window never
# stays away while the game window is on view (openbox minimises the game with it, the whole
# program), and the game brought back brings it back.
never_away_alone() {
  xdotool windowminimize "$1"
  sleep 1
  local state game_state
  state=$(wm_state "$1") game_state=$(wm_state "$win")
  [[ $state == Normal || $game_state != Normal ]] ||
    fail "$2 stayed $state while the game window is on view"
  xdotool windowactivate "$win" >/dev/null 2>&1 || true
  for _ in $(seq 20); do
    sleep 0.1
    state=$(wm_state "$1") game_state=$(wm_state "$win")
    [[ $state == Normal && $game_state == Normal ]] && break
  done
  [[ $game_state == Normal ]] || fail "the game window stayed $game_state"
  [[ $state == Normal ]] || fail "$2 stayed $state when the game came back"
}

# geometry WINDOW: sets X Y WIDTH HEIGHT of the window.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# over_and_above BOX WINDOW: prints "over" when the box stands over the window, centred within
# it and above it in the stacking order, and otherwise what is wrong (and fails).
over_and_above() {
  geometry "$2"
  local wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
  geometry "$1"
  local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
  if ! ((cx >= wx && cx < wx + ww && cy >= wy && cy < wy + wh)); then
    echo "the message at $X,$Y does not stand over the table dialog at $wx,$wy"
    return 1
  fi
  local stacking top
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr -d ' ' | tr , '\n')
  top=$(grep -n -x -e "$(printf '0x%x' "$2")" -e "$(printf '0x%x' "$1")" <<<"$stacking" |
    tail -n1 | cut -d: -f2)
  if [[ $top != "$(printf '0x%x' "$1")" ]]; then
    echo "the message lies under the table dialog"
    return 1
  fi
  echo over
}

case $case in
  slot-dialog)
    start_game "$folder"
    keys F3
    dialog=$(find_window 10 --onlyvisible --name '^Load game$') || fail "no slot dialog"
    sleep 0.3
    states_only "$dialog" 4 "the slot dialog"
    never_away_alone "$dialog" "the slot dialog"
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    keys Escape
    sleep 0.3
    [[ $(wm_state "$dialog") != Normal ]] || fail "the slot dialog did not close"
    keys F10
    ended "$game" 10
    closed_cleanly "$folder"
    ;;
  message-box)
    start_game "$folder"
    play
    keys F10
    box=$(find_window 10 --onlyvisible --name '^BRIKKO Classic Quit$') || fail "no quit question"
    sleep 0.3
    states_only "$box" 36 "the quit question"
    never_away_alone "$box" "the quit question"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    keys y
    ended "$game" 10
    closed_cleanly "$folder"
    ;;
  table-message)
    # No table yet: the table dialog says it made one, over itself, once it is on view.
    start_game "$folder"
    keys F6
    box=$(find_window 10 --onlyvisible --name '^TOP10$') || fail "no message about the table"
    table=$(find_window 2 --onlyvisible --name '^The table of records$') ||
      fail "the message came before the table dialog was on view"
    # The window manager may take a moment to settle both windows.
    for _ in $(seq 20); do
      where=$(over_and_above "$box" "$table") && break
      sleep 0.1
    done
    [[ $where == over ]] || fail "$where"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    keys Return
    sleep 0.5
    xdotool windowactivate --sync "$table" >/dev/null 2>&1 || true
    keys Return
    sleep 0.3
    [[ -f $folder/brikko.top ]] || fail "no table file made"
    keys F10
    ended "$game" 10
    closed_cleanly "$folder"
    ;;
  *) fail "unknown case" ;;
esac
echo "desktop dialogs: $case passed"
