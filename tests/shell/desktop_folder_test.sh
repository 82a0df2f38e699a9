#!/usr/bin/env bash
# The folder the real program plays in when it is started outside a folder with the archive, as
# a menu starts it: the data folder under the test's home made, the archive beside the program
# linked there, the link kept on the next start, an older copy of the player's own replaced, and
# every failure of that step in the program's message box and on standard error, with status 1.
#   desktop_folder_test.sh PROGRAM ARCHIVE CASE [ARGUMENT]
# Cases: fresh-home | data-home | older-copy | refused file-in-the-way|read-only-home|no-archive |
#        no-display
# Exits 77 (skipped) only when Xvfb, openbox, xdotool or xev is not installed.
set -euo pipefail
program=$1 archive=$2 case=$3 argument=${4:-}

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# The folder the program is started in: no archive there.
outside=$tmp/outside
mkdir -p "$outside"
chmod 755 "$outside"
data=$HOME/.local/share/brikko

# start_outside [ENV...]: the program in the folder without the archive, in the background, as
# nobody when runner is as_player; sets started and log.
runner=()
start_outside() {
  log=$tmp/program.log
  (cd "$outside" && "${runner[@]}" env "$@" "$program") >"$log" 2>&1 &
  started=$!
  pids+=("$started")
}

# plays_and_quits FOLDER: the game window came; F10 closes it, with its files in FOLDER.
plays_and_quits() {
  win=$(find_window 20 --all --onlyvisible --pid "$started" --name '^Brikko Classic 1.05$') ||
    fail "the game window did not appear: $(tr '\n' '|' <"$log")"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  keys F10
  ended "$started" 10
  [[ $code == 0 ]] || fail "exit status $code: $(tr '\n' '|' <"$log")"
  closed_cleanly "$1"
  [[ ! -e $outside/brikko.bri ]] || fail "the game wrote into the folder it was started in"
}

# linked FOLDER: FOLDER's brikko.dat is a link to the archive beside the program.
linked() {
  [[ -L $1/brikko.dat ]] || fail "$1/brikko.dat is no link"
  [[ $(readlink "$1/brikko.dat") == "$(readlink -f "$archive")" ]] ||
    fail "$1/brikko.dat points at $(readlink "$1/brikko.dat")"
}

case $case in
  fresh-home)
    start_outside
    plays_and_quits "$data"
    linked "$data"
    link=$(stat -c %i "$data/brikko.dat")
    start_outside
    plays_and_quits "$data"
    [[ $(stat -c %i "$data/brikko.dat") == "$link" ]] || fail "a link that was right was made again"
    ;;
  data-home)
    start_outside XDG_DATA_HOME="$tmp/xdg"
    plays_and_quits "$tmp/xdg/brikko"
    linked "$tmp/xdg/brikko"
    [[ ! -e $HOME/.local ]] || fail "the default data folder was made too"
    ;;
  older-copy)
    mkdir -p "$data"
    printf 'old copy' >"$data/brikko.dat"
    touch -d 2000-01-01 "$data/brikko.dat"
    start_outside
    plays_and_quits "$data"
    [[ ! -L $data/brikko.dat ]] || fail "the player's copy became a link"
    cmp -s "$data/brikko.dat" "$archive" || fail "the older copy was not replaced"
    ;;
  refused)
    case $argument in
      file-in-the-way)
        mkdir -p "$HOME/.local/share"
        printf 'not a folder' >"$data"
        reason="Your data folder $data is a file, not a folder. Move that file away and start again."
        ;;
      read-only-home)
        # Root writes any folder: the start runs as nobody, with copies it can reach.
        reachable_copies
        runner=(as_player)
        chmod 555 "$HOME"
        reason="Your data folder $data cannot be made: Permission denied."
        ;;
      no-archive)
        mkdir -p "$tmp/bare"
        cp "$program" "$tmp/bare/brikko"
        program=$tmp/bare/brikko
        reason="The data archive .* is missing; reinstall the game."
        ;;
      *) fail "unknown argument" ;;
    esac
    start_outside
    wait_window 'BRIKKO Classic 1.05'
    xdotool key Return
    ended "$started" 10
    [[ $code == 1 ]] || fail "exit status $code: $(tr '\n' '|' <"$log")"
    grep -qx "brikko: $reason" "$log" || fail "standard error lacks '$reason': $(tr '\n' '|' <"$log")"
    [[ -z $(ls -A "$outside") ]] || fail "files were made where it started: $(ls -A "$outside")"
    ;;
  no-display)
    # No display: said on standard error, and no folder made; the version needs none.
    set +e
    out=$(cd "$outside" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
    got=$?
    set -e
    [[ $got == 1 ]] || fail "exit status $got without a display: $out"
    [[ $out == "brikko: no display found"* ]] || fail "it said: $out"
    [[ ! -e $HOME/.local ]] || fail "a data folder was made without a display"
    chmod 555 "$HOME"
    out=$(cd "$outside" && env -u DISPLAY "$program" --version) || fail "--version refused"
    [[ $out == "brikko (BRIKKO Classic) "* ]] || fail "--version said: $out"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "desktop folder: $case${argument:+ $argument} passed"
