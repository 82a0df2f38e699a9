#!/bin/bash
# Composes a still of the game window from the built pictures, to judge the art in place:
# the background, a few landed and falling cells in the well, the three panels with sample
# numbers (black text, cyan shadow one pixel up-left), the next figure and the button glyphs.
#   tools/assets/mockup.sh BUILD_DIR OUTPUT_PREFIX   -> OUTPUT_PREFIX-1x.png, -2x.png, -paused-1x.png
set -eu
build=$1
out=$2
dat="$build/assets/dat"
res="$build/assets/res"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf

cp "$dat/Brikko.bmp" "$work/frame.bmp"
args=()
# the well: every cell empty, then some cells
for r in $(seq 0 15); do
    for c in $(seq 0 7); do
        args+=("$dat/BLOKO0.BMP" -geometry "+$((4 + 18 * c))+$((48 + 18 * r))" -composite)
    done
done
cell() { args+=("$dat/BLOKO$1.BMP" -geometry "+$((4 + 18 * $2))+$((48 + 18 * $3))" -composite); }
# landed rows
for c in 0 1 2 4 5 6 7; do cell 7 "$c" 15; done
cell 1 0 14; cell 1 1 14; cell 2 2 14; cell 2 3 14; cell 2 4 14; cell 4 5 14; cell 4 6 14
cell 3 0 13; cell 3 1 13; cell 6 5 13; cell 4 6 13; cell 6 7 14; cell 6 7 13; cell 6 7 12
cell 5 0 12; cell 5 1 12; cell 5 2 12; cell 5 0 11
# the falling figure
cell 3 3 5; cell 3 4 5; cell 3 3 6; cell 3 4 6
# next figure: the four-wide one, 16-pixel cells at (13..61, 16) inside the box at (153, 217)
for x in 13 29 45 61; do
    args+=("(" "$dat/BLOKO5.BMP" -resize 16x16! ")" -geometry "+$((153 + x))+$((217 + 16))" -composite)
done
# glyphs: the left (normal) half, pure black made transparent
glyph() { # name x y w h
    args+=("(" "$res/glyph-$1.png" -crop "$4x$5+0+0" +repage -transparent black ")"
           -geometry "+$2+$3" -composite)
}
glyph new 163 279 18 18; glyph pause 190 279 18 18; glyph table 216 278 19 19
glyph save 163 306 18 18; glyph load 190 306 18 18; glyph quit 217 306 18 18
# close and minimise, music buttons: plain grey push buttons with their glyphs
button() { args+=(-fill "#d4d0c8" -draw "rectangle $1,$2 $(($1 + $3 - 1)),$(($2 + $4 - 1))"); }
button 218 12 11 11; button 230 12 11 11; button 8 35 13 9; button 22 35 13 9
small() { args+=("(" "$res/glyph-$1.png" -crop "$4x$5+0+0" +repage -transparent "$6" ")"
                 -geometry "+$2+$3" -composite); }
small minimize 220 14 7 7 white; small close 232 14 7 7 white
small mselect 11 37 7 5 black; small mplay 25 37 7 5 black
# progress bar part way
args+=(-fill "#2f8f3f" -draw "rectangle 36,35 110,42")
# panels
text() { # string x y(top of the panel)
    args+=(-font "$font" -pointsize 11 -fill "#000000" -annotate "+$1+$(($2 + 11))" "$3"
           -fill "rgb(19,248,255)" -annotate "+$(($1 - 1))+$(($2 + 10))" "$3")
}
text 185 76 "12840"; text 192 122 "57"; text 195 170 "3"
convert "$work/frame.bmp" "${args[@]}" "$work/game.png"
convert "$work/game.png" -strip "$out-1x.png"
convert "$work/game.png" -scale 200% -strip "$out-2x.png"
convert "$out-1x.png" "$dat/Pause.bmp" -geometry +4+47 -composite \
    "$dat/Deact.bmp" -geometry +5+5 -composite -strip "$out-paused-1x.png"
