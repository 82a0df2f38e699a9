#!/usr/bin/env python3
"""Writes a 32 x 32, 16-colour Windows icon from raw RGBA pixels.

usage: make_ico.py INPUT.rgba OUTPUT.ico

INPUT holds 32 * 32 * 4 bytes, rows top to bottom. A pixel with alpha below 128 is transparent
(its AND-mask bit set); the opaque pixels may use at most 15 colours, since palette entry 0 is
kept black for the transparent ones.
"""
import struct
import sys

SIZE = 32


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data = open(sys.argv[1], "rb").read()
    if len(data) != SIZE * SIZE * 4:
        sys.exit(f"make_ico: expected {SIZE * SIZE * 4} bytes of RGBA, got {len(data)}")

    palette = [(0, 0, 0)]
    indices = []
    opaque = []
    for i in range(SIZE * SIZE):
        r, g, b, a = data[4 * i:4 * i + 4]
        if a < 128:
            indices.append(0)
            opaque.append(False)
            continue
        if (r, g, b) not in palette[1:]:
            palette.append((r, g, b))
        indices.append(palette.index((r, g, b), 1))
        opaque.append(True)
    if len(palette) > 16:
        sys.exit(f"make_ico: {len(palette) - 1} opaque colours, at most 15 fit")
    palette += [(0, 0, 0)] * (16 - len(palette))

    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bitmaps run bottom-up
        row = indices[y * SIZE:(y + 1) * SIZE]
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
        bits = opaque[y * SIZE:(y + 1) * SIZE]
        for x in range(0, SIZE, 8):
            byte = 0
            for k in range(8):
                if not bits[x + k]:
                    byte |= 0x80 >> k
            mask.append(byte)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(xor) + len(mask), 0, 0,
                         16, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    image = header + colours + bytes(xor) + bytes(mask)
    icon = struct.pack("<HHH", 0, 1, 1)
    icon += struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(sys.argv[2], "wb") as out:
        out.write(icon + image)


if __name__ == "__main__":
    main()
