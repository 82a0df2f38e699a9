# Shared by the installed-game tests, sourced after each has set name: re-runs the test under
# xvfb-run, then (on the display) starts openbox, gives the player a fresh home, and offers the
# helpers the tests type into the game with.
set -eu

if [ -z "${BRIKKO_ON_DISPLAY:-}" ]; then
  BRIKKO_ON_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$@"
fi

fail() { echo "FAIL ($name): $*" >&2; exit 1; }

work=${AUTOPKGTEST_TMP:-$(mktemp -d)}
export HOME=$work/home
rm -rf "$HOME"
mkdir -p "$HOME"
unset XDG_DATA_HOME WAYLAND_DISPLAY QT_QPA_PLATFORM || true
data=$HOME/.local/share/brikko
# The installed command; another (an unpacked package) only when trying the tests out.
command=${BRIKKO_COMMAND:-/usr/games/brikko}

openbox >/dev/null 2>&1 &
wm=$!
game=
trap 'kill $wm ${game:-} 2>/dev/null || true' EXIT
sleep 1

# find_window SECONDS SEARCH...: the first window xdotool's search finds, asked again and again
# (a window that goes away while --sync waits, as the splash does, fails the wait).
find_window() {
  tries=$(($1 * 5))
  shift
  while [ "$tries" -gt 0 ]; do
    found=$(xdotool search "$@" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    tries=$((tries - 1))
    sleep 0.2
  done
  return 1
}

keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.3
  done
}

wait_window() {
  find_window 15 --onlyvisible --name "^$1\$" >/dev/null || fail "no window '$1'"
}

# start_game: the installed command from the home folder, as a menu starts it; sets game and win.
start_game() {
  (cd "$HOME" && exec "$command") >"$work/$name.log" 2>&1 &
  game=$!
  win=$(find_window 30 --all --onlyvisible --name '^Brikko Classic 1.05$') ||
    fail "the game window did not appear ($(tail -n 5 "$work/$name.log" | tr '\n' '|'))"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
}

# The game's window at its fixed size (it draws its own frame) and painted.
window_painted() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$WIDTH" = 251 ] && [ "$HEIGHT" = 340 ] || fail "the window is ${WIDTH}x$HEIGHT, not 251x340"
  xwd -id "$win" -silent >"$work/$name.xwd" || fail "the window cannot be captured"
  # A painted window is more than one colour: count the distinct bytes past the header.
  colours=$(tail -c 20000 "$work/$name.xwd" | od -An -v -tu1 | tr -s ' ' '\n' | sort -u | wc -l)
  [ "$colours" -gt 8 ] || fail "the window is blank"
}

play_and_quit() {
  keys F4
  wait_window 'New game'
  keys Return
  sleep 2
  keys F10
  wait_window 'BRIKKO Classic Quit'
  keys y
  left=50
  while kill -0 "$game" 2>/dev/null && [ "$left" -gt 0 ]; do sleep 0.2; left=$((left - 1)); done
  kill -0 "$game" 2>/dev/null && fail "still running after F10 and y"
  code=0
  wait "$game" || code=$?
  game=
  [ "$code" = 0 ] || fail "exit status $code ($(tail -n 5 "$work/$name.log" | tr '\n' '|'))"
}

# The data folder holds the settings and no temporary or lock file.
closed_cleanly() {
  [ -f "$data/brikko.bri" ] || fail "no brikko.bri in $data"
  [ -L "$data/brikko.dat" ] || fail "brikko.dat is not linked into $data"
  left=$(cd "$data" && ls -A | grep -vxE 'brikko\.(bri|dat|top)' || true)
  [ -z "$left" ] || fail "left in $data: $left"
}
