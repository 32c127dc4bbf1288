#!/usr/bin/env python3
"""Writes the crafted bad pictures of this folder (run it here to remake them). Each file must be
refused by ReadFileIntoDIB with a 0 and an ilerr.out line, quickly and without a large
allocation. The fuzz-* files are inputs the fuzzer found; they are kept as they were found."""
import struct

def put(name, data):
    with open(name, 'wb') as f:
        f.write(data)

def bmp(width, height, bits, compression=0, pixels=b'', palette=b'', colors=0, planes=1,
        offset=None, info=40):
    header = struct.pack('<IiiHHIIiiII', info, width, height, planes, bits, compression,
                         len(pixels), 2835, 2835, colors, 0)
    off = 14 + info + len(palette) if offset is None else offset
    body = header + palette + pixels
    return b'BM' + struct.pack('<IHHI', 14 + len(body), 0, 0, off) + body

grey = b''.join(bytes([i, i, i, 0]) for i in range(256))
put('bmp-truncated-header.bmp', b'BM\x00\x00\x10\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00')
put('bmp-huge-declared-size.bmp', bmp(100000, 100000, 24, pixels=b'\x00' * 64))
put('bmp-huge-top-down.bmp', bmp(70000, -70000, 8, palette=grey, pixels=b'\x00' * 64))
put('bmp-truncated-pixels.bmp', bmp(100, 100, 24, pixels=b'\x80' * (300 * 50)))
put('bmp-zero-width.bmp', bmp(0, 10, 24, pixels=b'\x00' * 64))
put('bmp-no-planes.bmp', bmp(4, 4, 24, planes=0, pixels=b'\x00' * 48))
put('bmp-bit-count-7.bmp', bmp(4, 4, 7, pixels=b'\x00' * 48))
put('bmp-pixels-beyond-end.bmp', bmp(4, 4, 24, pixels=b'\x00' * 48, offset=100000))
put('bmp-palette-beyond-end.bmp', bmp(4, 4, 8, colors=256, palette=grey[:40])[:14 + 40 + 40])
put('bmp-bitfields-24-bits.bmp', bmp(4, 4, 24, compression=3, palette=b'\xff\0\0\0' * 3, pixels=b'\0' * 48))
put('bmp-unknown-compression.bmp', bmp(4, 4, 8, compression=9, palette=grey, pixels=b'\0' * 16))
# RLE8: a run, then the data ends without an end-of-bitmap code.
put('bmp-rle8-truncated.bmp', bmp(64, 64, 8, compression=1, palette=grey, pixels=b'\x10\x05' * 20))
# RLE4: an absolute run of 200 pixels with 6 bytes behind it.
put('bmp-rle4-absolute-beyond-end.bmp',
    bmp(64, 64, 4, compression=2, palette=grey[:64], pixels=b'\x00\xc8' + b'\x12' * 6))
# RLE8: deltas that only move, never reaching the last row or an end code.
put('bmp-rle8-only-deltas.bmp', bmp(64, 64, 8, compression=1, palette=grey, pixels=b'\x00\x02\x01\x00' * 30))
put('bmp-rle8-top-down.bmp', bmp(8, -8, 8, compression=1, palette=grey, pixels=b'\x08\x01\x00\x00' * 8 + b'\x00\x01'))
put('bmp-info-header-66.bmp', bmp(4, 4, 24, info=66, pixels=b'\0' * 48))

def tiff(entries, tail=b''):
    # entries: (tag, type, count, value); type 3 SHORT, 4 LONG
    ifd = struct.pack('<H', len(entries))
    for tag, typ, count, value in sorted(entries):
        ifd += struct.pack('<HHI', tag, typ, count) + (struct.pack('<HH', value, 0) if typ == 3 else struct.pack('<I', value))
    ifd += b'\0\0\0\0'
    return b'II*\x00' + struct.pack('<I', 8) + ifd + tail

put('tiff-truncated.tif', b'II*\x00\x08\x00\x00\x00\x0c\x00')
put('tiff-huge-declared-size.tif', tiff([(256, 4, 1, 100000), (257, 4, 1, 100000), (258, 3, 1, 8),
                                         (262, 3, 1, 1), (273, 4, 1, 200), (277, 3, 1, 1),
                                         (278, 4, 1, 100000), (279, 4, 1, 100)], b'\0' * 100))
put('tiff-strip-beyond-end.tif', tiff([(256, 4, 1, 64), (257, 4, 1, 64), (258, 3, 1, 8), (262, 3, 1, 1),
                                       (273, 4, 1, 900000), (277, 3, 1, 1), (278, 4, 1, 64),
                                       (279, 4, 1, 4096)]))
put('tiff-palette-without-colour-map.tif', tiff([(256, 4, 1, 8), (257, 4, 1, 8), (258, 3, 1, 8),
                                                 (262, 3, 1, 3), (273, 4, 1, 122), (277, 3, 1, 1),
                                                 (278, 4, 1, 8), (279, 4, 1, 64)], b'\0' * 64))

# Strips that do not hold the rows the page declares: a strip cut short, a height inflated far past
# the one strip there is, a second strip missing, and LZW data cut short.
put('tiff-strip-bytes-cut.tif', tiff([(256, 4, 1, 64), (257, 4, 1, 64), (258, 3, 1, 8), (262, 3, 1, 1),
                                      (273, 4, 1, 110), (277, 3, 1, 1), (278, 4, 1, 64),
                                      (279, 4, 1, 1024)], b'\x80' * 1024))
put('tiff-height-inflated.tif', tiff([(256, 4, 1, 64), (257, 4, 1, 65535), (258, 3, 1, 8), (262, 3, 1, 1),
                                      (273, 4, 1, 110), (277, 3, 1, 1), (278, 4, 1, 64),
                                      (279, 4, 1, 4096)], b'\x80' * 4096))

def pcx(xmax, ymax, bits, planes, data=b''):
    h = struct.pack('<BBBBHHHHHH', 10, 5, 1, bits, 0, 0, xmax, ymax, 72, 72) + b'\0' * 48
    h += struct.pack('<BBHH', 0, planes, min(65534, ((xmax + 1) * bits + 15) // 16 * 2), 1) + b'\0' * 58
    return h + data

put('pcx-huge-declared-size.pcx', pcx(65534, 65534, 8, 3, b'\xc1\x00' * 32))
put('pcx-truncated.pcx', pcx(99, 99, 8, 3, b'\xc5\x10' * 10))
put('pcx-palette-missing.pcx', pcx(7, 7, 8, 1, b'\x00' * 64))
# Layouts no PCX writer makes: 8 bits in 2 planes, 2 bits in 2 planes.
put('pcx-8-bits-2-planes.pcx', pcx(7, 7, 8, 2, b'\x00' * 128))
put('pcx-2-bits-2-planes.pcx', pcx(7, 7, 2, 2, b'\x00' * 32))
# Planes too short for their pixels, and planes of no bytes.
put('pcx-bytes-per-line-short.pcx', pcx(99, 9, 8, 3, b'\x00' * 3000)[:66] + struct.pack('<H', 50) +
    pcx(99, 9, 8, 3, b'\x00' * 3000)[68:])
put('pcx-bytes-per-line-zero.pcx', pcx(9, 9, 8, 1, b'\x00' * 200)[:66] + b'\0\0' + pcx(9, 9, 8, 1, b'\x00' * 200)[68:])
# A run's count with no value after it; raw data cut short; a picture of 60 MB declared in a
# 200-byte file, refused before anything is allocated.
put('pcx-run-without-value.pcx', pcx(3, 1, 8, 3, b'\xc4\x10\xc4'))
put('pcx-raw-truncated.pcx', pcx(99, 99, 8, 3, b'\x10' * 3000)[:2] + b'\x00' + pcx(99, 99, 8, 3, b'\x10' * 3000)[3:])
put('pcx-huge-window-tiny-file.pcx', pcx(4999, 3999, 8, 3, b'\xff\x10' * 36))

def gem(width, height, planes, data, pattern=2):
    return struct.pack('>8H', 1, 8, planes, pattern, 85, 85, width, height) + data

put('gem-huge-declared-size.img', gem(65535, 65535, 4, b'\x80\x01\xff' * 8))
put('gem-truncated.img', gem(64, 64, 1, b'\x88' * 20))
put('gem-only-replication.img', gem(64, 64, 1, b'\x00\x00\xff\xff' * 200))
put('gem-literal-beyond-end.img', gem(64, 64, 1, b'\x80\xff\x01\x02'))
put('gem-pattern-beyond-end.img', gem(64, 64, 4, b'\x00\x10\xaa', pattern=8))

def tga(width, height, bits, image_type, data=b'', map_type=0, map_first=0, map_length=0, map_bits=0, descriptor=0):
    return struct.pack('<BBBHHBHHHHBB', 0, map_type, image_type, map_first, map_length, map_bits,
                       0, 0, width, height, bits, descriptor) + data

put('tga-huge-declared-size.tga', tga(65535, 65535, 32, 2, b'\0' * 64))
put('tga-truncated.tga', tga(100, 100, 24, 2, b'\x10' * 30))
put('tga-rle-truncated.tga', tga(100, 100, 24, 10, b'\xff\x01\x02\x03' * 5))
put('tga-colour-map-beyond-end.tga', tga(8, 8, 8, 1, b'\0' * 10, map_type=1, map_length=256, map_bits=24))

def sun(width, height, depth, kind=1, map_type=0, map_length=0, data=b''):
    return struct.pack('>8I', 0x59a66a95, width, height, depth, len(data), kind, map_type, map_length) + data

put('sun-huge-declared-size.ras', sun(100000, 100000, 24, data=b'\0' * 64))
put('sun-truncated.ras', sun(100, 100, 8, data=b'\x01' * 50))
put('sun-colour-map-beyond-end.ras', sun(8, 8, 8, map_type=1, map_length=1000000, data=b'\0' * 64))
put('sun-rle-truncated.ras', sun(100, 100, 8, kind=2, data=b'\x80\xff\x10' * 4))

put('ppm-huge-declared-size.ppm', b'P6\n100000 100000\n255\n' + b'\0' * 64)
put('ppm-truncated.ppm', b'P6\n100 100\n255\n' + b'\x80' * 100)
put('pgm-negative-width.pgm', b'P5\n-10 10\n255\n' + b'\0' * 100)
put('pbm-plain-truncated.pbm', b'P1\n64 64\n0 1 0 1\n')
put('gif-huge-screen.gif', b'GIF89a' + struct.pack('<HHBBB', 65535, 65535, 0xf7, 0, 0) + b'\0' * 768 + b',' +
    struct.pack('<HHHHB', 0, 0, 65535, 65535, 0) + b'\x08\x02\x4c\x01\x00;')
put('png-truncated.png', b'\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x01\x00\x00\x00\x01\x00\x08\x02\x00\x00\x00\x00\x00\x00\x00')
put('png-huge-declared-size.png', b'\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR' + struct.pack('>II', 60000, 60000) +
    b'\x08\x02\x00\x00\x00' + b'\0\0\0\0' + b'\0\0\0\0IDAT\0\0\0\0')
put('jpeg-truncated.jpg', b'\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43\x00')
put('ico-empty-directory.ico', b'\x00\x00\x01\x00\x01\x00' + struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, 1000, 22))
put('pcd-truncated.pcd', b'\0' * 0x800 + b'PCD_IPI' + b'\0' * 100)
put('utah-rle-truncated.rle', b'\x52\xcc' + struct.pack('<HHHH', 0, 0, 100, 100) + b'\x02\x03\x08\x00\x08')
put('unknown-format.bin', bytes(range(256)) * 4)
put('empty-file.bmp', b'')

# A progressive JPEG whose last scan is repeated 600 times: each repeat is a few bytes but costs
# a pass over the whole picture, so a big one would keep the reader busy for minutes.
def jpeg_many_scans(progressive, repeats):
    last_scan = progressive.rindex(b'\xff\xda')
    end = progressive.rindex(b'\xff\xd9')
    return progressive[:end] + progressive[last_scan:end] * repeats + progressive[end:]

# An 8 x 8 grey progressive JPEG (written by cjpeg -progressive) with its scans as they are.
small_progressive = bytes.fromhex(
    'ffd8ffe000104a46494600010100000100010000ffdb004300080606070605080707070909080a0c140d0c0b0b0c'
    '1912130f141d1a1f1e1d1a1c1c20242e2720222c231c1c2837292c30313434341f27393d38323c2e333432ffc200'
    '0b080008000801011100ffc40014000100000000000000000000000000000001ffda00080101000000013fffc400'
    '14100100000000000000000000000000000000ffda00080101000105027fffc40014100100000000000000000000'
    '000000000000ffda0008010100063f027fffc40014100100000000000000000000000000000000ffda0008010100'
    '013f217fffda0008010100000010ff00ffc40014100100000000000000000000000000000000ffda000801010001'
    '3f107fffd9')
put('jpeg-600-scans.jpg', jpeg_many_scans(small_progressive, 600))
