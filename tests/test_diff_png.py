"""diff_png: PNG decoding to RGBA, the canvas comparison, the paint and the diff PNG.

Input PNGs are built here byte by byte (tests/png_helpers.py). What our
decoder made of an input is observed by diffing it, with tolerance 0, against
an 8-bit RGBA file of the expected pixels: no changed pixel means equality.
The diff PNG itself is read back with Pillow, an independent decoder.
"""

from __future__ import annotations

import io
import random
import struct
import time
import zlib

import png_helpers as h
import pytest
from PIL import Image

from quarn._core import diff_png

CHANGED = (225, 29, 116, 255)


def fade(px):
    r, g, b, a = px
    out = []
    for c in (r, g, b):
        q = (c * a + (255 - a) * 255) // 255
        out.append((65 * q + 190 * 255) // 255)
    return (*out, 255)


def rgba_tuples(im: Image.Image):
    raw = im.convert("RGBA").tobytes()
    return [tuple(raw[i : i + 4]) for i in range(0, len(raw), 4)]


def pixels_of(png: bytes):
    """The diff PNG decoded by Pillow: (size, list of RGBA tuples)."""
    im = Image.open(io.BytesIO(png))
    im.load()
    assert im.mode == "RGBA"
    return im.size, rgba_tuples(im)


def assert_decodes_to(png: bytes, expected, width: int, height: int):
    ref = h.rgba_png(expected, width, height)
    r = diff_png(png, ref)
    assert r["before_size"] == (width, height)
    assert r["changed_pixels"] == 0
    # And the other way round, so both labels go through the same decoder.
    assert diff_png(ref, png)["changed_pixels"] == 0


def read_error(png: bytes) -> str:
    with pytest.raises(ValueError) as info:
        diff_png(png, h.solid(1, 1))
    assert info.value.args[0].startswith("before image is not a readable PNG: ")
    return info.value.args[0].removeprefix("before image is not a readable PNG: ")


# ---------------------------------------------------------------------------
# Reference expansion to RGBA, written from the PNG rules.


def expected_rgba(grid, color, depth, plte=None, trns=None):
    out = []
    scale = {1: 255, 2: 85, 4: 17, 8: 1}
    for row in grid:
        for px in row:
            if color == 3:
                i, n = px[0], len(plte) // 3
                if i >= n:
                    out.append((0, 0, 0, 255))
                    continue
                alpha = 255
                if trns is not None and len(trns) <= n and i < len(trns):
                    alpha = trns[i]
                out.append((*plte[3 * i : 3 * i + 3], alpha))
                continue
            eight = [s >> 8 if depth == 16 else s * scale[depth] for s in px]
            if color in (0, 2):
                key = None if trns is None else struct.unpack(f">{len(trns) // 2}H", trns)
                alpha = 0 if key == tuple(px) else 255
                rgb = eight * 3 if color == 0 else eight
                out.append((*rgb, alpha))
            elif color == 4:
                out.append((eight[0], eight[0], eight[0], eight[1]))
            else:
                out.append(tuple(eight))
    return out


def random_case(color, depth, with_trns, width=11, height=7, seed=0):
    rng = random.Random(f"{color}-{depth}-{with_trns}-{seed}")
    top = (1 << depth) - 1
    plte = trns = None
    if color == 3:
        entries = min(1 << depth, 6)
        plte = bytes(rng.randrange(256) for _ in range(3 * entries))
        # Indexes run one past the palette's end to reach the black default.
        grid = [
            [(rng.randrange(min(top, entries) + 1),) for _ in range(width)] for _ in range(height)
        ]
        if with_trns:
            trns = bytes(rng.randrange(256) for _ in range(entries - 1))
        return grid, plte, trns
    n = h.CHANNELS[color]
    grid = [
        [tuple(rng.randint(0, top) for _ in range(n)) for _ in range(width)] for _ in range(height)
    ]
    if with_trns:
        # The key is a colour that occurs, so transparency shows.
        key = grid[2][3]
        trns = struct.pack(f">{n}H", *key)
    return grid, plte, trns


FORMATS = [
    (0, 1), (0, 2), (0, 4), (0, 8), (0, 16),
    (2, 8), (2, 16),
    (3, 1), (3, 2), (3, 4), (3, 8),
    (4, 8), (4, 16),
    (6, 8), (6, 16),
]  # fmt: skip
CASES = [
    (color, depth, interlace, with_trns)
    for color, depth in FORMATS
    for interlace in (0, 1)
    for with_trns in ((False, True) if color in (0, 2, 3) else (False,))
]


@pytest.mark.parametrize(("color", "depth", "interlace", "with_trns"), CASES)
def test_every_colour_type_and_depth_decodes_to_rgba(color, depth, interlace, with_trns):
    grid, plte, trns = random_case(color, depth, with_trns)
    # Rows cycle through all five filter types.
    png = h.make_png(
        grid, color, depth, interlace=interlace, plte=plte, trns=trns, filters=lambda n: n % 5
    )
    assert_decodes_to(png, expected_rgba(grid, color, depth, plte, trns), 11, 7)


@pytest.mark.parametrize(("width", "height"), [(1, 1), (1, 9), (9, 1), (5, 3), (8, 8), (17, 13)])
@pytest.mark.parametrize(("color", "depth"), [(0, 1), (3, 4), (2, 16), (6, 8)])
def test_interlaced_equals_plain(color, depth, width, height):
    grid, plte, trns = random_case(color, depth, False, width, height, seed=width * height)
    plain = h.make_png(grid, color, depth, plte=plte, trns=trns, filters=lambda n: 4 - n % 5)
    adam7 = h.make_png(
        grid, color, depth, interlace=1, plte=plte, trns=trns, filters=lambda n: n % 5
    )
    r = diff_png(plain, adam7)
    assert r["changed_pixels"] == 0 and r["total_pixels"] == width * height
    assert_decodes_to(adam7, expected_rgba(grid, color, depth, plte, trns), width, height)


@pytest.mark.parametrize("mode", ["RGB", "RGBA", "L", "LA", "P"])
def test_files_written_by_pillow_decode_as_pillow_reads_them(mode):
    rng = random.Random(mode)
    im = Image.new("RGBA", (37, 23))
    # Smooth areas and noise, so Pillow picks several filter types.
    im.putdata([(x * 7, y * 11, rng.randrange(256), 255 - x) for y in range(23) for x in range(37)])
    src = im.convert(mode)
    buf = io.BytesIO()
    src.save(buf, "PNG")
    expected = rgba_tuples(src)
    assert_decodes_to(buf.getvalue(), expected, 37, 23)


SAMPLE_RULES = [
    # (name, grid, colour type, depth, PLTE, tRNS, expected RGBA)
    ("1-bit grey", [[(0,), (1,)]], 0, 1, None, None, [(0, 0, 0, 255), (255, 255, 255, 255)]),
    ("2-bit grey sample 1", [[(1,), (3,)]], 0, 2, None, None, [(85, 85, 85, 255), (255,) * 4]),
    ("4-bit grey", [[(1,), (15,)]], 0, 4, None, None, [(17, 17, 17, 255), (255,) * 4]),
    (
        "16-bit RGB takes the high byte",
        [[(0x12AB, 0x3400, 0xFFFF), (0x00FF, 0, 0)]],
        2, 16, None, None,
        [(0x12, 0x34, 0xFF, 255), (0, 0, 0, 255)],
    ),
    (
        "grey tRNS 7",
        [[(7,), (8,), (7,)]],
        0, 8, None, b"\x00\x07",
        [(7, 7, 7, 0), (8, 8, 8, 255), (7, 7, 7, 0)],
    ),
    (
        "16-bit grey tRNS compared before reduction",
        [[(0x0701,), (0x0702,)]],
        0, 16, None, b"\x07\x01",
        [(7, 7, 7, 0), (7, 7, 7, 255)],
    ),
    (
        "16-bit RGB tRNS compared before reduction",
        [[(0x1000, 0x2000, 0x3001), (0x1000, 0x2000, 0x3000)]],
        2, 16, None, struct.pack(">3H", 0x1000, 0x2000, 0x3000),
        [(0x10, 0x20, 0x30, 255), (0x10, 0x20, 0x30, 0)],
    ),
    (
        "palette tRNS with one entry of 0",
        [[(0,), (1,), (0,)]],
        3, 8, bytes([9, 8, 7, 1, 2, 3]), b"\x00",
        [(9, 8, 7, 0), (1, 2, 3, 255), (9, 8, 7, 0)],
    ),
    (
        "palette tRNS longer than the palette is ignored",
        [[(0,), (1,)]],
        3, 8, bytes([9, 8, 7, 1, 2, 3]), b"\x00\x00\x00",
        [(9, 8, 7, 255), (1, 2, 3, 255)],
    ),
    (
        "index past the palette is opaque black",
        [[(2,), (255,), (1,)]],
        3, 8, bytes([9, 8, 7, 1, 2, 3]), b"\x10\x20",
        [(0, 0, 0, 255), (0, 0, 0, 255), (1, 2, 3, 0x20)],
    ),
    (
        "4-bit palette indexes are not scaled",
        [[(0,), (1,), (15,)]],
        3, 4, bytes([9, 8, 7, 1, 2, 3]), None,
        [(9, 8, 7, 255), (1, 2, 3, 255), (0, 0, 0, 255)],
    ),
    (
        "16-bit grey with alpha",
        [[(0xABCD, 0x80FF)]],
        4, 16, None, None,
        [(0xAB, 0xAB, 0xAB, 0x80)],
    ),
]  # fmt: skip


@pytest.mark.parametrize(
    ("grid", "color", "depth", "plte", "trns", "expected"),
    [case[1:] for case in SAMPLE_RULES],
    ids=[case[0] for case in SAMPLE_RULES],
)
def test_sample_rules(grid, color, depth, plte, trns, expected):
    png = h.make_png(grid, color, depth, plte=plte, trns=trns)
    assert_decodes_to(png, expected, len(grid[0]), len(grid))


def test_colour_chunks_do_not_change_samples():
    grid = [[(10, 200, 30, 255), (0, 0, 0, 128)]]
    extra = (
        h.chunk(b"gAMA", struct.pack(">I", 100000))
        + h.chunk(b"sRGB", b"\x00")
        + h.chunk(b"cHRM", bytes(32))
        + h.chunk(b"sBIT", b"\x02\x02\x02\x02")
        + h.chunk(b"iCCP", b"x\x00\x00" + zlib.compress(b"not a profile"))
    )
    assert_decodes_to(h.make_png(grid, before_idat=extra), grid[0], 2, 1)


def test_apng_gives_the_idat_image():
    grid = [[(1, 2, 3, 255), (4, 5, 6, 255)]]
    later = zlib.compress(b"\x00" + bytes([200] * 8))
    before = h.chunk(b"acTL", struct.pack(">II", 2, 0)) + h.chunk(b"fcTL", bytes(26))
    after = h.chunk(b"fcTL", bytes(26)) + h.chunk(b"fdAT", struct.pack(">I", 2) + later)
    png = h.make_png(grid, before_idat=before, after_idat=after)
    assert_decodes_to(png, grid[0], 2, 1)


def test_image_data_split_over_many_idat_chunks_and_empty_ones():
    grid, _, _ = random_case(6, 8, False, 13, 9)
    data = zlib.compress(h.raw_image(grid, 6, 8))
    parts = [data[i : i + 5] for i in range(0, len(data), 5)]
    body = b"".join(h.chunk(b"IDAT", p) + h.chunk(b"IDAT") for p in parts)
    png = h.SIGNATURE + h.ihdr(13, 9) + body + h.chunk(b"IEND")
    assert_decodes_to(png, expected_rgba(grid, 6, 8), 13, 9)


def test_bytes_after_iend_and_a_bad_adler32_do_not_matter():
    grid = [[(1, 2, 3, 4), (5, 6, 7, 8)]]
    assert_decodes_to(h.make_png(grid) + b"trailing garbage", grid[0], 2, 1)
    data = zlib.compress(h.raw_image(grid, 6, 8))
    assert_decodes_to(h.make_png(grid, data=data[:-4] + b"\xde\xad\xbe\xef"), grid[0], 2, 1)
    # The stream need not even end once the image is complete.
    z = zlib.compressobj()
    unfinished = z.compress(h.raw_image(grid, 6, 8)) + z.flush(zlib.Z_SYNC_FLUSH)
    assert_decodes_to(h.make_png(grid, data=unfinished), grid[0], 2, 1)


def test_only_the_next_chunk_header_is_read_after_the_image_data():
    grid = [[(1, 2, 3, 4)]]
    for length in (1000, 0xFFFFFFFF):
        header_only = h.make_png(grid, tail=False) + struct.pack(">I", length) + b"tEXt"
        assert_decodes_to(header_only, grid[0], 1, 1)


# ---------------------------------------------------------------------------
# CRC rules.


def test_ancillary_chunk_with_a_bad_crc_is_ignored():
    grid = [[(7,), (9,)]]
    text = h.chunk(b"tEXt", b"Title\x00x", crc=0x1234)
    assert_decodes_to(
        h.make_png(grid, 0, 8, before_idat=text), [(7, 7, 7, 255), (9, 9, 9, 255)], 2, 1
    )
    # A tRNS chunk with a bad CRC has no effect either.
    bad_trns = h.chunk(b"tRNS", b"\x00\x07", crc=0)
    png = h.make_png(grid, 0, 8, before_idat=bad_trns)
    assert_decodes_to(png, [(7, 7, 7, 255), (9, 9, 9, 255)], 2, 1)


def with_crc(png: bytes, kind: bytes, crc: int) -> bytes:
    pos = png.index(kind) - 4
    (length,) = struct.unpack(">I", png[pos : pos + 4])
    end = pos + 8 + length
    return png[:end] + struct.pack(">I", crc) + png[end + 4 :]


@pytest.mark.parametrize("kind", [b"IHDR", b"IDAT", b"PLTE"])
def test_critical_chunk_with_a_bad_crc_fails(kind):
    png = h.make_png([[(0,), (1,)]], 3, 8, plte=bytes(6))
    pos = png.index(kind)
    (length,) = struct.unpack(">I", png[pos - 4 : pos])
    good = zlib.crc32(png[pos : pos + 4 + length])
    message = read_error(with_crc(png, kind, 0x0000ABC))
    assert message == (
        f"CRC error: expected 0xabc have 0x{good:x} while decoding {kind.decode()} chunk."
    )


# ---------------------------------------------------------------------------
# Failures.

ONE = [[(1, 2, 3, 4)]]
ONE_DATA = zlib.compress(h.raw_image(ONE, 6, 8))
TWO_ROWS = [[(1, 2, 3, 4)], [(5, 6, 7, 8)]]

BROKEN = [
    ("empty", b"", "unexpected end of file"),
    ("signature only", h.SIGNATURE, "unexpected end of file"),
    ("half a signature", h.SIGNATURE[:5], "unexpected end of file"),
    ("jpeg", b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" + bytes(40), "Invalid PNG signature."),
    ("gif", b"GIF89a" + bytes(40), "Invalid PNG signature."),
    ("zero width", h.SIGNATURE + h.ihdr(0, 1) + h.chunk(b"IEND"), "Invalid image dimensions"),
    ("zero height", h.SIGNATURE + h.ihdr(5, 0) + h.chunk(b"IEND"), "Invalid image dimensions"),
    ("truncated after the last IDAT", h.make_png(ONE, tail=False), "unexpected end of file"),
    ("truncated inside the IDAT", h.make_png(ONE)[:-20], "unexpected end of file"),
    ("truncated inside IHDR", h.make_png(ONE)[:20], "unexpected end of file"),
    (
        "image data ends early",
        h.make_png(TWO_ROWS, data=zlib.compress(b"\x00" + bytes(4))),
        "IDAT or fDAT chunk does not have enough data for image.",
    ),
    (
        "image data stops at the next chunk",
        h.make_png(TWO_ROWS, data=zlib.compress(h.raw_image(TWO_ROWS, 6, 8))[:6]),
        "IDAT or fDAT chunk does not have enough data for image.",
    ),
    (
        "no zlib header",
        h.make_png(ONE, data=b"\x00\x01" + ONE_DATA[2:]),
        "Corrupt deflate stream. incorrect header check",
    ),
    (
        "bad block type",
        h.make_png(ONE, data=b"\x78\x9c\x07\x00\x00\x00"),
        "Corrupt deflate stream. invalid block type",
    ),
    (
        "tRNS in RGBA",
        h.make_png(ONE, trns=b"\x00\x01"),
        "Transparency chunk found for color type Rgba.",
    ),
    (
        "tRNS in grey with alpha",
        h.make_png([[(1, 2)]], 4, 8, trns=b"\x00\x01"),
        "Transparency chunk found for color type GrayscaleAlpha.",
    ),
    (
        "a chunk length claiming more than 64 MiB",
        h.SIGNATURE + h.ihdr(1, 1) + struct.pack(">I", 70 << 20) + b"tEXt",
        "limits are exceeded",
    ),
    # Failures whose words are this decoder's own.
    (
        "first chunk not IHDR",
        h.SIGNATURE + h.chunk(b"tEXt", b"a\x00b") + h.ihdr(1, 1),
        "first chunk is not IHDR",
    ),
    ("duplicate IHDR", h.make_png(ONE, before_idat=h.ihdr(1, 1)), "duplicate IHDR chunk"),
    ("bad bit depth", h.SIGNATURE + h.ihdr(1, 1, 3, 0), "invalid bit depth 3 for color type 0"),
    ("bad colour type", h.SIGNATURE + h.ihdr(1, 1, 8, 5), "invalid color type 5"),
    ("interlace method 2", h.SIGNATURE + h.ihdr(1, 1, 8, 6, 2), "unknown interlace method"),
    ("no IDAT", h.SIGNATURE + h.ihdr(1, 1) + h.chunk(b"IEND"), "no IDAT chunk before IEND"),
    ("indexed without PLTE", h.make_png([[(0,)]], 3, 8), "missing PLTE chunk for an indexed image"),
    (
        "unknown critical chunk",
        h.make_png(ONE, before_idat=h.chunk(b"ABCD")),
        "unknown critical chunk ABCD",
    ),
    (
        "chunk length past 2^31 - 1",
        h.SIGNATURE + h.ihdr(1, 1) + b"\x80\x00\x00\x00IDAT",
        "invalid chunk length",
    ),
    (
        "filter type 5",
        h.make_png(ONE, data=zlib.compress(b"\x05" + bytes(4))),
        "invalid filter type 5",
    ),
    (
        "more than 64 MiB of other chunks",
        h.make_png(ONE, before_idat=h.chunk(b"zzZz", bytes(40 << 20)) * 2),
        "limits are exceeded",
    ),
]


@pytest.mark.parametrize(("png", "message"), [c[1:] for c in BROKEN], ids=[c[0] for c in BROKEN])
def test_broken_input_messages(png, message):
    assert read_error(png) == message


def test_chunk_data_up_to_the_limit_is_accepted():
    png = h.make_png(ONE, before_idat=h.chunk(b"zzZz", bytes((64 << 20) - 200)))
    assert_decodes_to(png, ONE[0], 1, 1)


@pytest.mark.parametrize(
    ("width", "height", "interlace"),
    [(100000, 100000, 0), (100000, 100000, 1), (0x7FFFFFFF, 0x7FFFFFFF, 0)],
)
def test_huge_header_fails_fast(width, height, interlace):
    # The pixel buffer is only allocated when the file could fill it (the fuzz
    # harness runs under libFuzzer's malloc limit to hold that).
    data = zlib.compress(bytes(5000))
    png = h.SIGNATURE + h.ihdr(width, height, 8, 6, interlace) + h.chunk(b"IDAT", data)
    png += h.chunk(b"IEND")
    start = time.perf_counter()
    assert read_error(png) == "IDAT or fDAT chunk does not have enough data for image."
    assert time.perf_counter() - start < 1.0


@pytest.mark.parametrize(
    ("before", "after", "message"),
    [
        (b"", h.solid(1, 1), "before image is not a readable PNG: unexpected end of file"),
        (h.solid(1, 1), b"GIF89a", "after image is not a readable PNG: Invalid PNG signature."),
        (b"GIF89a", b"", "before image is not a readable PNG: Invalid PNG signature."),
        (
            h.SIGNATURE + h.ihdr(0, 4) + h.chunk(b"IEND"),
            h.solid(1, 1),
            "before image is not a readable PNG: Invalid image dimensions",
        ),
    ],
)
def test_the_label_names_the_broken_input_and_before_goes_first(before, after, message):
    with pytest.raises(ValueError) as info:
        diff_png(before, after)
    assert info.value.args == (message,)


# ---------------------------------------------------------------------------
# The comparison and the paint.


def run(before_px, bw, bh, after_px, aw, ah, tolerance=0):
    r = diff_png(h.rgba_png(before_px, bw, bh), h.rgba_png(after_px, aw, ah), tolerance)
    size, pixels = pixels_of(r["diff_png"])
    return r, size, pixels


def test_identical_images_give_the_faded_after_image():
    rng = random.Random(5)
    px = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(6 * 4)]
    r, size, pixels = run(px, 6, 4, px, 6, 4)
    assert (r["changed_pixels"], r["total_pixels"], size) == (0, 24, (6, 4))
    assert pixels == [fade(p) for p in px]


def test_fade_worked_pixels():
    px = [(100, 50, 200, 128), (0, 0, 0, 255), (255, 255, 255, 255), (17, 99, 3, 0)]
    _, _, pixels = run(px, 4, 1, px, 4, 1)
    assert pixels == [(235, 228, 247, 255), (190, 190, 190, 255), (255, 255, 255, 255), (255,) * 4]


def test_different_sizes_share_one_canvas():
    b = [(1, 1, 1, 255), (2, 2, 2, 255), (3, 3, 3, 255), (4, 4, 4, 255)]
    a = [(1, 1, 1, 255), (9, 9, 9, 255), (5, 5, 5, 255)]
    r, size, pixels = run(b, 2, 2, a, 3, 1)
    assert r["before_size"] == (2, 2) and r["after_size"] == (3, 1)
    assert (size, r["total_pixels"], r["changed_pixels"]) == ((3, 2), 6, 5)
    assert pixels == [fade(a[0])] + [CHANGED] * 5


def test_larger_before_image_is_compared_over_the_after_area():
    b = [(10, 20, 30, 255)] * (4 * 3)
    a = [(10, 20, 30, 255)] * (2 * 2)
    r, size, pixels = run(b, 4, 3, a, 2, 2)
    assert (size, r["changed_pixels"], r["total_pixels"]) == ((4, 3), 8, 12)
    faded = fade(a[0])
    assert pixels == [faded, faded, CHANGED, CHANGED] * 2 + [CHANGED] * 4


@pytest.mark.parametrize(
    ("before", "after", "tolerance", "changed"),
    [
        ((10, 10, 10, 255), (13, 10, 10, 255), 2, 1),
        ((10, 10, 10, 255), (13, 10, 10, 255), 3, 0),
        ((10, 10, 13, 255), (10, 10, 10, 255), 2, 1),
        ((10, 10, 10, 255), (10, 10, 10, 252), 2, 1),
        ((10, 10, 10, 255), (10, 10, 10, 252), 3, 0),
        ((0, 0, 0, 0), (255, 255, 255, 0), 0, 1),
        ((0, 0, 0, 0), (255, 255, 255, 0), 254, 1),
        ((0, 0, 0, 0), (255, 255, 255, 0), 255, 0),
        ((0, 0, 0, 0), (255, 255, 255, 255), 255, 0),
        ((5, 6, 7, 8), (5, 6, 7, 8), 0, 0),
    ],
)
def test_tolerance_per_channel(before, after, tolerance, changed):
    r, _, pixels = run([before], 1, 1, [after], 1, 1, tolerance)
    assert r["changed_pixels"] == changed
    assert pixels == [CHANGED if changed else fade(after)]


def test_tolerance_255_changes_only_the_area_one_image_lacks():
    rng = random.Random(9)
    b = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(3 * 5)]
    a = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(5 * 3)]
    r, size, pixels = run(b, 3, 5, a, 5, 3, 255)
    assert (size, r["changed_pixels"]) == ((5, 5), 25 - 9)
    for y in range(5):
        for x in range(5):
            want = fade(a[y * 5 + x]) if x < 3 and y < 3 else CHANGED
            assert pixels[y * 5 + x] == want


def test_default_tolerance_is_zero():
    b, a = h.rgba_png([(10, 10, 10, 255)], 1, 1), h.rgba_png([(11, 10, 10, 255)], 1, 1)
    assert diff_png(b, a)["changed_pixels"] == 1
    assert diff_png(b, a, True)["changed_pixels"] == 0
    assert diff_png(before=b, after=a, tolerance=1)["changed_pixels"] == 0


# ---------------------------------------------------------------------------
# The diff PNG's structure.


def image_data(png: bytes, width: int, height: int) -> bytes:
    chunks = h.chunks_of(png)
    assert [c[0] for c in chunks] == [b"IHDR", b"IDAT", b"IEND"]
    for kind, data, crc in chunks:
        assert crc == zlib.crc32(kind + data)
    assert chunks[0][1] == struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    assert chunks[2][1] == b""
    return chunks[1][1]


def test_diff_png_is_sub_filtered_and_compressed():
    rng = random.Random(3)
    b = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(40 * 30)]
    a = [p if i % 7 else (0, 0, 0, 255) for i, p in enumerate(b)]
    r = diff_png(h.rgba_png(b, 40, 30), h.rgba_png(a, 40, 30))
    stream = image_data(r["diff_png"], 40, 30)
    rows = zlib.decompress(stream)
    stride = 40 * 4 + 1
    assert len(rows) == stride * 30
    assert all(rows[y * stride] == 1 for y in range(30))
    # The faded pixels compress: the stream is shorter than the stored form.
    n = len(rows)
    assert len(stream) < n + 5 * -(-n // 65535) + 6
    # Undo Sub and compare with the expected canvas.
    expected = [fade(p) if i % 7 else CHANGED for i, p in enumerate(a)]
    canvas = []
    for y in range(30):
        row = bytearray(rows[y * stride + 1 : (y + 1) * stride])
        for i in range(4, len(row)):
            row[i] = (row[i] + row[i - 4]) & 0xFF
        canvas += [tuple(row[i : i + 4]) for i in range(0, len(row), 4)]
    assert canvas == expected
    assert pixels_of(r["diff_png"]) == ((40, 30), expected)


def unsub(rows: bytes, width: int, height: int):
    """The canvas pixels from inflated rows, undoing each row's Sub or None filter."""
    stride = 4 * width + 1
    assert len(rows) == stride * height
    pixels = []
    for y in range(height):
        kind, row = rows[y * stride], bytearray(rows[y * stride + 1 : (y + 1) * stride])
        assert kind in (0, 1)
        if kind == 1:
            for i in range(4, len(row)):
                row[i] = (row[i] + row[i - 4]) & 0xFF
        pixels += [tuple(row[i : i + 4]) for i in range(0, len(row), 4)]
    return pixels


@pytest.mark.parametrize(("width", "height"), [(1, 1), (2, 1), (1, 3), (3, 3)])
def test_tiny_canvas_stream_is_never_longer_than_the_stored_form(width, height):
    # A few bytes of rows do not pay for a compressed block: the stream takes
    # exactly the stored form's N + 5 * ceil(N / 65535) + 6 bytes for
    # N = (4W + 1) * H. (Rows go out as Sub rows in a stored block when the
    # fast compressor makes that block itself; when it would be longer, as
    # None rows in the stored form, tested in tests/cpp/imagediff.)
    rng = random.Random(width * 10 + height)
    px = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(width * height)]
    r = diff_png(h.rgba_png(px, width, height), h.rgba_png(px, width, height))
    n = (4 * width + 1) * height
    stream = image_data(r["diff_png"], width, height)
    assert len(stream) == n + 5 + 6
    assert stream[:3] == b"\x78\x01\x01"
    assert unsub(zlib.decompress(stream), width, height) == [fade(p) for p in px]
    assert pixels_of(r["diff_png"]) == ((width, height), [fade(p) for p in px])


def test_noise_canvas_stream_is_shorter_than_the_stored_form():
    rng = random.Random(2)
    px = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(300 * 250)]
    r = diff_png(h.rgba_png(px, 300, 250), h.rgba_png(px, 300, 250))
    n = 1201 * 250
    stream = image_data(r["diff_png"], 300, 250)
    assert len(stream) < n + 5 * -(-n // 65535) + 6
    assert pixels_of(r["diff_png"]) == ((300, 250), [fade(p) for p in px])


def test_same_inputs_give_the_same_bytes():
    rng = random.Random(1)
    b = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(64)]
    a = list(reversed(b))
    args = (h.rgba_png(b, 8, 8), h.rgba_png(a, 8, 8), 40)
    assert diff_png(*args) == diff_png(*args)


# ---------------------------------------------------------------------------
# Memory that cannot be had. A buffer larger than the machine's RAM and swap
# is refused before any allocation is tried: the call raises MemoryError and
# the process goes on. No test here allocates more than a few megabytes.


def machine_memory() -> int:
    fields = {}
    with open("/proc/meminfo") as meminfo:
        for line in meminfo:
            name, value = line.split(":")
            fields[name] = int(value.split()[0]) * 1024
    return fields["MemTotal"] + fields["SwapTotal"]


def one_bit_grey(width: int, height: int) -> bytes:
    """A black 1-bit greyscale image."""
    data = zlib.compress(bytes((1 + (width + 7) // 8) * height), 9)
    return h.SIGNATURE + h.ihdr(width, height, 1, 0) + h.chunk(b"IDAT", data) + h.chunk(b"IEND")


def test_canvas_larger_than_the_machine_raises_memory_error():
    # A wide image and a tall one, 2.3 KB together, lay out a canvas of 2^40
    # pixels: 4 TiB of RGBA.
    wide, tall = one_bit_grey(1 << 20, 1), one_bit_grey(1, 1 << 20)
    assert len(wide) + len(tall) < 2500
    with pytest.raises(MemoryError) as info:
        diff_png(wide, tall)
    assert str(info.value).startswith(
        f"the 1048576 x 1048576 diff canvas would need {(4 * 2**20 + 1) * 2**20} bytes, "
        "more than this machine's memory ("
    )
    # The process goes on, and so does the module.
    assert diff_png(wide, wide)["total_pixels"] == 1 << 20


def test_image_whose_pixels_exceed_the_machine_raises_memory_error():
    # A 1-bit image needs 32 times its raw rows as RGBA. The file carries
    # enough (unread) image data for its rows to be plausible, so the pixel
    # buffer is asked for, and refused before its data is inflated.
    width = 0x7FFFFFFF
    height = -(-2 * machine_memory() // (4 * width))
    raw = height * (1 + (width + 7) // 8)
    data = bytes(raw // 1032 + 1)
    png = h.SIGNATURE + h.ihdr(width, height, 1, 0) + h.chunk(b"IDAT", data) + h.chunk(b"IEND")
    with pytest.raises(MemoryError) as info:
        diff_png(h.solid(1, 1), png)
    assert str(info.value).startswith(f"after image's pixels would need {4 * width * height} bytes")
