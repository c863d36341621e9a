"""The strict JSON reader compared with Python's json module on generated documents.

The reader is reached through libquarn_json_probe.so, a small C library built
with the C++ tests (see _find_probe). Its dump tags every value with the reader's number kind, so
kinds, values, key order and repeated keys are all compared.

Known differences from Python's json, checked as such: Python accepts lone
surrogate escapes, NaN and Infinity (refused here, and by the oracle for the two
constants); Python keeps integers of any size (here: floating beyond the 64-bit
ranges) and reads -0 as the integer 0 (here: floating -0.0).
"""

from __future__ import annotations

import ctypes
import json
import math
import os
from pathlib import Path

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from quarn import _core

U64_MAX = 2**64 - 1
I64_MIN = -(2**63)


def _find_probe() -> Path | None:
    """The probe library: named by QUARN_JSON_PROBE, else in the test build that
    QUARN_PROBE_DIR points into (scripts/test.sh), else beside the build of the
    imported module (a development build)."""
    named = os.environ.get("QUARN_JSON_PROBE")
    if named:
        return Path(named)
    builds = []
    if os.environ.get("QUARN_PROBE_DIR"):
        builds.append(Path(os.environ["QUARN_PROBE_DIR"]).parent.parent)
    builds.append(Path(_core.__file__).resolve().parents[2])
    for build in builds:
        candidate = build / "tests" / "cpp" / "json" / "libquarn_json_probe.so"
        if candidate.exists():
            return candidate
    return None


@pytest.fixture(scope="module")
def reader():
    path = _find_probe()
    if path is None or not path.exists():
        if os.environ.get("QUARN_REQUIRE_PROBE"):
            pytest.fail("libquarn_json_probe.so is missing")
        pytest.skip("libquarn_json_probe.so is built with the C++ tests")
    lib = ctypes.CDLL(str(path))
    lib.quarn_json_dump.argtypes = [ctypes.c_char_p, ctypes.c_size_t]
    lib.quarn_json_dump.restype = ctypes.c_void_p
    lib.quarn_json_free.argtypes = [ctypes.c_void_p]
    lib.quarn_json_validate.argtypes = [ctypes.c_char_p, ctypes.c_size_t]
    lib.quarn_json_parse.argtypes = [ctypes.c_char_p, ctypes.c_size_t]

    class Reader:
        @staticmethod
        def dump(data: bytes):
            ptr = lib.quarn_json_dump(data, len(data))
            try:
                return json.loads(ctypes.string_at(ptr).decode("utf-8"))
            finally:
                lib.quarn_json_free(ptr)

        @staticmethod
        def validate(data: bytes) -> int:
            return lib.quarn_json_validate(data, len(data))

    return Reader


def _refuse_constant(name: str):
    raise ValueError(f"{name} is not JSON")


def python_loads(text: str):
    return json.loads(text, parse_constant=_refuse_constant)


def _has_lone_surrogate(value) -> bool:
    if isinstance(value, str):
        return any(0xD800 <= ord(c) <= 0xDFFF for c in value)
    if isinstance(value, list):
        return any(_has_lone_surrogate(v) for v in value)
    if isinstance(value, dict):
        return any(_has_lone_surrogate(k) or _has_lone_surrogate(v) for k, v in value.items())
    return False


def python_loads_seeing_surrogates(text: str):
    """json.loads, and whether any string of the text (also one whose object member
    a repeated key later replaced) holds a lone surrogate."""
    seen = False

    def pairs(members):
        nonlocal seen
        seen = seen or any(_has_lone_surrogate(k) or _has_lone_surrogate(v) for k, v in members)
        return dict(members)

    value = json.loads(text, parse_constant=_refuse_constant, object_pairs_hook=pairs)
    return value, seen or _has_lone_surrogate(value)


def _utf8(key: str) -> bytes:
    return key.encode("utf-8")


def assert_same(ours, theirs, path="$"):
    """`ours` is the probe's tagged dump, `theirs` what json.loads built."""
    if theirs is None or isinstance(theirs, bool):
        assert ours is theirs, path
        return
    kind, value = ours
    if isinstance(theirs, int):
        if kind == "u":
            assert 0 <= theirs <= U64_MAX and int(value) == theirs, path
        elif kind == "n":
            assert I64_MIN <= theirs < 0 and int(value) == theirs, path
        else:
            assert kind == "f", path
            # Integers in range are never floating, except -0 written with its sign.
            assert theirs == 0 or not (I64_MIN <= theirs <= U64_MAX), path
            assert float(value) == float(theirs), path
    elif isinstance(theirs, float):
        assert kind == "f", path
        assert float(value) == theirs, path
        if theirs == 0.0:
            assert math.copysign(1.0, float(value)) == math.copysign(1.0, theirs), path
    elif isinstance(theirs, str):
        assert kind == "s" and value == theirs, path
    elif isinstance(theirs, list):
        assert kind == "l" and len(value) == len(theirs), path
        for i, (a, b) in enumerate(zip(value, theirs)):
            assert_same(a, b, f"{path}[{i}]")
    else:
        assert kind == "o", path
        expected = sorted(theirs.items(), key=lambda kv: _utf8(kv[0]))
        assert [k for k, _ in value] == [k for k, _ in expected], path
        for (key, a), (_, b) in zip(value, expected):
            assert_same(a, b, f"{path}.{key}")


# --- generated documents, written in varied ways -----------------------------

WS = st.sampled_from(["", " ", "\n", "\t", "\r\n", "  "])
KEYS = st.one_of(st.text(max_size=6), st.sampled_from(["a", "b", "A", "é", "a\x00", ""]))
INTEGERS = st.one_of(
    st.integers(min_value=-(2**70), max_value=2**70),
    st.sampled_from([0, U64_MAX, U64_MAX + 1, I64_MIN, I64_MIN - 1, 2**63, -1]),
)
FLOATS = st.floats(allow_nan=False, allow_infinity=False)


@st.composite
def json_text(draw, depth=0):
    """A JSON text (str) written with random spacing, escapes and repeated keys."""
    ws = draw(WS)
    kinds = ["null", "bool", "int", "float", "number_text", "string"]
    if depth < 4:
        kinds += ["list", "object"]
    kind = draw(st.sampled_from(kinds))
    if kind == "null":
        return "null"
    if kind == "bool":
        return draw(st.sampled_from(["true", "false"]))
    if kind == "int":
        return str(draw(INTEGERS))
    if kind == "float":
        return repr(draw(FLOATS))
    if kind == "number_text":
        sign = draw(st.sampled_from(["", "-"]))
        whole = draw(st.sampled_from(["0", "1", "12", "9007199254740993"]))
        frac = draw(st.sampled_from(["", ".0", ".5", ".000001"]))
        exp = draw(st.sampled_from(["", "e0", "E+2", "e-7", "e400", "e-400", "E308"]))
        return sign + whole + frac + exp
    if kind == "string":
        return json.dumps(draw(st.text(max_size=12)), ensure_ascii=draw(st.booleans()))
    if kind == "list":
        items = draw(st.lists(json_text(depth + 1), max_size=4))
        return "[" + ws + ("," + ws).join(items) + ws + "]"
    members = draw(st.lists(st.tuples(KEYS, json_text(depth + 1)), max_size=5))
    if members and draw(st.booleans()):
        members.append((members[0][0], draw(json_text(depth + 1))))  # a repeated key
    body = ("," + ws).join(
        json.dumps(k, ensure_ascii=draw(st.booleans())) + ws + ":" + ws + v for k, v in members
    )
    return "{" + ws + body + ws + "}"


@settings(max_examples=400, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(json_text(), WS, WS)
def test_builds_the_same_values_as_python(reader, text, before, after):
    document = before + text + after
    ours = reader.dump(document.encode("utf-8"))
    theirs = python_loads(document)
    assert not isinstance(ours, dict), f"refused: {document!r}"
    assert_same(ours, theirs)
    assert reader.validate(document.encode("utf-8")) == 0


# Mutations of valid documents: the reader accepts exactly what Python accepts.
ALPHABET = st.sampled_from(
    list('{}[]:,"\\ \t\n\r0123456789-+.eEtrufalsn/bx') + ["\\u", "\\ud800", "\\udc00", "\x01", "é"]
)


@settings(max_examples=600, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(json_text(), st.lists(st.tuples(st.integers(0, 10**6), ALPHABET, st.booleans()), max_size=3))
def test_accepts_exactly_what_python_accepts(reader, text, edits):
    document = text
    for position, piece, replace in edits:
        at = position % (len(document) + 1)
        document = document[:at] + piece + document[at + (1 if replace else 0) :]
    data = document.encode("utf-8")
    try:
        theirs, lone_surrogate = python_loads_seeing_surrogates(document)
        python_accepts = not lone_surrogate
    except ValueError:
        python_accepts = False
    ours = reader.dump(data)
    assert (not isinstance(ours, dict)) == python_accepts, document
    assert (reader.validate(data) == 0) == python_accepts, document
    if python_accepts:
        assert_same(ours, theirs)


@pytest.mark.parametrize(
    "text",
    [r'"\ud800"', r'"\udc00"', r'"\udc00\ud800"', r'["\ud83d"]', r'{"\udfff": 1}'],
)
def test_lone_surrogates_refused_where_python_accepts(reader, text):
    assert _has_lone_surrogate(python_loads(text))
    assert isinstance(reader.dump(text.encode()), dict)
    assert reader.validate(text.encode()) != 0


@pytest.mark.parametrize("text", ["NaN", "Infinity", "-Infinity", "[NaN]"])
def test_constants_refused(reader, text):
    assert isinstance(reader.dump(text.encode()), dict)
    with pytest.raises(ValueError):
        python_loads(text)


def test_invalid_utf8_refused(reader):
    # Python's json never sees these (a str is always valid), but the reader's
    # input is bytes.
    for data in [b'"\xff"', b'"\xc3"', b'"\xed\xa0\x80"', b'{"a\x80": 1}']:
        assert isinstance(reader.dump(data), dict), data
        assert reader.validate(data) != 0, data
