#!/usr/bin/env bash
# The real program's splash on a virtual X display with a window manager: a watcher grabbing the
# middle of the screen over and over sees the splash's picture there while the game starts,
# before the game window (centred over the same place) comes.
#   desktop_splash_test.sh PROGRAM ARCHIVE WATCHER CASE
# on-screen:  a start in a fresh folder shows the splash's picture on the screen. Up to three
#             starts, so that a watcher the busy machine held back for the whole moment of the
#             splash does not count as a splash never drawn.
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 watcher=$3 case=$4 argument=

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

case $case in
  on-screen)
    seen=
    for attempt in 1 2 3; do
      folder=$tmp/data$attempt
      "$watcher" "$archive" 20 >"$tmp/watch$attempt" 2>&1 &
      watch=$!
      pids+=("$watch")
      for _ in $(seq 100); do grep -q '^ready' "$tmp/watch$attempt" && break; sleep 0.05; done
      grep -q '^ready' "$tmp/watch$attempt" || fail "the watcher did not start: $(cat "$tmp/watch$attempt")"
      start_game "$folder"
      # The splash goes before the game window is shown: a watcher still looking has missed it.
      kill "$watch" 2>/dev/null || true
      wait "$watch" 2>/dev/null || true
      kill -s TERM "$game"
      ended "$game" 10
      if grep -q '^splash ' "$tmp/watch$attempt"; then
        seen=$attempt
        break
      fi
    done
    [[ -n $seen ]] || fail "the splash's picture never reached the screen in three starts"
    ;;
  *) fail "unknown case" ;;
esac
