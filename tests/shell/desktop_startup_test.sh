#!/usr/bin/env bash
# The real program's start: its command line read before anything needs a display, Qt's own
# options let through, a start-up message box that a quit signal answers, and the order of what
# starts after the first paint.
#   desktop_startup_test.sh PROGRAM ARCHIVE CASE [ARGUMENT]
# Cases: no-display | qt-options | box-signal SIG | no-archive-signal | folder-refused-signal |
#        lock-box-signal | pads-after-players
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3 argument=${4:-}

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# start_in FOLDER ARGUMENT...: the program in FOLDER, in the background; sets started.
start_in() {
  local folder=$1
  shift
  (cd "$folder" && exec "$program" "$@") >"$folder/program.log" 2>&1 &
  started=$!
  pids+=("$started")
}

# quit_box FOLDER TITLE: the start-up box TITLE is up; the signal of this case ends the start,
# as the box's OK would, with status 1 and the box's clean-up.
quit_box() {
  wait_window "$2"
  kill -s "${argument:-TERM}" "$started"
  ended "$started" 10
  [[ $code == 1 ]] || fail "exit status $code (the program's last words:" \
    "$(tail -n 5 "$1/program.log" | tr '\n' '|'))"
}

folder=$tmp/data
mkdir -p "$folder"
case $case in
  no-display)
    # Help, version and a mistyped option need no display.
    while IFS='|' read -r arguments status output; do
      set +e
      out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $arguments 2>&1)
      got=$?
      set -e
      [[ $got == "$status" ]] || fail "brikko $arguments: exit status $got, not $status: $out"
      [[ $out == *"$output"* ]] || fail "brikko $arguments said: $out"
    done <<'CASES'
--foo|2|brikko: unknown option '--foo'; see brikko --help
saved.sav|2|brikko: unknown option 'saved.sav'
-platform xcb --launch-error|2|unknown option '--launch-error'
--help|0|Usage: brikko [OPTION]...
-style Fusion -V|0|brikko (BRIKKO Classic) 1.05
CASES
    ;;
  qt-options)
    # Qt's options with their values reach Qt, and the game starts and closes as usual.
    cp "$archive" "$folder/brikko.dat"
    start_in "$folder" -style Fusion -session brikko-test -platform xcb
    win=$(find_window 20 --all --onlyvisible --pid "$started" --name '^Brikko Classic 1.05$') ||
      fail "the game window did not appear: $(cat "$folder/program.log")"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    keys F10
    ended "$started" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    ;;
  box-signal)
    # The last sound's temporary name is taken by a link: "File access denied" while the other
    # temporary files and the lock are there. The signal answers the box; they go, the link
    # and its target stay.
    cp "$archive" "$folder/brikko.dat"
    printf 'mine' >"$tmp/mine.wav"
    ln -s "$tmp/mine.wav" "$folder/BriSound4.wav"
    start_in "$folder"
    quit_box "$folder" 'Brikko Classic 1.05'
    left=$(cd "$folder" && ls | grep -v -e '^brikko.dat$' -e '^program.log$' -e '^BriSound4.wav$' || true)
    [[ -z $left ]] || fail "left behind: $left"
    [[ -L $folder/BriSound4.wav && $(cat "$tmp/mine.wav") == mine ]] || fail "the player's link was touched"
    ;;
  no-archive-signal)
    # A program with no archive where it was installed, started outside a folder with one.
    mkdir -p "$tmp/bare"
    cp "$program" "$tmp/bare/brikko"
    program=$tmp/bare/brikko
    start_in "$folder"
    quit_box "$folder" 'BRIKKO Classic 1.05'
    grep -q "The data archive .* is missing; reinstall the game." "$folder/program.log" ||
      fail "no reason given: $(cat "$folder/program.log")"
    [[ -z $(cd "$folder" && ls | grep -v '^program.log$' || true) ]] || fail "files were made"
    [[ ! -e $HOME/.local ]] || fail "a data folder was made"
    ;;
  folder-refused-signal)
    # A file where the data folder should be.
    mkdir -p "$HOME/.local/share"
    printf 'not a folder' >"$HOME/.local/share/brikko"
    start_in "$folder"
    quit_box "$folder" 'BRIKKO Classic 1.05'
    grep -q "is a file, not a folder" "$folder/program.log" ||
      fail "no reason given: $(cat "$folder/program.log")"
    [[ $(cat "$HOME/.local/share/brikko") == 'not a folder' ]] || fail "the file was touched"
    ;;
  lock-box-signal)
    # A lock file the game cannot read: its message, then the signal. The lock is not ours and
    # stays; the game never ran.
    reachable_copies
    cp "$archive" "$folder/brikko.dat"
    chmod 777 "$folder"
    printf 'someone else\n' >"$folder/brikko.lock"
    chmod 000 "$folder/brikko.lock"
    (cd "$folder" && as_player "$program") >"$tmp/refused.log" 2>&1 &
    started=$!
    pids+=("$started")
    # The signal goes to the program, not to the shell that runs it as the player.
    box=$(find_window 10 --onlyvisible --name '^BRIKKO Classic 1.05$') || fail "no box"
    kill -s TERM "$(xdotool getwindowpid "$box")"
    ended "$started" 10
    [[ $code == 1 ]] || fail "exit status $code: $(cat "$tmp/refused.log")"
    [[ -f $folder/brikko.lock ]] || fail "the lock file was removed"
    [[ -z $(cd "$folder" && ls Bri* brikko.bri 2>/dev/null || true) ]] || fail "the game ran"
    ;;
  pads-after-players)
    # The game pads start after the players, in the step after the first paint.
    cp "$archive" "$folder/brikko.dat"
    QT_LOGGING_RULES='brikko.startup=true' start_in "$folder"
    win=$(find_window 20 --all --onlyvisible --pid "$started" --name '^Brikko Classic 1.05$') ||
      fail "the game window did not appear"
    for _ in $(seq 50); do grep -q 'step pads' "$folder/program.log" && break; sleep 0.1; done
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    keys F10
    ended "$started" 10
    order=$(grep -o -e 'first paint' -e 'step players' -e 'step pads' "$folder/program.log" | tr '\n' '|')
    [[ $order == 'first paint|step players|step pads|' ]] || fail "start-up order: $order"
    closed_cleanly "$folder"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "desktop startup: $case${argument:+ $argument} passed"
