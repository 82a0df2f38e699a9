# The shared part of the real-program tests on a virtual X display with a window manager:
# the display, openbox, and the helpers that start the game and type into it as a player does.
# Sourced by a test script after it has set program, archive, case and (optionally) argument.
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
for tool in Xvfb openbox xdotool xev; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

fail() { echo "FAIL ($case${argument:+ $argument}): $*" >&2; exit 1; }

tmp=$(mktemp -d)
chmod 755 "$tmp"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The display: Xvfb picks a free number and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 200); do [[ -s $tmp/display ]] && break; sleep 0.1; done
[[ -s $tmp/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$tmp/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_DATA_HOME XDG_CONFIG_HOME || true
# A home of the test's own: a start outside a folder with the archive plays in the data folder
# under it, and the preferences are written there, never into the home of whoever runs the tests.
export HOME=$tmp/home
mkdir -p "$HOME"
# In a sanitizer build the toolkit's own leaks at exit are not these tests' business.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# as_player COMMAND...: as root no file is unreadable and no folder read-only, so such cases
# run as nobody, with copies of the program and the archive beside it that nobody can reach (the
# build folder may lie in root's home).
as_player() {
  if [[ $(id -u) == 0 ]]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
reachable_copies() {
  mkdir -p "$tmp/bin"
  cp "$program" "$tmp/bin/brikko"
  cp "$archive" "$tmp/bin/brikko.dat"
  chmod 755 "$tmp/bin" "$tmp/bin/brikko"
  chmod 644 "$tmp/bin/brikko.dat"
  program=$tmp/bin/brikko archive=$tmp/bin/brikko.dat
}

# find_window SECONDS SEARCH...: waits for a window xdotool's search finds and prints it. The
# search is repeated rather than left to --sync, which fails when a window (the splash) goes
# away while it looks.
find_window() {
  local tries=$(($1 * 5))
  shift
  local found
  while ((tries-- > 0)); do
    found=$(xdotool search "$@" 2>/dev/null | head -n1 || true)
    [[ -n $found ]] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

# start_game FOLDER: the program in FOLDER; sets game to its process id and win to its window.
start_game() {
  mkdir -p "$1"
  [[ -e $1/brikko.dat ]] || cp "$archive" "$1/brikko.dat"
  (cd "$1" && exec "$program") >"$1/program.log" 2>&1 &
  game=$!
  pids+=("$game")
  win=$(find_window 20 --all --onlyvisible --pid "$game" --name '^Brikko Classic 1.05$') ||
    fail "the game window did not appear"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
}

# keys KEY...: typed into the window that has the focus, one after another.
keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.3
  done
}

# wait_window NAME: a window of that title appears.
wait_window() {
  find_window 10 --onlyvisible --name "^$1\$" >/dev/null || fail "no window '$1'"
}

# ended PID SECONDS: the process ends within the time; sets code to its exit status.
ended() {
  local left=$(($2 * 10))
  while kill -0 "$1" 2>/dev/null && ((left-- > 0)); do sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "process $1 still running after $2 s"
  code=0
  wait "$1" || code=$?
}

# closed_cleanly FOLDER: the settings written, no temporary file, no lock left behind.
closed_cleanly() {
  [[ -f $1/brikko.bri ]] ||
    fail "brikko.bri not written (exit status ${code:-unknown}; the program's last words:" \
      "$(tail -n 5 "$1/program.log" 2>/dev/null | tr '\n' '|'))"
  [[ $(stat -Lc %s "$1/brikko.bri") == 532 ]] || fail "brikko.bri is not 532 bytes"
  local left
  left=$(cd "$1" && ls Bri* brikko.lock 2>/dev/null || true)
  [[ -z $left ]] || fail "left behind: $left"
}

# A game in progress, as the player starts one: F4, then Enter on the new-game dialog.
play() {
  keys F4
  wait_window 'New game'
  keys Return
}

# The quit question proves the game is running.
ask_quit() {
  keys F10
  wait_window 'BRIKKO Classic Quit'
}
