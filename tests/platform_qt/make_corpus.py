#!/usr/bin/env python3
"""Writes the seed icons of fuzz_icon_file into corpus/fuzz_icon_file and the seed bitmaps of
fuzz_bitmap_file into corpus/fuzz_bitmap_file (run from any folder)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_icon_file")
BITMAP_OUT = os.path.join(HERE, "corpus", "fuzz_bitmap_file")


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



def bitmap(width, height, bpp, colours=None, header=40, compression=0, pixels=None, masks=b""):
    """A bitmap file: file header, info header of `header` bytes, masks, palette, then the rows
    (bottom-up unless height is negative), or `pixels` when given."""
    rows = abs(height)
    if colours is None:
        colours = 1 << bpp if bpp <= 8 else 0
    palette = b"".join(struct.pack("<BBBB", i * 53 % 256, i * 29 % 256, 255 - i, i % 7)
                       for i in range(colours))
    if pixels is None:
        pixels = b""
        for y in range(rows):
            if bpp <= 8:
                bits = 0
                for x in range(width):
                    bits = (bits << bpp) | ((x * 5 + y * 3) % max(colours, 1))
                line = bits.to_bytes((width * bpp + 7) // 8, "big")
            else:
                line = b"".join(bytes((x * 40 + y * 7 + c * 90) % 256 for c in range(bpp // 8))
                                for x in range(width))
            pixels += line.ljust(row_bytes(width, bpp), b"\xa5")
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bpp, compression, len(pixels),
                       2835, 2835, colours if bpp <= 8 else 0, 0)
    info = info.ljust(header, b"\0") if header >= 40 else info
    offset = 14 + len(info) + len(masks) + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + masks
            + palette + pixels)


def os2_bitmap(width, height):
    """24 bits under the 12-byte header of OS/2 1.x."""
    pixels = b"".join(bytes((x * 50 + y * 30 + c) % 256 for x in range(width) for c in range(3))
                      .ljust(row_bytes(width, 24), b"\0") for y in range(height))
    info = struct.pack("<IhhHH", 12, width, height, 1, 24)
    return b"BM" + struct.pack("<IHHI", 26 + len(pixels), 0, 0, 26) + info + pixels


def v5_bitmap(width, height, bpp, alpha_mask=0):
    """A bitmap with the 124-byte V5 header: its masks, sRGB, the rest zero."""
    body = bitmap(width, height, bpp)
    extra = struct.pack("<IIIII", 0x00FF0000, 0x0000FF00, 0x000000FF, alpha_mask, 0x73524742)
    extra = extra.ljust(124 - 40, b"\0")
    offset = 14 + 124
    pixels = body[14 + 40:]
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
            + struct.pack("<I", 124) + body[18:54] + extra + pixels)


def with_field(data, at, fmt, value):
    return data[:at] + struct.pack(fmt, value) + data[at + struct.calcsize(fmt):]


bitmap_seeds = {
    "palette_256": bitmap(13, 7, 8),
    "palette_16_colours": bitmap(9, 5, 8, colours=16),
    "palette_top_down": bitmap(6, -4, 8, colours=5),
    "true_colour_padded": bitmap(7, 5, 24),
    "true_colour_top_down": bitmap(5, -6, 24),
    "true_colour_width_1": bitmap(1, 9, 24),
    "xrgb": bitmap(5, 4, 32),
    "v5_xrgb": v5_bitmap(4, 3, 32),
    "v5_alpha": v5_bitmap(4, 3, 32, alpha_mask=0xFF000000),
    "v4_true_colour": with_field(v5_bitmap(4, -3, 24), 14, "<I", 108),
    "mono": bitmap(17, 5, 1),
    "sixteen_colours": bitmap(11, 6, 4),
    "high_colour": bitmap(6, 4, 16),
    "bit_fields_565": bitmap(4, 4, 16, compression=3,
                             masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)),
    "run_length_8": bitmap(4, 2, 8, colours=3, compression=1,
                           pixels=bytes([4, 1, 0, 0, 0, 4, 0, 1, 2, 1, 0, 1])),
    "run_length_4": bitmap(4, 2, 4, colours=4, compression=2,
                           pixels=bytes([4, 0x12, 0, 0, 4, 0x30, 0, 1])),
    "os2_core": os2_bitmap(3, 2),
    "index_past_palette": bitmap(4, 2, 8, colours=3, pixels=bytes([0, 1, 2, 3, 2, 1, 0, 1])),
    "rows_cut": bitmap(7, 5, 24)[:-9],
    "offset_into_palette": with_field(bitmap(4, 4, 8, colours=8), 10, "<I", 54 + 8),
    "height_past_limit": with_field(bitmap(3, 1, 24), 22, "<i", -16385),
}

for folder, content_of in ((OUT, seeds), (BITMAP_OUT, bitmap_seeds)):
    os.makedirs(folder, exist_ok=True)
    for name, content in content_of.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)
