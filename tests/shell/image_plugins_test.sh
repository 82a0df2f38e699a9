#!/usr/bin/env bash
# The real program on a virtual X display: its start-up, up to the game window's first paint and
# the players and pads opened after it, reads its pictures without loading Qt's GIF or JPEG image
# plugins (or libjpeg), which a reader that asks every plugin about each file would load.
#   image_plugins_test.sh PROGRAM ARCHIVE
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=image-plugins argument=

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

folder=$tmp/data
start_game "$folder"
# The players open right after the first paint, the pads after them.
sleep 2
kill -0 "$game" 2>/dev/null || fail "the program ended at start-up"
loaded=$(grep -oE '[^/ ]*(libqgif|libqjpeg|libjpeg)[^/ ]*$' "/proc/$game/maps" | sort -u || true)
[[ -z $loaded ]] || fail "start-up loaded: $(echo $loaded)"
grep -q 'libQt6Gui' "/proc/$game/maps" || fail "no Qt GUI library in the program's map"
kill -s TERM "$game"
ended "$game" 10
