"""PNG files built byte by byte for the image diff tests (struct + zlib only).

`make_png` takes a grid of samples (one tuple of channel values per pixel, at
the image's own bit depth, or one palette index per pixel) and lays it out as
the PNG standard says: packed low bit depths, big-endian 16-bit samples, a
filter byte per row, optional Adam7 interlacing, chunks with their CRC-32.
"""

from __future__ import annotations

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}

# (x start, y start, x step, y step) of the seven Adam7 passes.
ADAM7 = [
    (0, 0, 8, 8),
    (4, 0, 8, 8),
    (0, 4, 4, 8),
    (2, 0, 4, 4),
    (0, 2, 2, 4),
    (1, 0, 2, 2),
    (0, 1, 1, 2),
]


def chunk(kind: bytes, data: bytes = b"", crc: int | None = None) -> bytes:
    if crc is None:
        crc = zlib.crc32(kind + data)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc & 0xFFFFFFFF)


def ihdr(
    width: int, height: int, bit_depth: int = 8, color_type: int = 6, interlace: int = 0
) -> bytes:
    return chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    )


def pack_row(pixels, color_type: int, bit_depth: int) -> bytes:
    """One row of pixels (tuples of samples) as unfiltered bytes."""
    samples = [s for px in pixels for s in px]
    if bit_depth == 8:
        return bytes(samples)
    if bit_depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out = bytearray()
    per_byte = 8 // bit_depth
    for i in range(0, len(samples), per_byte):
        byte = 0
        group = samples[i : i + per_byte]
        for j, s in enumerate(group):
            byte |= s << (8 - bit_depth * (j + 1))
        out.append(byte)
    return bytes(out)


def paeth(a: int, b: int, c: int) -> int:
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind: int, row: bytes, prev: bytes, bpp: int) -> bytes:
    """One row filtered with filter type `kind` (0 None ... 4 Paeth)."""
    out = bytearray([kind])
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((x - pred) & 0xFF)
    return bytes(out)


def raw_image(grid, color_type: int, bit_depth: int, interlace: int = 0, filters=None) -> bytes:
    """The filtered image data before compression. `filters(row_number)` gives
    the filter type of each row (counted within its pass); None means type 0."""
    norm = [[px if isinstance(px, tuple) else (px,) for px in row] for row in grid]
    height = len(norm)
    width = len(norm[0]) if height else 0
    bpp = max(1, CHANNELS[color_type] * bit_depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    out = bytearray()
    for x0, y0, dx, dy in passes:
        prev = None
        for n, y in enumerate(range(y0, height, dy)):
            row = [norm[y][x] for x in range(x0, width, dx)]
            if not row:
                continue
            packed = pack_row(row, color_type, bit_depth)
            kind = filters(n) if filters else 0
            out += filter_row(kind, packed, prev or bytes(len(packed)), bpp)
            prev = packed
    return bytes(out)


def make_png(
    grid,
    color_type: int = 6,
    bit_depth: int = 8,
    *,
    interlace: int = 0,
    plte: bytes | None = None,
    trns: bytes | None = None,
    before_idat: bytes = b"",
    after_idat: bytes = b"",
    idat_split: int = 0,
    data: bytes | None = None,
    tail: bool = True,
    filters=None,
) -> bytes:
    """A whole PNG file. `data` replaces the zlib stream; `idat_split` cuts it into
    IDAT chunks of that many bytes; `tail=False` leaves out IEND."""
    height = len(grid)
    width = len(grid[0]) if height else 0
    out = SIGNATURE + ihdr(width, height, bit_depth, color_type, interlace)
    if plte is not None:
        out += chunk(b"PLTE", plte)
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += before_idat
    if data is None:
        data = zlib.compress(raw_image(grid, color_type, bit_depth, interlace, filters))
    step = idat_split or max(len(data), 1)
    for i in range(0, max(len(data), 1), step):
        out += chunk(b"IDAT", data[i : i + step])
    out += after_idat
    if tail:
        out += chunk(b"IEND")
    return out


def rgba_png(pixels, width: int, height: int) -> bytes:
    """An 8-bit RGBA PNG from a flat list of (r, g, b, a) tuples."""
    grid = [pixels[y * width : (y + 1) * width] for y in range(height)]
    return make_png(grid, 6, 8)


def solid(width: int, height: int, px=(0, 0, 0, 255)) -> bytes:
    return make_png([[px] * width for _ in range(height)], 6, 8)


def chunks_of(png: bytes):
    """The (type, data, crc) triples of a PNG file, checking its signature."""
    assert png[:8] == SIGNATURE
    pos, out = 8, []
    while pos < len(png):
        (length,) = struct.unpack(">I", png[pos : pos + 4])
        kind = png[pos + 4 : pos + 8]
        body = png[pos + 8 : pos + 8 + length]
        (crc,) = struct.unpack(">I", png[pos + 8 + length : pos + 12 + length])
        out.append((kind, body, crc))
        pos += 12 + length
    return out
