#!/usr/bin/env python3
"""Converts a 24-bit or 8-bit BMP (as the tests write them, info header) to a
PNG for viewing.

Usage: tools/bmp_to_png.py picture.bmp picture.png
"""
import struct, sys, zlib
src, dst = sys.argv[1], sys.argv[2]
d = open(src, 'rb').read()
off = struct.unpack_from('<I', d, 10)[0]
w, h = struct.unpack_from('<ii', d, 18)
bpp = struct.unpack_from('<H', d, 28)[0]
assert bpp in (8, 24)
if bpp == 8:
    colours = struct.unpack_from('<I', d, 46)[0] or 256
    palette = [d[54 + 4*i: 57 + 4*i] for i in range(colours)]  # b, g, r
row = (w * bpp // 8 + 3) & ~3
raw = bytearray()
for y in range(abs(h)):
    sy = h - 1 - y if h > 0 else y
    r = d[off + sy * row: off + sy * row + w * bpp // 8]
    raw.append(0)
    for x in range(w):
        b, g, rr = palette[r[x]] if bpp == 8 else r[3*x:3*x+3]
        raw += bytes((rr, g, b))
def chunk(t, data):
    c = struct.pack('>I', len(data)) + t + data
    return c + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
open(dst, 'wb').write(png)
