#!/usr/bin/env python3
"""Writes the seed inputs of the sound-font subsetter's fuzzer: tiny SoundFont 2 files."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out_dir = os.path.join(here, "corpus", "sound_font_subset_fuzzer")


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def lst(kind, *chunks):
    return chunk(b"LIST", kind + b"".join(chunks))


def name20(s):
    return s.encode("ascii").ljust(20, b"\0")


def font(programs, samples, chorus=False, stereo=False, rom=False):
    """One preset per program, each with one instrument zone; one instrument per sample."""
    phdr = pbag = pgen = b""
    for i, program in enumerate(programs):
        phdr += name20("P%d" % program) + struct.pack("<HHHIII", program, 0, i, 0, 0, 0)
        pbag += struct.pack("<HH", 2 * i, 0)
        pgen += struct.pack("<HH", 15 if chorus else 48, 200 if chorus else 0)
        pgen += struct.pack("<HH", 41, i % len(samples))  # instrument
    phdr += name20("EOP") + struct.pack("<HHHIII", 0, 0, len(programs), 0, 0, 0)
    pbag += struct.pack("<HH", 2 * len(programs), 0)
    pgen += b"\0" * 4
    inst = ibag = igen = b""
    for i in range(len(samples)):
        inst += name20("I%d" % i) + struct.pack("<H", i)
        ibag += struct.pack("<HH", i, 0)
        igen += struct.pack("<HH", 53, i)  # sample
    inst += name20("EOI") + struct.pack("<H", len(samples))
    ibag += struct.pack("<HH", len(samples), 0)
    igen += b"\0" * 4
    shdr = b""
    points = b""
    for i, data in enumerate(samples):
        start = len(points) // 2
        points += struct.pack("<%dh" % len(data), *data) + b"\0" * 92
        end = start + len(data)
        kind = 1
        link = 0
        if stereo:
            kind, link = (2, 1) if i == 0 else (4, 0)
        if rom and i == len(samples) - 1:
            kind |= 0x8000
        shdr += name20("S%d" % i) + struct.pack("<IIIIIBbHH", start, end, start + 1, end - 1,
                                                  22050, 60, 0, link, kind)
    shdr += name20("EOS") + b"\0" * 26
    info = chunk(b"ifil", struct.pack("<HH", 2, 1)) + chunk(b"INAM", b"Seed\0\0")
    pdta = [chunk(b"phdr", phdr), chunk(b"pbag", pbag), chunk(b"pmod", b"\0" * 10),
            chunk(b"pgen", pgen), chunk(b"inst", inst), chunk(b"ibag", ibag),
            chunk(b"imod", b"\0" * 10), chunk(b"igen", igen), chunk(b"shdr", shdr)]
    body = b"sfbk" + lst(b"INFO", info) + lst(b"sdta", chunk(b"smpl", points)) + lst(b"pdta", *pdta)
    return chunk(b"RIFF", body)


seeds = {
    "one-preset.sf2": font([0], [[0, 900, 1800, 900, 0, -900, -1800, -900]]),
    "two-programs-chorus.sf2": font([0, 33], [[100] * 8, [-100] * 12], chorus=True),
    "stereo-pair.sf2": font([5], [[1, 2, 3, 4], [4, 3, 2, 1]], stereo=True),
    "rom-sample.sf2": font([0, 1], [[7] * 6, [9] * 6], rom=True),
}

os.makedirs(out_dir, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)
