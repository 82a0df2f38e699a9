#!/usr/bin/env bash
# The real program on a virtual X display with a window manager, driven by keys as a player
# drives it, in the ways a desktop ends or restarts programs.
#   desktop_test.sh PROGRAM ARCHIVE LAUNCHER CASE [ARGUMENT]
# Cases: signal SIG | signal-over-question SIG | display-lost | second-start | other-folder |
#        launch-error | read-only-home | unreadable-lock | linked-settings
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 launcher=$3 case=$4 argument=${5:-}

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
unset QT_QPA_PLATFORM WAYLAND_DISPLAY || true
# In a sanitizer build the toolkit's own leaks at exit are not these tests' business.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# as_player COMMAND...: as root no file is unreadable and no folder read-only, so such cases
# run as nobody, with copies of the program, the archive and the launcher that nobody can reach
# (the build folder may lie in root's home).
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
  sed -e "s|^game=.*|game='$tmp/bin/brikko'|" -e "s|^archive=.*|archive='$tmp/bin/brikko.dat'|" \
    "$launcher" >"$tmp/bin/brikko-launcher"
  chmod 755 "$tmp/bin" "$tmp/bin/brikko" "$tmp/bin/brikko-launcher"
  chmod 644 "$tmp/bin/brikko.dat"
  program=$tmp/bin/brikko archive=$tmp/bin/brikko.dat launcher=$tmp/bin/brikko-launcher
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

folder=$tmp/data
case $case in
  signal)
    start_game "$folder"
    play
    kill -s "$argument" "$game"
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    ;;
  signal-over-question)
    start_game "$folder"
    play
    ask_quit
    kill -s "$argument" "$game"
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    ;;
  display-lost)
    start_game "$folder"
    play
    kill "$xvfb"
    ended "$game" 20
    closed_cleanly "$folder"
    ;;
  second-start)
    start_game "$folder"
    first=$game first_win=$win
    xdotool windowminimize --sync "$first_win"
    [[ -z $(xdotool search --all --onlyvisible --pid "$first" --name '^Brikko Classic 1.05$' 2>/dev/null) ]] ||
      fail "the game could not be minimised"
    # The second start ends the desktop's launch feedback itself: it maps no window.
    stdbuf -oL xev -root -event property >"$tmp/root-events" 2>&1 &
    pids+=($!)
    sleep 0.3
    (cd "$folder" && DESKTOP_STARTUP_ID=brikko-test_TIME42 exec "$program") >"$tmp/second.log" 2>&1 &
    second=$!
    pids+=("$second")
    ended "$second" 15
    [[ $code == 0 ]] || fail "the second start ended with $code: $(cat "$tmp/second.log")"
    kill -0 "$first" 2>/dev/null || fail "the first game ended"
    sleep 0.3
    grep -q _NET_STARTUP_INFO_BEGIN "$tmp/root-events" || fail "the launch feedback was not ended"
    find_window 10 --all --onlyvisible --pid "$first" --name '^Brikko Classic 1.05$' >/dev/null ||
      fail "the running game was not brought back"
    sleep 0.3
    [[ $(xdotool getactivewindow) == "$first_win" ]] || fail "the running game did not get the focus"
    game=$first win=$first_win
    keys F10
    ended "$first" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    ;;
  other-folder)
    start_game "$tmp/one"
    one=$game
    start_game "$tmp/two"
    kill -0 "$one" 2>/dev/null || fail "the first game ended"
    keys F10
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$tmp/two"
    kill -TERM "$one"
    ended "$one" 10
    closed_cleanly "$tmp/one"
    ;;
  launch-error)
    "$program" --launch-error "BRIKKO can't start. A test of the box." >"$tmp/box.log" 2>&1 &
    box=$!
    pids+=("$box")
    wait_window 'BRIKKO Classic 1.05'
    xdotool key Return
    ended "$box" 10
    [[ $code == 1 ]] || fail "exit status $code after the box"
    ;;
  read-only-home)
    # The launcher in a home the player cannot write shows its failure on the screen.
    reachable_copies
    home=$tmp/home
    mkdir -p "$home"
    chmod 555 "$home"
    as_player env HOME="$home" XDG_DATA_HOME= "$launcher" >"$tmp/launcher.log" 2>&1 &
    started=$!
    pids+=("$started")
    wait_window 'BRIKKO Classic 1.05'
    xdotool key Return
    ended "$started" 10
    [[ $code == 1 ]] || fail "exit status $code"
    grep -q "cannot be made" "$tmp/launcher.log" || fail "no reason given: $(cat "$tmp/launcher.log")"
    ;;
  unreadable-lock)
    # A lock file the game cannot read may be another user's running game: it says so.
    reachable_copies
    mkdir -p "$folder"
    cp "$archive" "$folder/brikko.dat"
    chmod 777 "$folder"
    printf 'someone else\n' >"$folder/brikko.lock"
    chmod 000 "$folder/brikko.lock"
    (cd "$folder" && as_player "$program") >"$tmp/refused.log" 2>&1 &
    refused=$!
    pids+=("$refused")
    wait_window 'BRIKKO Classic 1.05'
    xdotool key Return
    ended "$refused" 10
    [[ $code == 1 ]] || fail "exit status $code"
    grep -q "lock file $folder/brikko.lock cannot be read" "$tmp/refused.log" ||
      fail "no reason given: $(cat "$tmp/refused.log")"
    [[ -f $folder/brikko.lock ]] || fail "the lock file was removed"
    [[ -z $(cd "$folder" && ls Bri* brikko.bri 2>/dev/null || true) ]] || fail "the game ran"
    ;;
  linked-settings)
    # brikko.bri linked to a shared folder keeps being written there, as a link, with its mode.
    mkdir -p "$tmp/shared" "$folder"
    printf 'x' >"$tmp/shared/brikko.bri"
    chmod 640 "$tmp/shared/brikko.bri"
    ln -s ../shared/brikko.bri "$folder/brikko.bri"
    start_game "$folder"
    keys F10
    ended "$game" 10
    [[ -L $folder/brikko.bri ]] || fail "the link was replaced by a file"
    [[ $(stat -c %s "$tmp/shared/brikko.bri") == 532 ]] || fail "the link's target was not written"
    [[ $(stat -c %a "$tmp/shared/brikko.bri") == 640 ]] || fail "the target's mode changed"
    [[ -z $(ls -A "$tmp/shared" | grep -v '^brikko.bri$' || true) ]] || fail "a stray file in the shared folder"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "desktop: $case${argument:+ $argument} passed"
