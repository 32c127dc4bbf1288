#!/usr/bin/env python3
"""Writes text.wmf, a placeable Windows metafile that draws only a line of text (run it here to
remake it). Nothing else is drawn, so a rendering that is not all white proves that the text
went through libwmf's font handling."""
import struct


def record(function, params=b''):
    assert len(params) % 2 == 0
    return struct.pack('<IH', 3 + len(params) // 2, function) + params


def placeable(left, top, right, bottom, inch):
    words = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', words):
        checksum ^= word
    return words + struct.pack('<H', checksum)


def metafile(records, objects):
    body = b''.join(records) + record(0x0000)  # META_EOF
    largest = max(len(r) for r in records) // 2
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, objects, largest, 0)
    return header + body


def logfont(height, weight, face):
    name = face.encode('ascii') + b'\0'
    name += b'\0' * (len(name) % 2)
    return struct.pack('<hhhhhBBBBBBBB', height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0) + name


text = b'Lumbrado'
padded = text + b'\0' * (len(text) % 2)
records = [
    record(0x020B, struct.pack('<hh', 0, 0)),        # META_SETWINDOWORG y, x
    record(0x020C, struct.pack('<hh', 1500, 6000)),  # META_SETWINDOWEXT height, width
    record(0x0102, struct.pack('<H', 1)),            # META_SETBKMODE transparent
    record(0x012E, struct.pack('<H', 0)),            # META_SETTEXTALIGN top left
    record(0x0209, struct.pack('<I', 0x00200080)),   # META_SETTEXTCOLOR dark red (0x00BBGGRR)
    record(0x02FB, logfont(-600, 700, 'Arial')),     # META_CREATEFONTINDIRECT, bold
    record(0x012D, struct.pack('<H', 0)),            # META_SELECTOBJECT the font
    record(0x0521, struct.pack('<H', len(text)) + padded + struct.pack('<hh', 450, 300)),
]
with open('text.wmf', 'wb') as f:
    f.write(placeable(0, 0, 6000, 1500, 1440) + metafile(records, 1))
