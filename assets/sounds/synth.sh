# Helpers for the effect recipes: each recipe sources this, builds its parts in $work and calls
# finish. Every sound is 44100 Hz, 16-bit, mono (the rate the game's audio device runs at, so
# nothing is resampled when the effects are loaded); -R keeps the noise and dither repeatable.
set -eu
SOX=${SOX:-sox}
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
parts=()

# tone NAME TYPE FREQ START LENGTH VOLUME [EFFECT...]: one note of LENGTH seconds starting at
# START, with a short attack and a fade to silence, on its own track for mixing.
tone() {
    local name=$1 type=$2 freq=$3 start=$4 length=$5 volume=$6
    shift 6
    "$SOX" -R -G -n -r 44100 -e floating-point -b 32 -c 1 "$work/$name.wav" \
        synth "$length" "$type" "$freq" vol "$(echo "$volume * 0.4" | bc -l)" "$@" \
        fade q 0.004 "$length" "$(echo "$length * 0.85" | bc -l)" pad "$start"
    parts+=("$work/$name.wav")
}

# finish PEAK [EFFECT...]: mixes the parts, applies the effects and sets the peak to PEAK dBFS;
# each recipe's PEAK is chosen so that the five effects sound about equally loud.
finish() {
    local gain=$1
    shift
    local inputs=()
    for p in "${parts[@]}"; do inputs+=(-v 0.5 "$p"); done
    if [ ${#parts[@]} -gt 1 ]; then
        "$SOX" -R -G -m "${inputs[@]}" "$work/mix.wav"
    else
        cp "${parts[0]}" "$work/mix.wav"
    fi
    "$SOX" -R "$work/mix.wav" -D -r 44100 -e signed-integer -b 16 -c 1 "$out" gain -4 "$@" gain -n "$gain"
}
