#!/bin/sh
# The launcher in a temporary HOME: it makes the data folder, makes the archive reachable there,
# reuses the folder on the next start, picks up an upgraded archive, and refuses to run without
# a display.
set -eu
dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$dir/share"
printf 'archive v1' >"$dir/share/brikko.dat"
cat >"$dir/fake-game" <<'GAME'
#!/bin/sh
pwd >"$HOME/ran-in"
cat brikko.dat >"$HOME/saw-archive"
echo record >>brikko.top
GAME
chmod +x "$dir/fake-game"

export HOME="$tmp/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME WAYLAND_DISPLAY QT_QPA_PLATFORM || true
export DISPLAY=:99

"$dir/brikko"
data="$HOME/.local/share/brikko"
[ -d "$data" ] || fail "data folder not made"
[ "$(cat "$HOME/ran-in")" = "$data" ] || fail "game did not start in the data folder"
[ "$(cat "$HOME/saw-archive")" = "archive v1" ] || fail "archive not reachable"

"$dir/brikko"
[ "$(wc -l <"$data/brikko.top")" -eq 2 ] || fail "second start did not reuse the folder"

printf 'archive v2' >"$dir/share/brikko.dat"
"$dir/brikko"
[ "$(cat "$HOME/saw-archive")" = "archive v2" ] || fail "upgrade through the link not seen"

# A player's own copy of an older archive is replaced by the newer installed one.
rm "$data/brikko.dat"
printf 'old copy' >"$data/brikko.dat"
touch -d '2000-01-01' "$data/brikko.dat"
"$dir/brikko"
[ "$(cat "$HOME/saw-archive")" = "archive v2" ] || fail "older copy not upgraded"

export XDG_DATA_HOME="$tmp/xdg"
"$dir/brikko"
[ "$(cat "$HOME/ran-in")" = "$XDG_DATA_HOME/brikko" ] || fail "XDG_DATA_HOME ignored"

unset DISPLAY
if "$dir/brikko" 2>"$tmp/err"; then fail "started without a display"; fi
grep -q "no display" "$tmp/err" || fail "no message without a display"
echo "launcher: all cases passed"
