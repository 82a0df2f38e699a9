#!/bin/bash
# A bright rising chime, about 400 ms: four bell notes climbing a major chord.
. "$(dirname "$0")/synth.sh"
start=0
for f in 1046.5 1318.5 1568 2093; do
    tone "n$f" sine "$f" "$start" 0.28 0.8
    tone "o$f" sine "$(echo "$f * 2.76" | bc -l)" "$start" 0.12 0.18
    start=$(echo "$start + 0.04" | bc -l)
done
finish -3 reverb 30 50 40 pad 0 0 trim 0 0.4 fade t 0 0.4 0.1
