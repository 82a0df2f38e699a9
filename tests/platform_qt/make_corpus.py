#!/usr/bin/env python3
"""Writes the seed icons of fuzz_icon_file into corpus/fuzz_icon_file (run from any folder)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_icon_file")


def row_bytes(width, bpp):
    return (width * bpp + 31) // 32 * 4


def dib(width, height, bpp, pixel=lambda x, y: (x + y) % 2):
    """A BITMAPINFOHEADER image as an icon holds it: palette, colour rows, then the AND mask."""
    colours = 1 << bpp if bpp <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bpp, 0, 0, 0, 0, 0, 0)
    palette = b"".join(struct.pack("<BBBB", i * 37 % 256, i * 91 % 256, i * 53 % 256, 0)
                       for i in range(colours))
    rows = b""
    for y in range(height):
        if bpp <= 8:
            bits = 0
            for x in range(width):
                bits = (bits << bpp) | (pixel(x, y) % colours)
            line = bits.to_bytes((width * bpp + 7) // 8, "big")
        else:
            line = b"".join(bytes([x * 16 % 256, y * 16 % 256, 128] + ([255 - x] if bpp == 32 else []))
                            for x in range(width))
        rows += line.ljust(row_bytes(width, bpp), b"\0")
    mask = b"".join(bytes([0xF0] * ((width + 7) // 8)).ljust(row_bytes(width, 1), b"\0")
                    for _ in range(height))
    return header + palette + rows + mask


def png(width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + b"".join(bytes([x * 8 % 256, y * 8 % 256, 200, 255]) for x in range(width))
                   for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def icon(images, kind=1):
    """An icon file: ICONDIR, one ICONDIRENTRY per (width, height, bpp, data), then the data."""
    directory = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for width, height, bpp, body in images:
        colours = 1 << bpp if bpp < 8 else 0
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, colours, 0, 1, bpp,
                               len(body), offset + len(data))
        data += body
    return directory + entries + data


seeds = {
    "mono_16": icon([(16, 16, 1, dib(16, 16, 1))]),
    "sixteen_colours_32": icon([(32, 32, 4, dib(32, 32, 4, lambda x, y: x // 2 + y))]),
    "palette_16": icon([(16, 16, 8, dib(16, 16, 8, lambda x, y: x * y))]),
    "true_colour_16": icon([(16, 16, 24, dib(16, 16, 24))]),
    "alpha_16": icon([(16, 16, 32, dib(16, 16, 32))]),
    "two_sizes": icon([(16, 16, 4, dib(16, 16, 4)), (24, 24, 32, dib(24, 24, 32))]),
    "png_16": icon([(16, 16, 32, png(16, 16))]),
    "cursor": icon([(16, 16, 1, dib(16, 16, 1))], kind=2),
    "entry_past_end": icon([(16, 16, 4, dib(16, 16, 4))])[:40],
    "width_256_no_data": struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, 4096, 22),
}

os.makedirs(OUT, exist_ok=True)
for name, content in seeds.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(content)
