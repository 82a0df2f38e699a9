#!/usr/bin/env bash
# The real program as a native Wayland client of weston, with no X server to fall back on.
#   wayland_test.sh PROGRAM ARCHIVE CASE
# headless:  weston's headless backend; the window appears (its first paint), the position an X
#            session stored survives, and SIGTERM closes the game cleanly.
# keyboard:  the headless backend has no keyboard, so weston runs on its X11 backend inside Xvfb
#            and keys typed into it reach the game: F4 and Enter start a game, F10 asks the quit
#            question (only a running game does), y closes it and brikko.bri is written.
# Exits 77 (skipped) only when weston (or, for keyboard, Xvfb or xdotool) cannot start here.
set -euo pipefail
program=$1 archive=$2 case=$3

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL (wayland $case): $*" >&2; [[ -f ${tmp:-}/weston.log ]] && tail -5 "$tmp/weston.log" >&2; exit 1; }
command -v weston >/dev/null || skip "weston is not installed"

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -m 700 "$tmp/runtime"
# In a sanitizer build the toolkit's own leaks at exit are not these tests' business.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export XDG_RUNTIME_DIR=$tmp/runtime
socket=brikko-test-$$

backend=headless-backend.so
if [[ $case == keyboard ]]; then
  for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [[ -s $tmp/display ]] && break; sleep 0.1; done
  [[ -s $tmp/display ]] || skip "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$tmp/display")
  backend=x11-backend.so
fi
weston --backend=$backend --socket="$socket" --width=1024 --height=768 >"$tmp/weston.log" 2>&1 &
weston_pid=$!
pids+=("$weston_pid")
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$socket ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || skip "weston cannot start here: $(tail -n3 "$tmp/weston.log")"

folder=$tmp/data
mkdir -p "$folder"
cp "$archive" "$folder/brikko.dat"
# The settings of an X session: the window at left 123, top 45.
python3 - "$folder/brikko.bri" <<'PY'
import struct, sys
record = struct.pack('<iiii', 45, 123, -1, -1) + bytes(256) + bytes(256) + struct.pack('<i', 0)
open(sys.argv[1], 'wb').write(record)
PY

# Only Wayland: the game must not find an X server of its own.
(cd "$folder" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  SDL_AUDIODRIVER=dummy QT_LOGGING_RULES="brikko.startup.info=true" "$program") \
  >"$tmp/game.log" 2>&1 &
game=$!
pids+=("$game")

for _ in $(seq 200); do grep -q "first paint" "$tmp/game.log" && break; sleep 0.1; done
grep -q "first paint" "$tmp/game.log" || fail "the window did not appear: $(cat "$tmp/game.log")"

# ended SECONDS: the game ends within the time; sets code to its exit status.
ended() {
  local left=$(($1 * 10))
  while kill -0 "$game" 2>/dev/null && ((left-- > 0)); do sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "still running after $1 s"
  code=0
  wait "$game" || code=$?
}

case $case in
  headless)
    kill -TERM "$game"
    ended 10
    ;;
  keyboard)
    sleep 0.5
    xdotool key F4
    sleep 1
    xdotool key Return
    sleep 1
    xdotool key F10
    sleep 1.5
    kill -0 "$game" 2>/dev/null || fail "F10 closed at once: no game was running"
    xdotool type y
    ended 10
    ;;
  *) fail "unknown case" ;;
esac

[[ $code == 0 ]] || fail "exit status $code: $(cat "$tmp/game.log")"
[[ $(stat -c %s "$folder/brikko.bri") == 532 ]] || fail "brikko.bri not written"
position=$(python3 -c "import struct,sys; print(*struct.unpack('<ii', open(sys.argv[1],'rb').read(8)))" \
  "$folder/brikko.bri")
[[ $position == "45 123" ]] || fail "the stored position became $position"
left=$(cd "$folder" && ls Bri* brikko.lock 2>/dev/null || true)
[[ -z $left ]] || fail "left behind: $left"
grep -qi "xcb" "$tmp/game.log" && fail "the game used X: $(cat "$tmp/game.log")"
echo "wayland: $case passed"
