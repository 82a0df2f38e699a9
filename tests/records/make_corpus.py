#!/usr/bin/env python3
"""Writes the seed inputs of the record-table, slot and settings fuzzers."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def top_record(name, score, lines, level):
    raw = name.encode("cp1252")[:20]
    return bytes([len(raw)]) + raw.ljust(20, b"\0") + b"\0" * 3 + struct.pack("<iii", score, lines, level)


def top_table(scores, marker=1998):
    out = b""
    for i, s in enumerate(scores + [0] * (10 - len(scores))):
        name = "p%d" % (i + 1) if s else "<empty>"
        out += top_record(name, s, 3, marker if i == 0 else 4)
    return out


def slot(fig=4, turn=1, interval=825):
    name = b"Seed game"
    out = bytes([len(name)]) + name.ljust(18, b"\0") + b"\0"
    out += struct.pack("<iii", 1200, 30, 5)
    out += bytes((c * 16 + r >= 120) and 3 or 0 for c in range(8) for r in range(16))
    out += struct.pack("<i", 1998) + struct.pack("<6i", -1, -1, 0, 0, -1, 0)
    out += bytes([2, fig, turn & 0xFF, 0]) + struct.pack("<iiii", 3, 1, interval, 7)
    assert len(out) == 208
    return out


def settings():
    def text(s):
        raw = s.encode("cp1252")
        return bytes([len(raw)]) + raw.ljust(255, b"\0")
    out = struct.pack("<iiii", 100, 200, -1, 0) + text("MS Word - for example...")
    out += text("Not assigned. MSWORD.ICO - for example...") + struct.pack("<i", -1)
    assert len(out) == 532
    return out


def write(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


corpus = os.path.join(here, "corpus")
write(corpus, "fuzz_top_table/empty_places", top_table([]))
write(corpus, "fuzz_top_table/full", top_table([900, 800, 800, 600, 500, 400, 300, 200, 100, 50]))
write(corpus, "fuzz_top_table/wrong_marker", top_table([500], marker=5))
write(corpus, "fuzz_top_table/short", top_table([500])[:300])
write(corpus, "fuzz_save_slot/valid", slot())
write(corpus, "fuzz_save_slot/square_turned", slot(fig=0, turn=9))
write(corpus, "fuzz_save_slot/longer", slot() + b"\x55" * 92)
write(os.path.join(here, "..", "shell", "corpus"), "fuzz_settings/saved", settings())
