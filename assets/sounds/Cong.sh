#!/bin/bash
# A cheerful jingle, about 1.5 s: a quick bright run up, a little turn and a final chord.
. "$(dirname "$0")/synth.sh"
bell() { tone "$1" square "$2" "$3" "$4" "$5" lowpass 3500; }
t=0
for n in C5 E5 G5 C6 A5 B5; do
    bell "m$n" "$n" "$t" 0.16 0.55
    t=$(echo "$t + 0.11" | bc -l)
done
bell top D6 0.66 0.2 0.55
bell end C6 0.88 0.6 0.6
tone c1 triangle C4 0.88 0.6 0.5
tone c2 triangle G4 0.88 0.6 0.4
tone c3 triangle E5 0.88 0.6 0.35
tone b1 triangle G3 0 0.3 0.4
tone b2 triangle G3 0.44 0.3 0.4
finish -2.5 reverb 25 50 40 trim 0 1.5 fade t 0 1.5 0.15
