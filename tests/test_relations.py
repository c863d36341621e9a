"""Reading the manifest mapping that resolve_refs takes."""

import pytest

from quarn import _core

GOOD = {"unique_id": "model.p.a", "name": "a", "relation_name": "db.a", "resource_type": "model"}


def manifest(**members):
    base = {"path": "m.json", "nodes": [], "sources": []}
    base.update(members)
    return {key: value for key, value in base.items() if value is not ...}


class BrokenSequence:
    def __len__(self):
        raise RuntimeError("no length")

    def __getitem__(self, index):
        if index == 0:
            return dict(GOOD)
        if index == 1:
            raise KeyError("broken iteration")
        raise IndexError


class NoLength:
    def __len__(self):
        raise RuntimeError("no length")

    def __getitem__(self, index):
        if index < 2:
            return dict(GOOD, name=f"n{index}", relation_name=f"db.n{index}")
        raise IndexError


ERRORS = [
    # Missing members, in their order.
    ({"nodes": [], "sources": []}, ValueError, "manifest missing path"),
    ({}, ValueError, "manifest missing path"),
    ({"path": "p"}, ValueError, "manifest missing nodes"),
    ({"path": "p", "nodes": []}, ValueError, "manifest missing sources"),
    (manifest(path=None), TypeError, "'None' is not an instance of 'str'"),
    (manifest(path=1), TypeError, "'int' object is not an instance of 'str'"),
    # Members that are not sequences of mappings.
    (manifest(nodes={}), TypeError, "'dict' object is not an instance of 'Sequence'"),
    (manifest(nodes=None), TypeError, "'None' is not an instance of 'Sequence'"),
    (manifest(sources=5), TypeError, "'int' object is not an instance of 'Sequence'"),
    (manifest(nodes=[1]), TypeError, "'int' object is not an instance of 'dict'"),
    (manifest(nodes=[{1: "a"}]), TypeError, "'int' object is not an instance of 'str'"),
    (manifest(nodes=[dict(GOOD, extra=1)]), TypeError, "'int' object is not an instance of 'str'"),
    (
        manifest(nodes=[dict(GOOD, pii_columns=[], parents=[], path=None)]),
        TypeError,
        "'list' object is not an instance of 'str'",
    ),
    # Required keys, in their order; None counts as missing.
    (
        manifest(nodes=[dict(GOOD, unique_id=None)]),
        ValueError,
        "manifest relation missing unique_id",
    ),
    (
        manifest(nodes=[{"unique_id": "u", "relation_name": "r"}]),
        ValueError,
        "manifest relation missing name",
    ),
    (
        manifest(sources=[{k: v for k, v in GOOD.items() if k != "relation_name"}]),
        ValueError,
        "manifest relation missing relation_name",
    ),
    # The shape of every mapping is read before any required key is looked for.
    (
        manifest(nodes=[{"name": "x"}, "not a dict"]),
        TypeError,
        "'str' object is not an instance of 'dict'",
    ),
    # A fault in nodes comes before a missing sources member.
    ({"path": "p", "nodes": [{"name": "x"}]}, ValueError, "manifest relation missing unique_id"),
    (manifest(nodes=BrokenSequence()), KeyError, None),
]


@pytest.mark.parametrize(("members", "error", "message"), ERRORS)
def test_manifest_mapping_errors(members, error, message):
    with pytest.raises(error) as info:
        _core.resolve_refs("select 1", members)
    if message is not None:
        assert str(info.value) == message
    assert not getattr(info.value, "__notes__", None)


def test_str_member_is_not_a_list_of_mappings():
    with pytest.raises(TypeError) as info:
        _core.resolve_refs("select 1", manifest(nodes="abc"))
    assert "str" in str(info.value)


@pytest.mark.parametrize(
    "nodes",
    [
        [dict(GOOD)],
        (dict(GOOD),),
        [dict(GOOD, package_name=None, source_name=None, ignored=None)],
        [dict(GOOD, pii_columns=None, path="models/a.sql")],
    ],
)
def test_accepted_shapes(nodes):
    result = _core.resolve_refs("{{ ref('a') }}", manifest(nodes=nodes, sources=range(0)))
    assert result["sql"] == "db.a"


def test_length_failure_is_only_a_hint():
    result = _core.resolve_refs("{{ ref('n1') }}", manifest(nodes=NoLength()))
    assert result["sql"] == "db.n1"


def test_empty_relation_name_is_kept():
    result = _core.resolve_refs("x{{ ref('a') }}y", manifest(nodes=[dict(GOOD, relation_name="")]))
    assert result["sql"] == "xy"
    assert result["missing_refs"] == []


def test_load_manifest_relation_dicts_must_lose_their_lists_first():
    relation = dict(
        GOOD, package_name="p", source_name=None, pii_columns=["email"], parents=[], path=None
    )
    with pytest.raises(TypeError) as info:
        _core.resolve_refs("x", manifest(nodes=[relation]))
    assert str(info.value) == "'list' object is not an instance of 'str'"
    del relation["pii_columns"], relation["parents"]
    assert _core.resolve_refs("{{ ref('a') }}", manifest(nodes=[relation]))["sql"] == "db.a"


# ---------------------------------------------------------------------------
# Hostile sequences. The texts of a mapping must survive whatever Python code
# runs after the mapping was read: here the sequence itself rewrites the values
# of the dict it handed out before, freeing the strs that were read. The texts
# are longer than the interpreter's small-object limit, so that the freed strs
# go back to malloc, where the sanitizer build sees any later read of them.


def long_relation(index):
    tail = "x" * 600
    return {
        "unique_id": f"model.p.r{index}{tail}",
        "name": f"r{index}",
        "relation_name": f"db.r{index}_{tail}",
        "resource_type": "model",
        "package_name": f"p{tail}",
        "source_name": f"s{tail}",
    }


def overwrite_with_short_strs(mapping):
    for key in list(mapping):
        mapping[key] = f"Q{len(key)}"  # a new str, freeing the one read


class RewritesOnGetitem:
    """Hands out fresh dicts; asking for an item rewrites the one before it."""

    def __init__(self, count):
        self.handed = []
        self.count = count

    def __len__(self):
        return self.count

    def __getitem__(self, index):
        if index >= self.count:
            raise IndexError(index)
        if self.handed:
            overwrite_with_short_strs(self.handed[-1])
        self.handed.append(long_relation(index))
        return self.handed[-1]


class RewritesOnIter(RewritesOnGetitem):
    """The same through __iter__, which the reading prefers to __getitem__."""

    def __iter__(self):
        for index in range(self.count):
            yield RewritesOnGetitem.__getitem__(self, index)

    def __getitem__(self, index):
        raise AssertionError("iteration goes through __iter__")


@pytest.mark.parametrize("sequence_type", [RewritesOnGetitem, RewritesOnIter])
def test_mappings_rewritten_after_reading_keep_the_texts_read(sequence_type):
    tail = "x" * 600
    sql = f"{{{{ ref('r0') }}}} {{{{ ref('r1') }}}} {{{{ source('s{tail}', 'r1') }}}}"
    nodes, sources = sequence_type(3), sequence_type(3)
    result = _core.resolve_refs(sql, manifest(nodes=nodes, sources=sources))
    assert result["sql"] == f"db.r0_{tail} db.r1_{tail} db.r1_{tail}"
    assert result["missing_refs"] == result["missing_sources"] == []
    # Every mapping but the last was rewritten during the call.
    assert [m["name"] for m in nodes.handed] == ["Q4", "Q4", "r2"]
    assert [m["source_name"] for m in sources.handed] == ["Q11", "Q11", f"s{tail}"]


# A length is only a hint for the room set aside; the items are what counts.
class ClaimsLength:
    def __init__(self, length, items=()):
        self.length = length
        self.items = list(items)

    def __len__(self):
        if isinstance(self.length, BaseException):
            raise self.length
        return self.length

    def __getitem__(self, index):
        return self.items[index]


@pytest.mark.parametrize(
    "length",
    [
        2**62,
        2**31,
        2**63 - 1,
        2**63,  # does not fit a size: OverflowError, discarded
        2**200,
        -1,  # ValueError, discarded
        "many",  # TypeError, discarded
        1.5,
        RuntimeError("no length"),
        0,
    ],
    ids=repr,
)
@pytest.mark.parametrize("item_count", [0, 2])
def test_claimed_length_is_only_a_hint(length, item_count):
    items = [dict(GOOD, name=f"n{i}", relation_name=f"db.n{i}") for i in range(item_count)]
    members = manifest(nodes=ClaimsLength(length, items), sources=ClaimsLength(length))
    result = _core.resolve_refs("{{ ref('n1') }}", members)
    assert result["sql"] == ("db.n1" if item_count else "{{ ref('n1') }}")
