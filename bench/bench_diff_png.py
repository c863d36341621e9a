"""diff_png against the same work done with Pillow + NumPy.

Screenshot-like images (white page, top and side bars, lines of anti-aliased
text, coloured boxes) are made at 1920x1080 and 1280x8000 as RGB PNG files,
and the after image gets four changed (inverted) regions. Both programs decode the two PNG files, compare within
a tolerance, paint the diff image and encode it (Pillow at its fastest
compression level). Prints the time of each (best of several runs), the
speed ratio and the size of each diff PNG.

    PYTHONPATH=build-dev/python python bench/bench_diff_png.py
"""

from __future__ import annotations

import argparse
import io
import random
import time

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from quarn import _core

CHANGED = np.array([225, 29, 116, 255], dtype=np.uint8)


WORDS = [
    "the",
    "total",
    "revenue",
    "orders",
    "customers",
    "weekly",
    "monthly",
    "active",
    "users",
    "churn",
    "rate",
    "by",
    "region",
    "segment",
    "chart",
    "table",
    "filter",
    "dashboard",
    "average",
    "median",
    "count",
    "of",
    "sessions",
    "per",
    "day",
]


def screenshot(width: int, height: int, seed: int) -> np.ndarray:
    """A page: dark top bar, pale side bar, lines of anti-aliased text and a few boxes."""
    rng = random.Random(seed)
    im = Image.new("RGB", (width, height), (255, 255, 255))
    draw = ImageDraw.Draw(im)
    draw.rectangle([0, 0, width, 48], fill=(36, 41, 47))
    draw.rectangle([0, 48, width // 6, height], fill=(246, 248, 250))
    font = ImageFont.load_default(size=14)
    y = 70
    while y < height - 20:
        if rng.random() < 0.08:  # a coloured box, as a chart or a card
            h = rng.randint(60, 200)
            x0 = rng.randint(width // 6 + 10, width // 2)
            w = rng.randint(100, width - x0 - 10)
            fill = tuple(rng.randint(80, 240) for _ in range(3))
            draw.rectangle([x0, y, x0 + w, y + h], fill=fill, outline=(0, 0, 0))
            y += h + 16
            continue
        text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14)))
        draw.text((width // 6 + 24, y), text, fill=(rng.randint(0, 90),) * 3, font=font)
        y += 22
    return np.asarray(im)


def change(img: np.ndarray, seed: int) -> np.ndarray:
    rng = np.random.default_rng(seed)
    out = img.copy()
    height, width = img.shape[:2]
    for _ in range(4):
        h, w = int(rng.integers(20, 120)), int(rng.integers(40, 400))
        y, x = int(rng.integers(0, height - h)), int(rng.integers(0, width - w))
        out[y : y + h, x : x + w] = 255 - out[y : y + h, x : x + w]
    return out


def to_png(img: np.ndarray) -> bytes:
    buf = io.BytesIO()
    Image.fromarray(img, "RGB").save(buf, "PNG")
    return buf.getvalue()


def pillow_diff(before: bytes, after: bytes, tolerance: int) -> tuple[int, bytes]:
    b = np.asarray(Image.open(io.BytesIO(before)).convert("RGBA"))
    a = np.asarray(Image.open(io.BytesIO(after)).convert("RGBA"))
    h, w = max(b.shape[0], a.shape[0]), max(b.shape[1], a.shape[1])
    ch, cw = min(b.shape[0], a.shape[0]), min(b.shape[1], a.shape[1])
    canvas = np.empty((h, w, 4), dtype=np.uint8)
    canvas[:] = CHANGED
    bb, aa = b[:ch, :cw].astype(np.int16), a[:ch, :cw].astype(np.uint32)
    same = (np.abs(bb - aa.astype(np.int16)) <= tolerance).all(axis=2)
    alpha = aa[:, :, 3:4]
    q = (aa[:, :, :3] * alpha + (255 - alpha) * 255) // 255
    faded = np.empty((ch, cw, 4), dtype=np.uint8)
    faded[:, :, :3] = 190 + (65 * q) // 255
    faded[:, :, 3] = 255
    region = canvas[:ch, :cw]
    region[same] = faded[same]
    changed = h * w - int(same.sum())
    buf = io.BytesIO()
    Image.fromarray(canvas, "RGBA").save(buf, "PNG", compress_level=1)
    return changed, buf.getvalue()


def best_of(runs: int, fn):
    best, result = float("inf"), None
    for _ in range(runs):
        t = time.perf_counter()
        result = fn()
        best = min(best, time.perf_counter() - t)
    return best, result


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    print(
        f"{'size':>10} {'quarn ms':>9} {'pillow ms':>9} {'speed':>6} "
        f"{'quarn KB':>9} {'pillow KB':>9} {'size ratio':>10}"
    )
    for width, height in [(1920, 1080), (1280, 8000)]:
        base = screenshot(width, height, seed=width)
        before, after = to_png(base), to_png(change(base, seed=height))
        tq, ours = best_of(args.runs, lambda b=before, a=after: _core.diff_png(b, a, 2))
        tp, (changed, theirs) = best_of(args.runs, lambda b=before, a=after: pillow_diff(b, a, 2))
        # Both programs must have done the same work.
        assert ours["changed_pixels"] == changed
        mine = np.asarray(Image.open(io.BytesIO(ours["diff_png"])))
        peer = np.asarray(Image.open(io.BytesIO(theirs)))
        assert np.array_equal(mine, peer)
        print(
            f"{width}x{height:<5} {tq * 1e3:9.1f} {tp * 1e3:9.1f} {tp / tq:5.2f}x "
            f"{len(ours['diff_png']) / 1e3:9.1f} {len(theirs) / 1e3:9.1f} "
            f"{len(ours['diff_png']) / len(theirs):10.3f}"
        )


if __name__ == "__main__":
    main()
