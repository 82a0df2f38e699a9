#!/bin/bash
# A small fanfare, about 1 s: three short calls and a held chord, in a soft brass colour.
. "$(dirname "$0")/synth.sh"
brass() { tone "$1" sawtooth "$2" "$3" "$4" "$5" lowpass 2200 lowpass 2200; }
brass a G4 0 0.13 0.7
brass b C5 0.14 0.13 0.7
brass c E5 0.28 0.13 0.7
brass d G5 0.42 0.58 0.8
brass e C4 0.42 0.58 0.5
brass f E4 0.42 0.58 0.45
brass g C5 0.42 0.58 0.45
finish -1 tremolo 6 15 reverb 25 50 40 trim 0 1.0 fade t 0 1.0 0.12
