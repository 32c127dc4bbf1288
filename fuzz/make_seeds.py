#!/usr/bin/env python3
"""Builds the seed corpus of fuzz_read_file from the third-party test files: every picture under
64 KB, prefixed with the byte that makes the target name its temporary file with the right
extension (0 .bmp, 1 .tga, 2 .img, 3 .dib, 4 .pcx, 5 .tif).
Usage: make_seeds.py TESTDATA_FOLDER SEED_FOLDER"""
import hashlib
import os
import sys

EXTENSION_BYTE = {'.tga': 1, '.img': 2, '.dib': 3, '.pcx': 4, '.tif': 5, '.tiff': 5}
SKIPPED = {'.txt', '.md', '.html', '.wmf', '.emf'}

def main(source, target):
    os.makedirs(target, exist_ok=True)
    count = 0
    for folder, _, names in os.walk(source):
        for name in names:
            path = os.path.join(folder, name)
            extension = os.path.splitext(name)[1].lower()
            if extension in SKIPPED or name in ('README', 'checksums') or os.path.getsize(path) > 65000:
                continue
            with open(path, 'rb') as f:
                data = bytes([EXTENSION_BYTE.get(extension, 0)]) + f.read()
            with open(os.path.join(target, hashlib.sha1(data).hexdigest()), 'wb') as f:
                f.write(data)
            count += 1
    print(f'{count} seeds in {target}')

if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
