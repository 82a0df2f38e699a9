#!/usr/bin/env bash
# The real program's files: the record table when the desktop ends the game at its game over (a
# quit signal over the result dialog or over the name dialog), a settings file the player made
# read-only, and a file in the way of the start, which the start names.
#   desktop_records_test.sh PROGRAM ARCHIVE CASE
# Cases: signal-over-result | signal-over-empty-name | signal-over-typed-name |
#        read-only-settings-quit | read-only-settings-term | link-as-sound-file | fifo-as-archive
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3 argument=

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# le32 N: N as four little-endian bytes.
le32() {
  local n=$1
  printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))"
  printf "\\x$(printf %02x $((n >> 16 & 255)))\\x$(printf %02x $((n >> 24 & 255)))"
}

# A full table of ten players with one point each: any result of the game takes place 1.
full_table() {
  local place name
  for place in $(seq 10); do
    name=p$place
    printf "\\x$(printf %02x ${#name})%s" "$name"
    head -c $((23 - ${#name})) /dev/zero
    le32 1
    le32 1
    if ((place == 1)); then le32 1998; else le32 1; fi
  done
}

# Space drops each figure onto the last until the well is full and the result dialog shows.
play_to_game_over() {
  local drops
  for drops in $(seq 40); do
    find_window 1 --onlyvisible --name '^FINAL$' >/dev/null && return 0
    xdotool key space
  done
  wait_window FINAL
}

# The table's first name: its length byte and characters.
first_name() {
  local length
  length=$(od -An -tu1 -N1 "$1" | tr -d ' ')
  head -c $((1 + length)) "$1" | tail -c "$length"
}

folder=$tmp/data
mkdir -p "$folder"
full_table >"$folder/brikko.top"
cp "$folder/brikko.top" "$tmp/table-before"
case $case in
  signal-over-result)
    start_game "$folder"
    play
    play_to_game_over
    kill -s TERM "$game"
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    cmp -s "$folder/brikko.top" "$tmp/table-before" ||
      fail "the table changed; place 1 is now '$(first_name "$folder/brikko.top")'"
    ;;
  signal-over-empty-name | signal-over-typed-name)
    [[ $case == signal-over-typed-name ]] && argument=Zoe
    start_game "$folder"
    play
    play_to_game_over
    keys Return
    wait_window TOP10
    [[ -z $argument ]] || xdotool type --delay 100 "$argument"
    sleep 0.3
    kill -s TERM "$game"
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    if [[ -z $argument ]]; then
      cmp -s "$folder/brikko.top" "$tmp/table-before" ||
        fail "the table changed; place 1 is now '$(first_name "$folder/brikko.top")'"
    else
      [[ $(first_name "$folder/brikko.top") == "$argument" ]] ||
        fail "place 1 is '$(first_name "$folder/brikko.top")', not the name typed"
    fi
    ;;
  read-only-settings-quit | read-only-settings-term)
    # Played by nobody, to whom permissions apply: the file stays as the player froze it, and
    # the close says why the settings were not written.
    modules=$(dirname "$program")
    reachable_copies
    cp -L "$modules"/brikko-*.so "$tmp/bin/" # the sound, so that no warning stands in the way
    cp "$archive" "$folder/brikko.dat"
    chmod 777 "$folder"
    head -c 532 /dev/zero >"$folder/brikko.bri"
    chmod 444 "$folder/brikko.bri"
    (cd "$folder" && as_player "$program") >"$folder/program.log" 2>&1 &
    game=$!
    pids+=("$game")
    win=$(find_window 20 --onlyvisible --name '^Brikko Classic 1.05$') ||
      fail "the game window did not appear"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    if [[ $case == read-only-settings-term ]]; then
      # Closed by a signal, the game does not wait on the box for an answer.
      player=$(xdotool getwindowpid "$win") || fail "the game window names no process"
      kill -s TERM "$player"
    else
      keys F10
      # The error box bears the game window's title.
      box=
      for _ in $(seq 50); do
        box=$(xdotool search --onlyvisible --name '^Brikko Classic 1.05$' 2>/dev/null |
          grep -vx "$win" | head -n1 || true)
        [[ -n $box ]] && break
        sleep 0.2
      done
      [[ -n $box ]] || fail "no box said why the settings were not written"
      xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
      keys Return
    fi
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    cmp -s "$folder/brikko.bri" <(head -c 532 /dev/zero) || fail "the read-only settings were rewritten"
    [[ $(stat -c %a "$folder/brikko.bri") == 444 ]] || fail "the settings file's mode changed"
    left=$(cd "$folder" && ls Bri* brikko.lock brikko.bri.writing-* 2>/dev/null || true)
    [[ -z $left ]] || fail "left behind: $left"
    ;;
  link-as-sound-file | fifo-as-archive)
    if [[ $case == fifo-as-archive ]]; then
      argument=brikko.dat
      mkfifo "$folder/brikko.dat"
    else
      argument=BriSound4.wav
      cp "$archive" "$folder/brikko.dat"
      ln -s gone/nothing "$folder/$argument"
    fi
    (cd "$folder" && exec "$program") >"$folder/program.log" 2>&1 &
    game=$!
    pids+=("$game")
    wait_window 'Brikko Classic 1.05'
    grep -qx "brikko: File access denied: $argument" "$folder/program.log" ||
      fail "standard error does not name $argument: $(tr '\n' '|' <"$folder/program.log")"
    xdotool key Return
    ended "$game" 10
    [[ $code == 1 ]] || fail "exit status $code"
    [[ -z $(cd "$folder" && ls Bri*.bmp Bri*.mid BriSound[0-3].wav brikko.lock 2>/dev/null || true) ]] ||
      fail "left behind: $(ls "$folder")"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "desktop: $case passed"
