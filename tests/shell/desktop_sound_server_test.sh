#!/usr/bin/env bash
# The real program through a sound server of the tests' own on a virtual X display, with SDL's
# own choice of audio driver as on a desktop: a server that takes the connection and never
# answers does not hold up the window, and through a real server the music and a played game's
# effects are heard on its null sink's monitor, F8 and F9 silencing what they should.
#   desktop_sound_server_test.sh PROGRAM ARCHIVE SERVER_RUN CASE [SERVER]
# Cases: silent-server | heard pulseaudio|pipewire
# SERVER_RUN is tests/sound's sound_server_run, which starts the server and records its monitor.
# Exits 77 (skipped) when Xvfb, openbox, xdotool or xev is not installed, or the server cannot
# start here.
set -euo pipefail
program=$1 archive=$2 server_run=$3 case=$4 argument=${5:-}

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
trap 'echo "FAIL ($case${argument:+ $argument}): line $LINENO: $BASH_COMMAND" >&2' ERR

folder=$tmp/data
sound=$tmp/sound
mkdir -p "$sound"

# start_server KIND: the server, with its environment made the game's.
start_server() {
  "$server_run" "$1" "$sound" >"$sound/server.log" 2>&1 &
  server=$!
  pids+=("$server")
  for _ in $(seq 200); do
    [[ -s $sound/environment ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $sound/environment ]]; then
    code=0
    wait "$server" || code=$?
    if [[ $code == 77 ]]; then
      cat "$sound/server.log"
      exit 77
    fi
    fail "the sound server did not start: $(tail -n 3 "$sound/server.log" | tr '\n' '|')"
  fi
  source "$sound/environment"
  unset SDL_AUDIODRIVER
}

# stop_server: the server goes, with what it has said.
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" || true
}

# recorded: the samples of the monitor recorded so far.
recorded() { echo $(($(stat -c %s "$sound/monitor.raw") / 2)); }

# peak FROM [COUNT]: the loudest sample of the recording from sample FROM on.
peak() {
  od -An -v -td2 -w2 -j $(($1 * 2)) ${2:+-N $(($2 * 2))} "$sound/monitor.raw" |
    awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'
}

# heard_since FROM WHAT: something loud is recorded from sample FROM on, within 5 s.
heard_since() {
  for _ in $(seq 50); do
    (($(peak "$1") > 1000)) && return 0
    sleep 0.1
  done
  fail "$2 not heard (loudest $(peak "$1"))"
}

# silent_since FROM WHAT: two seconds of the recording from sample FROM on stay quiet.
silent_since() {
  local until=$(($1 + 88200))
  for _ in $(seq 100); do
    (($(recorded) >= until)) && break
    sleep 0.1
  done
  (($(recorded) >= until)) || fail "the recording stopped"
  local loudest
  loudest=$(peak "$1" 88200)
  ((loudest < 100)) || fail "$2 still heard (loudest $loudest)"
}

# ms_since START: milliseconds from START (date +%s%N) to now.
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

case $case in
silent-server)
  # The socket where PulseAudio (and PipeWire's PulseAudio service) listens takes the game's
  # connection and says nothing, as a server that hangs does.
  start_server silent
  started=$(date +%s%N)
  start_game "$folder"
  shown_after=$(ms_since "$started")
  # The first key reaches the game: F4's dialog shows.
  keys F4
  wait_window 'New game'
  echo "window shown after $shown_after ms, the first key taken after $(ms_since "$started") ms"
  keys Return
  # The players opened as with sound: no box says there is no sound, and the game runs.
  ask_quit
  keys Escape
  sleep 0.5
  shown=$(xdotool search --all --onlyvisible --pid "$game" --name . 2>/dev/null | wc -l)
  ((shown == 1)) || fail "$shown windows shown, where the game window should be alone"
  grep -q 'brikko.sound: .*not answered' "$folder/program.log" ||
    fail "no warning says why there is no sound: $(tr '\n' '|' <"$folder/program.log")"
  keys space
  kill -s TERM "$game"
  ended "$game" 20
  [[ $code == 0 ]] || fail "exit status $code"
  closed_cleanly "$folder"
  stop_server
  grep -q 'still waiting' "$sound/server.log" || fail "the server saw no client"
  ;;
heard)
  start_server "$argument"
  start_game "$folder"
  heard_since 0 "the music at the start"
  keys F9
  silent_since $(($(recorded) + 22050)) "the music after F9"
  play
  from=$(recorded)
  keys space
  heard_since "$from" "the dropped piece"
  keys F8
  from=$(recorded)
  keys space
  silent_since "$from" "the dropped piece after F8"
  keys F8
  from=$(recorded)
  keys space
  heard_since "$from" "the dropped piece after F8 again"
  keys F9
  from=$(($(recorded) + 22050))
  heard_since "$from" "the music after F9 again"
  kill -s TERM "$game"
  ended "$game" 20
  [[ $code == 0 ]] || fail "exit status $code"
  closed_cleanly "$folder"
  stop_server
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS ($case${argument:+ $argument})"
