#!/usr/bin/env bash
# The real program's record table when the desktop ends the game at its game over: a quit
# signal over the result dialog or over the name dialog.
#   desktop_records_test.sh PROGRAM ARCHIVE LAUNCHER CASE [ARGUMENT]
# Cases: signal-over-result | signal-over-name [NAME typed before the signal]
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 launcher=$3 case=$4 argument=${5:-}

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
  signal-over-name)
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
  *)
    fail "unknown case"
    ;;
esac
echo "desktop: $case${argument:+ $argument} passed"
