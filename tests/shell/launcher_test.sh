#!/bin/sh
# The launcher in a temporary HOME: it makes the data folder, makes the archive reachable there,
# reuses the folder and its link on the next start, picks up an upgraded archive, refuses to run
# without a display, and puts every failure into the game's message box.
set -eu
dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir -p "$dir/share" "$tmp/log"
chmod 777 "$tmp/log"
printf 'archive v1' >"$dir/share/brikko.dat"
# The stand-in game notes where it ran, or, asked to show a launch error, the error.
cat >"$dir/fake-game" <<'GAME'
#!/bin/sh
if [ "${1:-}" = --launch-error ]; then
    printf '%s\n' "$2" >"$BRIKKO_TEST_LOG/shown"
    exit 1
fi
printf '%s\n' "$*" >"$BRIKKO_TEST_LOG/args"
pwd >"$BRIKKO_TEST_LOG/ran-in"
cat brikko.dat >"$BRIKKO_TEST_LOG/saw-archive"
echo record >>brikko.top
GAME
chmod 755 "$dir/fake-game"
export BRIKKO_TEST_LOG="$tmp/log"

export HOME="$tmp/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME WAYLAND_DISPLAY QT_QPA_PLATFORM || true
export DISPLAY=:99

"$dir/brikko"
data="$HOME/.local/share/brikko"
[ -d "$data" ] || fail "data folder not made"
[ "$(cat "$tmp/log/ran-in")" = "$data" ] || fail "game did not start in the data folder"
[ "$(cat "$tmp/log/saw-archive")" = "archive v1" ] || fail "archive not reachable"

link_id=$(stat -c %i "$data/brikko.dat")
"$dir/brikko"
[ "$(wc -l <"$data/brikko.top")" -eq 2 ] || fail "second start did not reuse the folder"
[ "$(stat -c %i "$data/brikko.dat")" = "$link_id" ] || fail "a link that was right was made again"

printf 'archive v2' >"$dir/share/brikko.dat"
"$dir/brikko"
[ "$(cat "$tmp/log/saw-archive")" = "archive v2" ] || fail "upgrade through the link not seen"

# A player's own copy of an older archive is replaced by the newer installed one.
rm "$data/brikko.dat"
printf 'old copy' >"$data/brikko.dat"
touch -d '2000-01-01' "$data/brikko.dat"
"$dir/brikko"
[ "$(cat "$tmp/log/saw-archive")" = "archive v2" ] || fail "older copy not upgraded"

export XDG_DATA_HOME="$tmp/xdg"
"$dir/brikko"
[ "$(cat "$tmp/log/ran-in")" = "$XDG_DATA_HOME/brikko" ] || fail "XDG_DATA_HOME ignored"

# Failures go to standard error and into the game's message box, with the reason and the folder.
# expect_failure NAME TEXT...: the last start failed and the box showed every TEXT.
expect_failure() {
    what=$1
    shift
    [ -f "$tmp/log/shown" ] || fail "$what: no message box"
    for text in "$@"; do
        grep -qF "$text" "$tmp/log/shown" || fail "$what: box lacks '$text': $(cat "$tmp/log/shown")"
        grep -qF "$text" "$tmp/err" || fail "$what: standard error lacks '$text'"
    done
    rm -f "$tmp/log/shown"
}

export XDG_DATA_HOME="$tmp/file-instead"
mkdir -p "$XDG_DATA_HOME"
printf 'not a folder' >"$XDG_DATA_HOME/brikko"
if "$dir/brikko" 2>"$tmp/err"; then fail "started with a file for the data folder"; fi
expect_failure "data folder is a file" "$XDG_DATA_HOME/brikko" "is a file"

unset XDG_DATA_HOME
mv "$dir/share/brikko.dat" "$dir/share/brikko.dat.away"
if "$dir/brikko" 2>"$tmp/err"; then fail "started without the archive"; fi
expect_failure "archive missing" "$dir/share/brikko.dat" "missing"
mv "$dir/share/brikko.dat.away" "$dir/share/brikko.dat"

# A home the player cannot write: as root no folder is read-only, so that case runs as nobody.
as_player=""
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || fail "setpriv is needed to test a read-only home as root"
    as_player="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
# The launcher and its stand-ins copied where that player can reach them (the build folder may
# lie in root's home).
cp -r "$dir" "$tmp/reachable"
sed -i "s|$dir|$tmp/reachable|g" "$tmp/reachable/brikko"
chmod -R a+rX "$tmp/reachable"
export HOME="$tmp/read-only-home"
mkdir -p "$HOME"
chmod 555 "$HOME"
if $as_player env HOME="$HOME" "$tmp/reachable/brikko" 2>"$tmp/err"; then
    fail "started in a read-only home"
fi
expect_failure "read-only home" "$HOME/.local/share/brikko" "cannot be made" "Permission denied"

unset DISPLAY
if "$dir/brikko" 2>"$tmp/err"; then fail "started without a display"; fi
grep -q "no display" "$tmp/err" || fail "no message without a display"

# Help and version need no display and no data folder.
HOME="$tmp/read-only-home" "$dir/brikko" --version 2>/dev/null || fail "--version refused"
[ "$(cat "$tmp/log/args")" = "--version" ] || fail "--version not passed to the game"
echo "launcher: all cases passed"
