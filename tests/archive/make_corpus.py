#!/usr/bin/env python3
"""Writes the seed archives of fuzz_archive into corpus/fuzz_archive (run from any folder)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_archive")


def record(name, size, offset):
    raw = name.encode("latin-1")
    return bytes([len(raw)]) + raw.ljust(15, b"\0")[:15] + struct.pack("<ii", size, offset)


def archive(entries):
    directory, data, offset = b"", b"", 0
    for name, body in entries:
        directory += record(name, len(body), offset)
        data += body
        offset += len(body)
    return directory + record("", 0, 0) + data


seeds = {
    "valid": archive([("Main.bmp", b"BM" + bytes(range(30))), ("Music.mid", b"MThd\0\0\0\6"),
                      ("Boom.wav", b"RIFF\x10\0\0\0WAVE"), ("BLOKO0.BMP", b"BM\1\2\3")]),
    "only_main": archive([("MAIN.BMP", b"\x42\x4d\0\0")]),
    "wrong_first": archive([("Boom.wav", b"RIFF"), ("Main.bmp", b"BM")]),
    "no_terminator": record("Main.bmp", 4, 0) + b"BM\0\0",
    "cut_directory": archive([("Main.bmp", b"BM")])[:30],
    "negative_size": record("Main.bmp", 2, 0) + record("Boom.wav", -5, 0) + record("", 0, 0) + b"BM",
    "offset_past_end": record("Main.bmp", 2, 4000) + record("", 0, 0) + b"BM",
    "after_terminator": record("Main.bmp", 2, 0) + record("", 0, 0) + record("Boom.wav", 2, 0) + b"BM",
    "empty": b"",
}

os.makedirs(OUT, exist_ok=True)
for name, content in seeds.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(content)
