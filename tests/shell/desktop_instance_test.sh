#!/bin/bash
# One game per folder on the real program: another user at the raise socket, odd files under
# the lock's name and a folder whose file system has no locks. Each start must run, or refuse
# with a message naming the file, within seconds.
# Usage: desktop_instance_test.sh PROGRAM ARCHIVE NO_LOCKS_PRELOAD CASE
# Cases: other-user-raise | fifo-lock | zero-link-lock | dangling-link-lock | no-locks
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed, or when the
# other user's side cannot be run (not root, no Python).
set -euo pipefail
program=$1 archive=$2 preload=$3 case=$4 argument=

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

folder=$tmp/data

# refused_for KIND: a start in the folder shows a message naming the lock file and KIND, and
# ends with status 1 once the player answers it.
refused_for() {
  mkdir -p "$folder"
  [[ -e $folder/brikko.dat ]] || cp "$archive" "$folder/brikko.dat"
  (cd "$folder" && exec "$program") >"$tmp/refused.log" 2>&1 &
  local refused=$!
  pids+=("$refused")
  wait_window 'BRIKKO Classic 1.05'
  xdotool key Return
  ended "$refused" 10
  [[ $code == 1 ]] || fail "exit status $code"
  grep -q "$folder/brikko.lock is $1" "$tmp/refused.log" ||
    fail "no reason given: $(cat "$tmp/refused.log")"
  [[ -z $(cd "$folder" && ls Bri* brikko.bri 2>/dev/null || true) ]] || fail "the game ran"
}

case $case in
  other-user-raise)
    [[ $(id -u) == 0 ]] || { echo "SKIP: the other user's side needs root"; exit 77; }
    [[ -x /usr/bin/python3 ]] || { echo "SKIP: /usr/bin/python3 is not installed"; exit 77; }
    start_game "$folder"
    first=$game first_win=$win
    xdotool windowminimize --sync "$first_win"
    socket=$(sed -n 4p "$folder/brikko.lock")
    [[ -n $socket ]] || fail "the lock names no socket: $(cat "$folder/brikko.lock")"
    # As nobody: a raise, then 1100 idle connections held for three seconds.
    as_player /usr/bin/python3 - "$socket" >"$tmp/stranger.log" 2>&1 <<'EOF' ||
import resource, socket, sys, time
resource.setrlimit(resource.RLIMIT_NOFILE, (4096, 4096)) if resource.getrlimit(resource.RLIMIT_NOFILE)[1] >= 4096 else None
address = "\0" + sys.argv[1]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(address)
s.settimeout(3)
try:
    s.sendall(b"raise\n")
    reply = s.recv(16)
except OSError:  # closed at once: the game hangs up on other users
    reply = b""
print("reply:", reply)
held = []
for _ in range(1100):
    c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        c.connect(address)
    except OSError as error:
        print("connect:", error)
        break
    held.append(c)
print("held:", len(held))
time.sleep(3)
EOF
      fail "the stranger's side failed: $(cat "$tmp/stranger.log")"
    grep -q "^reply: b''" "$tmp/stranger.log" || fail "the game answered another user: $(cat "$tmp/stranger.log")"
    grep -q "^held: 1100" "$tmp/stranger.log" || fail "the stranger's side did not run: $(cat "$tmp/stranger.log")"
    kill -0 "$first" 2>/dev/null || fail "the game ended"
    [[ -z $(xdotool search --all --onlyvisible --pid "$first" --name '^Brikko Classic 1.05$' 2>/dev/null) ]] ||
      fail "another user brought the game back"
    files=$(ls "/proc/$first/fd" | wc -l)
    ((files < 200)) || fail "the game holds $files files"
    # Its own user still brings it back, and it quits as usual.
    (cd "$folder" && exec "$program") >"$tmp/second.log" 2>&1 &
    second=$!
    pids+=("$second")
    ended "$second" 15
    [[ $code == 0 ]] || fail "the second start ended with $code: $(cat "$tmp/second.log")"
    find_window 10 --all --onlyvisible --pid "$first" --name '^Brikko Classic 1.05$' >/dev/null ||
      fail "the running game was not brought back"
    game=$first win=$first_win
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    keys F10
    ended "$first" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    ;;
  fifo-lock)
    mkdir -p "$folder"
    mkfifo "$folder/brikko.lock"
    refused_for "a named pipe"
    [[ -p $folder/brikko.lock ]] || fail "the FIFO was removed"
    ;;
  zero-link-lock)
    mkdir -p "$folder"
    ln -s /dev/zero "$folder/brikko.lock"
    refused_for "a symbolic link"
    [[ -L $folder/brikko.lock ]] || fail "the link was removed"
    ;;
  dangling-link-lock)
    mkdir -p "$folder"
    ln -s "$tmp/nowhere" "$folder/brikko.lock"
    refused_for "a symbolic link"
    [[ -L $folder/brikko.lock ]] || fail "the link was removed"
    ;;
  no-locks)
    # Every lock in the folder fails with ENOLCK. The game runs, a second start hands over,
    # and after a crash the next start runs again and clears a killed write's leftover.
    mkdir -p "$folder"
    real_program=$program
    program=$tmp/no-locks-program
    cat >"$program" <<EOF
#!/bin/sh
export LD_PRELOAD='$preload' BRIKKO_NO_LOCKS_IN='$(realpath "$folder")'
export ASAN_OPTIONS="\${ASAN_OPTIONS:-detect_leaks=0}:verify_asan_link_order=0"
exec '$real_program' "\$@"
EOF
    chmod 755 "$program"
    start_game "$folder"
    (cd "$folder" && exec "$program") >"$tmp/second.log" 2>&1 &
    second=$!
    pids+=("$second")
    ended "$second" 15
    [[ $code == 0 ]] || fail "the second start ended with $code: $(cat "$tmp/second.log")"
    kill -KILL "$game"
    ended "$game" 10
    [[ -f $folder/brikko.lock ]] || fail "the crash left no lock to test with"
    printf 'half' >"$folder/brikko.bri.writing-Ab12Cd"
    start_game "$folder"
    grep -q "has no file locks" "$folder/program.log" ||
      fail "the preload did not take: $(cat "$folder/program.log")"
    [[ ! -e $folder/brikko.bri.writing-Ab12Cd ]] || fail "the killed write's leftover stayed"
    keys F10
    ended "$game" 10
    [[ $code == 0 ]] || fail "exit status $code"
    closed_cleanly "$folder"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "desktop: $case passed"
