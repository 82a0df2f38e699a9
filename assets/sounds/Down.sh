#!/bin/bash
# A short descending whoosh, about 250 ms: band-limited noise bent down, with a falling tone.
. "$(dirname "$0")/synth.sh"
tone air pinknoise 0 0 0.25 1.0 bandpass 2400 1.2q bend 0,-1700,0.22
tone fall sine 900/160 0 0.25 0.35
finish -2 fade t 0.03 0.25 0.12
