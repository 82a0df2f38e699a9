#!/usr/bin/env bash
# The real program on a virtual X display with a window manager, driven by keys as a player
# drives it, in the ways a desktop ends or restarts programs.
#   desktop_test.sh PROGRAM ARCHIVE CASE [ARGUMENT]
# Cases: signal SIG | signal-over-question SIG | display-lost | second-start | other-folder |
#        unreadable-lock | linked-settings
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3 argument=${4:-}

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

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
