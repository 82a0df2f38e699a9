#!/bin/bash
# A soft low thud, about 120 ms: a falling sine under a puff of low noise.
. "$(dirname "$0")/synth.sh"
tone body sine 150/42 0 0.12 1.0
tone puff brownnoise 0 0 0.05 0.5 lowpass 500
finish -2 lowpass 1400 fade l 0 0.12 0.09
