"""The module surface: registration, signatures, argument matching and conversion."""

import inspect
import subprocess
import sys

import pytest

from quarn import _core

NAMES = [
    "parse_vistrel",
    "load_manifest_json",
    "resolve_refs",
    "validate_dashboard_json",
    "diff_png",
    "order_tiebreak",
]

SIGNATURES = {
    "parse_vistrel": "(text, name, path=None, dialect='generic')",
    "load_manifest_json": "(text, path)",
    "resolve_refs": "(sql, manifest)",
    "validate_dashboard_json": "(text, path)",
    "diff_png": "(before, after, tolerance=0)",
    "order_tiebreak": "(sql, dialect)",
}

MANIFEST = {"path": "m.json", "nodes": [], "sources": []}


def test_module_attributes():
    assert _core.__all__ == NAMES
    assert _core.__doc__ == ""
    public = [name for name in dir(_core) if not name.startswith("_")]
    assert sorted(public) == sorted(NAMES)


@pytest.mark.parametrize("name", NAMES)
def test_function_signature_and_binding(name):
    function = getattr(_core, name)
    assert str(inspect.signature(function)) == SIGNATURES[name]
    assert function.__doc__ is None
    assert function.__self__ is _core
    assert function.__module__ == "quarn._core"


def test_each_import_in_a_fresh_interpreter_registers_in_order():
    code = "import quarn._core as c; print(','.join(c.__all__))"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == ",".join(NAMES)


# Argument matching looks at no value, so these calls fail before conversion.
MATCHING = [
    (
        "diff_png",
        (b"", b"", 0, 1),
        {},
        "diff_png() takes from 2 to 3 positional arguments but 4 were given",
    ),
    (
        "load_manifest_json",
        ("a", "b", "c"),
        {},
        "load_manifest_json() takes 2 positional arguments but 3 were given",
    ),
    (
        "parse_vistrel",
        ("a", "b", None, "generic", "x"),
        {},
        "parse_vistrel() takes from 2 to 4 positional arguments but 5 were given",
    ),
    (
        "order_tiebreak",
        (),
        {},
        "order_tiebreak() missing 2 required positional arguments: 'sql' and 'dialect'",
    ),
    (
        "resolve_refs",
        ("select 1",),
        {},
        "resolve_refs() missing 1 required positional argument: 'manifest'",
    ),
    (
        "validate_dashboard_json",
        (),
        {"path": "p"},
        "validate_dashboard_json() missing 1 required positional argument: 'text'",
    ),
    (
        "parse_vistrel",
        ("t", "n"),
        {"text": "again"},
        "parse_vistrel() got multiple values for argument 'text'",
    ),
    (
        "parse_vistrel",
        ("t", "n"),
        {"tolerance": 1},
        "parse_vistrel() got an unexpected keyword argument 'tolerance'",
    ),
    (
        "diff_png",
        (b"",),
        {"after": b"", "tolerance": 1, "before": b""},
        "diff_png() got multiple values for argument 'before'",
    ),
    # Precedence: surplus positionals before a bad keyword; a bad keyword
    # before a missing argument; the first bad keyword in call order.
    (
        "load_manifest_json",
        ("a", "b", "c"),
        {"nope": 1},
        "load_manifest_json() takes 2 positional arguments but 3 were given",
    ),
    (
        "load_manifest_json",
        (),
        {"nope": 1},
        "load_manifest_json() got an unexpected keyword argument 'nope'",
    ),
    (
        "order_tiebreak",
        ("s",),
        {"sql": "x", "zzz": 1},
        "order_tiebreak() got multiple values for argument 'sql'",
    ),
    (
        "diff_png",
        (),
        {},
        "diff_png() missing 2 required positional arguments: 'before' and 'after'",
    ),
    (
        "diff_png",
        (),
        {"tolerance": 3},
        "diff_png() missing 2 required positional arguments: 'before' and 'after'",
    ),
]


@pytest.mark.parametrize(("name", "args", "kwargs", "message"), MATCHING)
def test_argument_matching(name, args, kwargs, message):
    with pytest.raises(TypeError) as info:
        getattr(_core, name)(*args, **kwargs)
    assert str(info.value) == message
    assert not getattr(info.value, "__notes__", None)


def test_one_positional_argument_too_many_says_was():
    with pytest.raises(TypeError) as info:
        _core.order_tiebreak("a", "b", "c")
    assert str(info.value) == "order_tiebreak() takes 2 positional arguments but 3 were given"


class StrSubclass(str):
    pass


class BytesSubclass(bytes):
    pass


class Index:
    def __index__(self):
        return 7


CONVERSION = [
    ("parse_vistrel", (1, 2), {}, TypeError, "'int' object is not an instance of 'str'", "text"),
    ("parse_vistrel", ("t", None), {}, TypeError, "'None' is not an instance of 'str'", "name"),
    (
        "parse_vistrel",
        ("t", "n"),
        {"dialect": None},
        TypeError,
        "'None' is not an instance of 'str'",
        "dialect",
    ),
    (
        "parse_vistrel",
        ("t", "n", 3),
        {},
        TypeError,
        "'int' object is not an instance of 'str'",
        "path",
    ),
    (
        "load_manifest_json",
        (b"{}", "p"),
        {},
        TypeError,
        "'bytes' object is not an instance of 'str'",
        "text",
    ),
    (
        "validate_dashboard_json",
        ("{}", ["p"]),
        {},
        TypeError,
        "'list' object is not an instance of 'str'",
        "path",
    ),
    (
        "diff_png",
        (bytearray(b"x"), b""),
        {},
        TypeError,
        "'bytearray' object is not an instance of 'bytes'",
        "before",
    ),
    (
        "diff_png",
        (b"", memoryview(b"")),
        {},
        TypeError,
        "'memoryview' object is not an instance of 'bytes'",
        "after",
    ),
    ("diff_png", (b"", None), {}, TypeError, "'None' is not an instance of 'bytes'", "after"),
    (
        "diff_png",
        (b"", b"", 256),
        {},
        OverflowError,
        "out of range integral type conversion attempted",
        "tolerance",
    ),
    (
        "diff_png",
        (b"", b"", -1),
        {},
        OverflowError,
        "out of range integral type conversion attempted",
        "tolerance",
    ),
    ("diff_png", (b"", b"", 2**70), {}, OverflowError, None, "tolerance"),
    ("diff_png", (b"", b"", None), {}, TypeError, None, "tolerance"),
    ("diff_png", (b"", b"", 1.5), {}, TypeError, None, "tolerance"),
    (
        "resolve_refs",
        ("s", [MANIFEST]),
        {},
        TypeError,
        "'list' object is not an instance of 'dict'",
        "manifest",
    ),
    ("resolve_refs", (None, MANIFEST), {}, TypeError, "'None' is not an instance of 'str'", "sql"),
    ("order_tiebreak", ("s", "\ud800"), {}, UnicodeEncodeError, None, "dialect"),
    ("resolve_refs", ("\udcff", MANIFEST), {}, UnicodeEncodeError, None, "sql"),
]


@pytest.mark.parametrize(("name", "args", "kwargs", "error", "message", "parameter"), CONVERSION)
def test_argument_conversion(name, args, kwargs, error, message, parameter):
    with pytest.raises(error) as info:
        getattr(_core, name)(*args, **kwargs)
    if message is not None:
        assert str(info.value) == message
    assert info.value.__notes__ == [f"while processing '{parameter}'"]


def test_qualified_type_name_in_conversion_error():
    class Outer:
        class Inner:
            pass

    with pytest.raises(TypeError) as info:
        _core.order_tiebreak(Outer.Inner(), "generic")
    assert str(info.value) == (
        "'test_qualified_type_name_in_conversion_error.<locals>.Outer.Inner' "
        "object is not an instance of 'str'"
    )


def test_subclasses_of_str_and_dict_are_accepted():
    class DictSubclass(dict):
        def __getitem__(self, key):  # must not be consulted
            raise AssertionError("lookup went through the subclass")

    manifest = DictSubclass(path=StrSubclass("p"), nodes=[], sources=())
    result = _core.resolve_refs(StrSubclass("select {{ ref('x') }}"), manifest)
    assert result["missing_refs"] == ["x"]


def test_keyword_arguments_in_any_order_equal_positional():
    manifest = dict(MANIFEST)
    assert _core.resolve_refs(manifest=manifest, sql="a") == _core.resolve_refs("a", manifest)


@pytest.mark.parametrize("probe_function", ["throw_with_message", "throw_without_message"])
def test_internal_failure_becomes_the_dedicated_base_exception(boundary_probe, probe_function):
    panic = boundary_probe.panic_type()
    assert panic.__bases__ == (BaseException,)
    assert not issubclass(panic, Exception)
    call = getattr(boundary_probe, probe_function)
    args = ("index 9 out of range",) if probe_function == "throw_with_message" else ()
    with pytest.raises(BaseException) as info:
        try:
            call(*args)
        except Exception:  # noqa: BLE001 - the handler a careless caller writes
            pytest.fail("an Exception handler caught the internal failure")
    assert type(info.value) is panic
    assert str(info.value) != ""
    if args:
        assert info.value.args == args
    # The process goes on and the next call works.
    assert boundary_probe.return_normally() is None
    assert boundary_probe.panic_type() is panic


@pytest.mark.parametrize(
    ("argument", "message"), [(None, "out of memory"), (1, "a buffer of 2^50 bytes")]
)
def test_memory_that_cannot_be_had_becomes_memory_error(boundary_probe, argument, message):
    with pytest.raises(MemoryError) as info:
        boundary_probe.throw_out_of_memory(argument)
    assert info.value.args == (message,)
    assert boundary_probe.return_normally() is None
