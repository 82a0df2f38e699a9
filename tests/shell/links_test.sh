#!/bin/sh
# The program links none of the libraries its modules bring: SDL (sound and pads) and FluidSynth
# (music) are loaded only with the modules, so that the program starts without them.
#   links_test.sh PROGRAM
set -eu
program=$1
libraries=$(ldd "$program") || { echo "FAIL: ldd cannot read $program" >&2; exit 1; }
found=$(printf '%s\n' "$libraries" | grep -E 'lib(SDL2|fluidsynth)' || true)
if [ -n "$found" ]; then
    printf 'FAIL: %s links\n%s\n' "$program" "$found" >&2
    exit 1
fi
