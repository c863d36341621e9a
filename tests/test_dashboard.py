"""The dashboard validator: one table per area of the document.

Each case is a document and the message it must raise (or None when it is valid).
Documents are built as Python objects and dumped to JSON; `Raw` puts a number into
the text exactly as written, so the three number kinds (unsigned, negative and
floating, with -0, 2.0, 1e2 and out-of-range integers among the floating ones) can be
told apart.
"""

import json
import time

import pytest

from quarn._core import validate_dashboard_json

PATH = "dashboards/sales.json"
JINJA = ": expected a Jinja expression like '{{ ui.label_value(...) }}'"
TRACK_UNITS = "to use %, fr, px, rem, em, ch, vw, vh, or auto"
I64_MAX = "9223372036854775807"
I64_OVER = "9223372036854775808"
U64_MAX = "18446744073709551615"
U64_OVER = "18446744073709551616"


class Raw:
    """A JSON fragment written into the document text unchanged."""

    def __init__(self, text):
        self.text = text


def dumps(obj):
    raws = []

    def default(o):
        if not isinstance(o, Raw):
            raise TypeError(type(o))
        raws.append(o.text)
        return f"@@raw{len(raws) - 1}@@"

    text = json.dumps(obj, default=default, ensure_ascii=False)
    for i, raw in enumerate(raws):
        text = text.replace(f'"@@raw{i}@@"', raw, 1)
    return text


def doc(**members):
    """A valid name and title plus the given members, as JSON text."""
    return dumps({"name": "sales", "title": "Sales", **members})


def section(*items, **members):
    return {"items": list(items), **members}


def item_doc(item):
    """A document whose first section holds just this item."""
    return doc(sections=[section(item)])


def run(text, path=PATH):
    try:
        result = validate_dashboard_json(text, path)
    except ValueError as exc:
        assert type(exc) is ValueError
        return str(exc)
    assert result is None
    return None


def nested(depth):
    """A document nested `depth` levels deep, the top-level mapping being the first."""
    return '{"name": "a", "title": "b", "deep": ' + "[" * (depth - 1) + "]" * (depth - 1) + "}"


INVALID = f"Invalid dashboard JSON: {PATH}"

# --- the document and its top-level keys ---------------------------------------------

DOCUMENT_CASES = [
    ("empty text", "", INVALID),
    ("blank text", " \n\t\r ", INVALID),
    ("trailing garbage", '{"name": "a", "title": "b"} x', INVALID),
    ("two documents", '{"name": "a", "title": "b"} {}', INVALID),
    ("trailing form feed", '{"name": "a", "title": "b"}\f', INVALID),
    ("trailing white space", ' \n{"name": "a", "title": "b"} \t\r\n ', None),
    ("syntax error", '{"name": "a", "title": "b",}', INVALID),
    ("single quotes", "{'name': 'a'}", INVALID),
    ("nesting 127", nested(127), None),
    ("nesting 128", nested(128), INVALID),
    ("list", "[]", "expected a YAML mapping"),
    ("null", "null", "expected a YAML mapping"),
    ("number", "3", "expected a YAML mapping"),
    ("string", '"name"', "expected a YAML mapping"),
    ("true", "true", "expected a YAML mapping"),
    ("empty mapping", "{}", "expected non-empty 'name'"),
    ("key differs in case", '{"Name": "a", "title": "b"}', "expected non-empty 'name'"),
    ("name null", '{"name": null}', "expected 'name' to be a non-empty string"),
    ("name empty", '{"name": ""}', "expected 'name' to be a non-empty string"),
    ("name number", '{"name": 5}', "expected 'name' to be a non-empty string"),
    ("name list", '{"name": ["a"]}', "expected 'name' to be a non-empty string"),
    ("valid minimal", doc(), None),
    ("name stem", dumps({"name": "2024.q1_sales-final", "title": "t"}), None),
    ("name one letter", dumps({"name": "A", "title": "t"}), None),
    ("later key wins", '{"name": "bad name", "title": "t", "name": "ok"}', None),
    (
        "later key refused",
        '{"name": "ok", "title": "t", "theme": "dark", "theme": "x"}',
        "expected 'theme' to be one of: dark, light",
    ),
    ("title absent", '{"name": "a"}', "expected non-empty 'title'"),
    ("title null", '{"name": "a", "title": null}', "expected 'title' to be a non-empty string"),
    ("title empty", '{"name": "a", "title": ""}', "expected 'title' to be a non-empty string"),
    ("title blanks", '{"name": "a", "title": "   "}', None),
    ("title not tested by pattern", '{"name": "a", "title": "Sales / Q1 ✓"}', None),
    (
        "bad name wins",
        '{"name": "-x", "title": 1, "theme": 2, "sections": 3}',
        "expected 'name' to be a valid filename stem using letters, numbers, '.', '_', or '-'",
    ),
    (
        "theme before tags",
        doc(theme="Dark", tags="x"),
        "expected 'theme' to be one of: dark, light",
    ),
    ("description null", doc(description=None), "expected 'description' to be a string"),
    ("description number", doc(description=1), "expected 'description' to be a string"),
    ("description empty", doc(description=""), None),
    ("owner null", doc(owner=None), "expected 'owner' to be a string"),
    ("owner list", doc(owner=[]), "expected 'owner' to be a string"),
    ("owner empty", doc(owner=""), None),
    ("theme null", doc(theme=None), None),
    ("theme dark", doc(theme="dark"), None),
    ("theme light", doc(theme="light"), None),
    ("theme capital", doc(theme="Dark"), "expected 'theme' to be one of: dark, light"),
    ("theme padded", doc(theme=" dark"), "expected 'theme' to be one of: dark, light"),
    ("theme number", doc(theme=1), "expected 'theme' to be one of: dark, light"),
    ("theme auto", doc(theme="auto"), "expected 'theme' to be one of: dark, light"),
    ("chart_theme null", doc(chart_theme=None), None),
    ("chart_theme auto", doc(chart_theme="auto"), None),
    ("chart_theme light", doc(chart_theme="light"), None),
    (
        "chart_theme capital",
        doc(chart_theme="AUTO"),
        "expected 'chart_theme' to be one of: auto, dark, light",
    ),
    (
        "chart_theme boolean",
        doc(chart_theme=True),
        "expected 'chart_theme' to be one of: auto, dark, light",
    ),
    ("tags null", doc(tags=None), None),
    ("tags empty", doc(tags=[]), None),
    ("tags repeated", doc(tags=["a", "a"]), None),
    ("tags string", doc(tags="a"), "expected 'tags' to be a list of non-empty strings"),
    ("tags mapping", doc(tags={}), "expected 'tags' to be a list of non-empty strings"),
    ("tags second empty", doc(tags=["a", ""]), "expected 'tags[2]' to be a non-empty string"),
    ("tags first null", doc(tags=[None]), "expected 'tags[1]' to be a non-empty string"),
    ("tags number", doc(tags=["a", "b", 3]), "expected 'tags[3]' to be a non-empty string"),
    ("charts null", doc(charts=None), "expected 'charts' to be a list of chart names"),
    ("charts string", doc(charts="a"), "expected 'charts' to be a list of chart names"),
    ("charts empty", doc(charts=[]), None),
    ("charts repeated", doc(charts=["a", "a"]), None),
    (
        "charts second number",
        doc(charts=["a", 3]),
        "expected 'charts[2]' to be a non-empty chart name",
    ),
    ("charts first empty", doc(charts=[""]), "expected 'charts[1]' to be a non-empty chart name"),
    ("summary null", doc(summary=None), None),
    ("summary empty", doc(summary=[]), None),
    ("summary string", doc(summary="{{ x }}"), "expected 'summary' to be a list"),
    ("summary plain word", doc(summary=["{{ ui.kpi() }}", "word"]), "summary[2]" + JINJA),
    (
        "summary empty text",
        doc(summary=[""]),
        "expected 'summary[1]' to be a non-empty macro expression",
    ),
    (
        "summary null item",
        doc(summary=[None]),
        "expected 'summary[1]' to be a non-empty macro expression",
    ),
    (
        "summary number item",
        doc(summary=[7]),
        "expected 'summary[1]' to be a non-empty macro expression",
    ),
    ("sections null, groups bad", doc(sections=None, groups=5), None),
    ("sections empty, groups bad", doc(sections=[], groups=5), None),
    ("groups bad", doc(groups=5), "expected 'sections' to be a list"),
    ("groups null", doc(groups=None), None),
    ("groups section", doc(groups=[5]), "expected section 1 to be a mapping"),
    (
        "groups places",
        doc(groups=[section("a"), section("")]),
        "expected 'sections[2].items[1]' to be a non-empty chart name",
    ),
    ("unknown keys ignored", doc(extra={"anything": [None, 1.5]}, Theme=5), None),
]

NAME_STEM = "expected 'name' to be a valid filename stem using letters, numbers, '.', '_', or '-'"


@pytest.mark.parametrize(
    "name",
    [
        "sales board",
        "-sales",
        "sales/q1",
        "_sales",
        ".sales",
        "sales\n",
        " sales",
        "sälés",
        "１２",
        "sales!",
        "a b",
    ],
)
def test_name_outside_the_stem_pattern(name):
    assert run(dumps({"name": name, "title": "t"})) == NAME_STEM


@pytest.mark.parametrize(
    ("text", "expected"), [c[1:] for c in DOCUMENT_CASES], ids=[c[0] for c in DOCUMENT_CASES]
)
def test_document_and_top_level_keys(text, expected):
    assert run(text) == expected


def test_invalid_json_message_carries_the_path_unchanged():
    assert run("{", "dåsh/ü {x}.json") == "Invalid dashboard JSON: dåsh/ü {x}.json"
    assert run("nope", "") == "Invalid dashboard JSON: "


# Every top-level member made bad at once, in the order of the checks: removing the
# members from the front one by one must report each next member in turn.
ORDERED_BAD = [
    ("name", "x y", NAME_STEM),
    ("title", "", "expected 'title' to be a non-empty string"),
    ("description", None, "expected 'description' to be a string"),
    ("owner", 1, "expected 'owner' to be a string"),
    ("theme", "blue", "expected 'theme' to be one of: dark, light"),
    ("chart_theme", "blue", "expected 'chart_theme' to be one of: auto, dark, light"),
    ("tags", [""], "expected 'tags[1]' to be a non-empty string"),
    ("charts", None, "expected 'charts' to be a list of chart names"),
    ("filters", {}, "expected 'filters' to be a list"),
    ("toolbar", None, "expected 'toolbar' to be a boolean or mapping"),
    ("summary", ["x"], "summary[1]" + JINJA),
    ("layout", "", "expected 'layout' to be a non-empty string"),
    ("sections", [1], "expected section 1 to be a mapping"),
]


@pytest.mark.parametrize("first", range(len(ORDERED_BAD)), ids=[b[0] for b in ORDERED_BAD])
def test_order_of_top_level_checks(first):
    members = {"name": "ok", "title": "ok"}
    # Insert in reverse so the document order differs from the check order.
    for key, value, _ in reversed(ORDERED_BAD[first:]):
        members[key] = value
    assert run(dumps(members)) == ORDERED_BAD[first][2]


# --- macro expressions (summary elements and component items) ------------------------

MACRO_CASES = [
    ("{{ x }}", True),
    ("{{ ui.label_value('Revenue', 12) }}", True),
    ("{{ }}", True),
    ("  {{ x }}\n", True),
    ("\t{{x}}\r\n ", True),
    ("{{\nmulti\nline\n}}", True),
    ("\u2003{{ x }}\u00a0", True),
    ("{{ {{ }} }}", True),
    ("{{}}", False),
    ("{{ x }", False),
    ("{ x }}", False),
    ("x {{ y }}", False),
    ("{{ y }} x", False),
    ("{{ x }}\n.", False),
    ("word", False),
    ("{{", False),
]


@pytest.mark.parametrize(("text", "accepted"), MACRO_CASES)
def test_macro_expression_pattern(text, accepted):
    assert run(doc(summary=[text])) == (None if accepted else "summary[1]" + JINJA)
    component = item_doc({"component": text})
    expected = None if accepted else "sections[1].items[1].component" + JINJA
    assert run(component) == expected


# --- filters and toolbar --------------------------------------------------------------

FILTER = {"field": "region", "values": ["north", "south"]}
SOURCE_MESSAGE = "expected 'filters[1].values' to be a list or source(chart, field)"

FILTER_CASES = [
    ("filters absent", doc(), None),
    ("filters null", doc(filters=None), None),
    ("filters empty", doc(filters=[]), None),
    ("filters mapping", doc(filters={}), "expected 'filters' to be a list"),
    ("filters string", doc(filters="region"), "expected 'filters' to be a list"),
    ("field and empty values", doc(filters=[{"field": "f", "values": []}]), None),
    ("filter charts null", doc(filters=[{**FILTER, "charts": None}]), None),
    ("filter charts list", doc(filters=[{**FILTER, "charts": ["a", "a"]}]), None),
    (
        "every control",
        doc(filters=[{**FILTER, "control": c} for c in ("radio", "select", "toggle")]),
        None,
    ),
    (
        "second without field",
        doc(filters=[FILTER, {"values": []}]),
        "expected non-empty 'filters[2].field'",
    ),
    ("filter number", doc(filters=[5]), "expected filters[1] to be a mapping"),
    ("filter null", doc(filters=[FILTER, None]), "expected filters[2] to be a mapping"),
    ("filter list", doc(filters=[[]]), "expected filters[1] to be a mapping"),
    ("field blank", doc(filters=[{"field": " ", "values": []}]), None),
    (
        "field empty",
        doc(filters=[{"field": "", "values": []}]),
        "expected 'filters[1].field' to be a non-empty string",
    ),
    (
        "field null",
        doc(filters=[{"field": None, "values": []}]),
        "expected 'filters[1].field' to be a non-empty string",
    ),
    (
        "field number",
        doc(filters=[{"field": 3, "values": []}]),
        "expected 'filters[1].field' to be a non-empty string",
    ),
    (
        "field before charts",
        doc(filters=[{"charts": "x", "values": []}]),
        "expected non-empty 'filters[1].field'",
    ),
    (
        "charts string",
        doc(filters=[{**FILTER, "charts": "x"}]),
        "expected 'filters[1].charts' to be a list of chart names",
    ),
    (
        "charts second empty",
        doc(filters=[{**FILTER, "charts": ["a", ""]}]),
        "expected 'filters[1].charts[2]' to be a non-empty chart name",
    ),
    (
        "charts before control",
        doc(filters=[{**FILTER, "charts": 1, "control": "x"}]),
        "expected 'filters[1].charts' to be a list of chart names",
    ),
    (
        "control capital",
        doc(filters=[{**FILTER, "control": "Radio"}]),
        "expected 'filters[1].control' to be one of: radio, select, toggle",
    ),
    (
        "control null",
        doc(filters=[{**FILTER, "control": None}]),
        "expected 'filters[1].control' to be one of: radio, select, toggle",
    ),
    (
        "control number",
        doc(filters=[FILTER, {**FILTER, "control": 1}]),
        "expected 'filters[2].control' to be one of: radio, select, toggle",
    ),
    (
        "control before values",
        doc(filters=[{"field": "f", "control": "bad"}]),
        "expected 'filters[1].control' to be one of: radio, select, toggle",
    ),
    (
        "toggle without values",
        doc(filters=[{"field": "f", "control": "toggle"}]),
        "expected 'filters[1].values' to be provided",
    ),
    (
        "values second empty",
        doc(filters=[{"field": "f", "values": ["a", ""]}]),
        "expected 'filters[1].values[2]' to be a non-empty string",
    ),
    (
        "values first number",
        doc(filters=[{"field": "f", "values": [1]}]),
        "expected 'filters[1].values[1]' to be a non-empty string",
    ),
    ("values blank item", doc(filters=[{"field": "f", "values": [" "]}]), None),
    ("values number", doc(filters=[{"field": "f", "values": 3}]), SOURCE_MESSAGE),
    ("values null", doc(filters=[{"field": "f", "values": None}]), SOURCE_MESSAGE),
    ("values mapping", doc(filters=[{"field": "f", "values": {}}]), SOURCE_MESSAGE),
    ("values true", doc(filters=[{"field": "f", "values": True}]), SOURCE_MESSAGE),
]


@pytest.mark.parametrize(
    ("text", "expected"), [c[1:] for c in FILTER_CASES], ids=[c[0] for c in FILTER_CASES]
)
def test_filters(text, expected):
    assert run(text) == expected


SOURCE_CASES = [
    ("  source( sales , 'region' )  ", True),
    ("source(sales,region)", True),
    ('source("sales", "region")', True),
    ("source('sales\", region')", True),
    ("source(sales', region)", True),
    ("source(my_chart.v-2, region_1)", True),
    ("source(\tsales\u2003,\nregion\u00a0)", True),
    ("\u3000source(a, b)\n", True),
    ("source (sales, region)", False),
    ("Source(sales, region)", False),
    ("source(sales)", False),
    ("source(my chart, region)", False),
    ("source(a, b, c)", False),
    ("source(a, b)x", False),
    ("source(a, b", False),
    ("source(ä, b)", False),
    ("source('', b)", False),
    ("source(''a, b)", False),
    ("", False),
    ("  ", False),
]


@pytest.mark.parametrize(("values", "accepted"), SOURCE_CASES)
def test_filter_source_pattern(values, accepted):
    text = doc(filters=[{"field": "f", "values": values}])
    assert run(text) == (None if accepted else SOURCE_MESSAGE)


STARS = "expected 'toolbar.stars' to be a non-negative integer"

TOOLBAR_CASES = [
    ("absent", doc(), None),
    ("true", doc(toolbar=True), None),
    ("false", doc(toolbar=False), None),
    ("empty mapping", doc(toolbar={}), None),
    ("null", doc(toolbar=None), "expected 'toolbar' to be a boolean or mapping"),
    ("string", doc(toolbar="on"), "expected 'toolbar' to be a boolean or mapping"),
    ("number", doc(toolbar=1), "expected 'toolbar' to be a boolean or mapping"),
    ("list", doc(toolbar=[]), "expected 'toolbar' to be a boolean or mapping"),
    (
        "full",
        doc(
            toolbar={
                "enabled": False,
                "visibility": "public",
                "stars": 3,
                "actions": ["share", "visibility", "share"],
            }
        ),
        None,
    ),
    (
        "enabled number",
        doc(toolbar={"enabled": 1}),
        "expected 'toolbar.enabled' to be true or false",
    ),
    (
        "enabled null",
        doc(toolbar={"enabled": None}),
        "expected 'toolbar.enabled' to be true or false",
    ),
    (
        "enabled before visibility",
        doc(toolbar={"visibility": "x", "enabled": "x"}),
        "expected 'toolbar.enabled' to be true or false",
    ),
    (
        "disabled still checked",
        doc(toolbar={"enabled": False, "visibility": "hidden"}),
        "expected 'toolbar.visibility' to be one of: private, public",
    ),
    ("visibility private", doc(toolbar={"visibility": "private"}), None),
    (
        "visibility capital",
        doc(toolbar={"visibility": "Public"}),
        "expected 'toolbar.visibility' to be one of: private, public",
    ),
    (
        "visibility null",
        doc(toolbar={"visibility": None}),
        "expected 'toolbar.visibility' to be one of: private, public",
    ),
    ("stars zero", doc(toolbar={"stars": Raw("0")}), None),
    ("stars u64 max", doc(toolbar={"stars": Raw(U64_MAX)}), None),
    ("stars -1", doc(toolbar={"stars": Raw("-1")}), STARS),
    ("stars 2.0", doc(toolbar={"stars": Raw("2.0")}), STARS),
    ("stars 1e2", doc(toolbar={"stars": Raw("1e2")}), STARS),
    ("stars -0", doc(toolbar={"stars": Raw("-0")}), STARS),
    ("stars u64 over", doc(toolbar={"stars": Raw(U64_OVER)}), STARS),
    ("stars i64 min", doc(toolbar={"stars": Raw("-9223372036854775808")}), STARS),
    ("stars string", doc(toolbar={"stars": "3"}), STARS),
    ("stars null", doc(toolbar={"stars": None}), STARS),
    ("stars before actions", doc(toolbar={"stars": True, "actions": None}), STARS),
    ("actions empty", doc(toolbar={"actions": []}), None),
    ("actions null", doc(toolbar={"actions": None}), "expected 'toolbar.actions' to be a list"),
    (
        "actions string",
        doc(toolbar={"actions": "share"}),
        "expected 'toolbar.actions' to be a list",
    ),
    (
        "action capital",
        doc(toolbar={"actions": ["Share"]}),
        "expected 'toolbar.actions[1]' to be one of: share, visibility",
    ),
    (
        "action null",
        doc(toolbar={"actions": [None]}),
        "expected 'toolbar.actions[1]' to be one of: share, visibility",
    ),
    (
        "action third",
        doc(toolbar={"actions": ["share", "visibility", "print"]}),
        "expected 'toolbar.actions[3]' to be one of: share, visibility",
    ),
    (
        "filters before toolbar",
        doc(toolbar=None, filters=[1]),
        "expected filters[1] to be a mapping",
    ),
]


@pytest.mark.parametrize(
    ("text", "expected"), [c[1:] for c in TOOLBAR_CASES], ids=[c[0] for c in TOOLBAR_CASES]
)
def test_toolbar(text, expected):
    assert run(text) == expected


# --- layout and column definitions -------------------------------------------------

LAYOUT_CASES = [
    ("absent", doc(), None),
    ("blank string", doc(layout=" "), None),
    ("named", doc(layout="grid"), None),
    ("empty string", doc(layout=""), "expected 'layout' to be a non-empty string"),
    ("null", doc(layout=None), "expected 'layout' to be a string or mapping"),
    ("number", doc(layout=3), "expected 'layout' to be a string or mapping"),
    ("list", doc(layout=["grid"]), "expected 'layout' to be a string or mapping"),
    ("boolean", doc(layout=False), "expected 'layout' to be a string or mapping"),
    ("empty mapping", doc(layout={}), None),
    ("other members only", doc(layout={"gap": None}), None),
    ("kind empty", doc(layout={"kind": ""}), "expected 'layout.type' to be a non-empty string"),
    ("kind null", doc(layout={"kind": None}), "expected 'layout.type' to be a non-empty string"),
    ("kind valid", doc(layout={"kind": "grid"}), None),
    ("type hides kind", doc(layout={"kind": "", "type": "grid"}), None),
    (
        "type null",
        doc(layout={"type": None, "kind": "grid"}),
        "expected 'layout.type' to be a non-empty string",
    ),
    ("type number", doc(layout={"type": 3}), "expected 'layout.type' to be a non-empty string"),
    (
        "type before columns",
        doc(layout={"type": "", "columns": None}),
        "expected 'layout.type' to be a non-empty string",
    ),
    (
        "columns null",
        doc(layout={"type": "grid", "columns": None}),
        "expected 'layout.columns' to be a positive integer, string, or list",
    ),
]


@pytest.mark.parametrize(
    ("text", "expected"), [c[1:] for c in LAYOUT_CASES], ids=[c[0] for c in LAYOUT_CASES]
)
def test_layout(text, expected):
    assert run(text) == expected


POSITIVE = "expected 'layout.columns' to be a positive integer"
KIND = "expected 'layout.columns' to be a positive integer, string, or list"
NO_COLUMN = "expected 'layout.columns' to define at least one column"


def units(k):
    return f"expected 'layout.columns[{k}]' {TRACK_UNITS}"


def above_zero(k):
    return f"expected 'layout.columns[{k}]' to be greater than zero"


def weight(k):
    return f"expected 'layout.columns[{k}]' to be a positive column weight"


def width_string(k):
    return f"expected 'layout.columns[{k}]' to be a column width string"


COLUMN_CASES = [
    ("count", Raw("3"), None),
    ("count i64 max", Raw(I64_MAX), None),
    ("count zero", Raw("0"), POSITIVE),
    ("count negative", Raw("-2"), POSITIVE),
    ("count i64 min", Raw("-9223372036854775808"), POSITIVE),
    ("count 2.0", Raw("2.0"), KIND),
    ("count 1e1", Raw("1e1"), KIND),
    ("count -0", Raw("-0"), KIND),
    ("count i64 over", Raw(I64_OVER), KIND),
    ("count u64 max", Raw(U64_MAX), KIND),
    ("count u64 over", Raw(U64_OVER), KIND),
    ("true", True, KIND),
    ("mapping", {}, KIND),
    ("tracks by space", "1fr 2fr", None),
    ("tracks by comma", "1fr,2fr", None),
    ("auto tracks", "auto auto", None),
    ("percent tracks", "50% 25% 25%", None),
    ("blanks around comma", "  1fr ,  2fr  ", None),
    ("every unit", "1% 1fr 1px 1rem 1em 1ch 1vw 1vh", None),
    ("fractions", "0.5fr 007px 1.25rem", None),
    ("auto em spaces", "\u2003auto\u2003", None),
    ("empty text", "", NO_COLUMN),
    ("blank text", "   ", NO_COLUMN),
    ("only separators", ", ,", NO_COLUMN),
    ("empty piece dropped", "1fr,,bad", units(2)),
    ("tab does not separate", "1fr\t2fr", units(1)),
    ("no-break space does not separate", "1fr\u00a02fr", units(1)),
    ("comma wins over space", "1fr 2fr, 3fr", units(1)),
    ("comma second bad", "1fr, 2fr 3fr", units(2)),
    ("third track", "1fr 2fr 3pt", units(3)),
    ("zero fr", "0fr", above_zero(1)),
    ("zero point zero px", "1fr 0.0px", above_zero(2)),
    ("zeros percent", "00.000%", above_zero(1)),
    ("fullwidth digits", "\uff11\uff12fr", above_zero(1)),
    ("arabic-indic digits", "1fr \u0661\u0662fr", above_zero(2)),
    ("mixed digits", "1.\u0665fr", above_zero(1)),
    ("overflow to infinity", "9" * 400 + "px", None),
    ("underflow to zero", "0." + "0" * 400 + "1fr", above_zero(1)),
    ("smallest subnormal", "0." + "0" * 323 + "5fr", None),
    ("leading point", ".5fr", units(1)),
    ("trailing point", "1.fr", units(1)),
    ("exponent", "1e2px", units(1)),
    ("plus sign", "+1fr", units(1)),
    ("minus sign", "-1fr", units(1)),
    ("upper-case unit", "1FR", units(1)),
    ("unknown unit", "1pt", units(1)),
    ("upper-case auto", "AUTO", units(1)),
    ("unit without number", "fr", units(1)),
    ("number without unit", "12", units(1)),
    ("list", [1, 2, "1fr"], None),
    ("list auto padded", [" auto ", "\u3000auto"], None),
    ("list weight i64 max", [Raw(I64_MAX)], None),
    ("list empty", [], NO_COLUMN),
    ("list second zero", [1, 0], weight(2)),
    ("list negative", [Raw("-1")], weight(1)),
    ("list float", [Raw("1.5")], width_string(1)),
    ("list 2.0", [Raw("2.0")], width_string(1)),
    ("list -0", [Raw("-0")], width_string(1)),
    ("list i64 over", [Raw(I64_OVER)], width_string(1)),
    ("list true", [True], width_string(1)),
    ("list null", [None], width_string(1)),
    ("list list", [[]], width_string(1)),
    ("list mapping", [{}], width_string(1)),
    ("list item not cut", ["1fr 2fr"], units(1)),
    ("list item not cut by comma", ["1fr,2fr"], units(1)),
    ("list item space inside", ["1 fr"], units(1)),
    ("list empty string", ["", "1fr"], units(1)),
    ("list zero track", ["2fr", "0fr"], above_zero(2)),
]


@pytest.mark.parametrize(
    ("columns", "expected"), [c[1:] for c in COLUMN_CASES], ids=[c[0] for c in COLUMN_CASES]
)
def test_layout_columns(columns, expected):
    assert run(doc(layout={"type": "grid", "columns": columns})) == expected


def test_section_columns_use_the_section_place():
    text = doc(sections=[section("a", columns=2), section("b", columns="1fr x")])
    assert run(text) == f"expected 'sections[2].columns[2]' {TRACK_UNITS}"
    text = doc(sections=[section("a", columns=Raw("0"))])
    assert run(text) == "expected 'sections[1].columns' to be a positive integer"


# --- sections and items -------------------------------------------------------------

IP = "sections[1].items[1]"
METRIC = {"label": "Revenue", "value": "1.2M"}

SECTION_CASES = [
    ("none", doc(), None),
    ("empty list", doc(sections=[]), None),
    ("string", doc(sections="main"), "expected 'sections' to be a list"),
    ("mapping", doc(sections={}), "expected 'sections' to be a list"),
    ("section number", doc(sections=[5]), "expected section 1 to be a mapping"),
    ("section null", doc(sections=[section("a"), None]), "expected section 2 to be a mapping"),
    (
        "second section empty",
        doc(sections=[section("a"), {}]),
        "expected section 2 to contain items or charts",
    ),
    ("only empty items", doc(sections=[{"items": []}]), None),
    ("only empty charts", doc(sections=[{"charts": []}]), None),
    ("items null", doc(sections=[{"items": None}]), "expected sections[1].items to be a list"),
    ("items string", doc(sections=[{"items": "a"}]), "expected sections[1].items to be a list"),
    (
        "charts null",
        doc(sections=[{"charts": None}]),
        "expected 'sections[1].charts' to be a list of chart names",
    ),
    (
        "charts second empty",
        doc(sections=[{"charts": ["a", ""]}]),
        "expected 'sections[1].charts[2]' to be a non-empty chart name",
    ),
    (
        "title null",
        doc(sections=[section("a", title=None)]),
        "expected 'sections[1].title' to be a string",
    ),
    (
        "description number",
        doc(sections=[section("a", description=1)]),
        "expected 'sections[1].description' to be a string",
    ),
    (
        "title before items",
        doc(sections=[{"title": 1, "items": None}]),
        "expected 'sections[1].title' to be a string",
    ),
    (
        "description before columns",
        doc(sections=[{"description": 1, "columns": 0}]),
        "expected 'sections[1].description' to be a string",
    ),
    (
        "columns before items",
        doc(sections=[{"columns": True, "items": None}]),
        "expected 'sections[1].columns' to be a positive integer, string, or list",
    ),
    (
        "items before charts",
        doc(sections=[{"charts": None, "items": None}]),
        "expected sections[1].items to be a list",
    ),
    (
        "columns before content",
        doc(sections=[{"columns": "bad"}]),
        f"expected 'sections[1].columns[1]' {TRACK_UNITS}",
    ),
    (
        "items and charts",
        doc(
            sections=[
                {
                    "items": ["a"],
                    "charts": ["b"],
                    "title": "",
                    "description": "",
                    "columns": [1, "auto"],
                }
            ]
        ),
        None,
    ),
    (
        "place of a later item",
        doc(sections=[section("a"), section("a", "b", 3)]),
        "expected sections[2].items[3] to be a chart name or mapping",
    ),
]


@pytest.mark.parametrize(
    ("text", "expected"), [c[1:] for c in SECTION_CASES], ids=[c[0] for c in SECTION_CASES]
)
def test_sections(text, expected):
    assert run(text) == expected


ITEM_CASES = [
    ("chart name", "orders", None),
    ("blank chart name", " ", None),
    ("empty string", "", f"expected '{IP}' to be a non-empty chart name"),
    ("number", 3, f"expected {IP} to be a chart name or mapping"),
    ("null", None, f"expected {IP} to be a chart name or mapping"),
    ("list", ["a"], f"expected {IP} to be a chart name or mapping"),
    ("boolean", False, f"expected {IP} to be a chart name or mapping"),
    (
        "empty mapping",
        {},
        f"expected {IP} to define exactly one of chart, component, markdown, or metric",
    ),
    (
        "no kind key",
        {"title": "x"},
        f"expected {IP} to define exactly one of chart, component, markdown, or metric",
    ),
    (
        "chart and null metric",
        {"chart": "a", "metric": None},
        f"expected {IP} to define exactly one of chart, component, markdown, or metric",
    ),
    (
        "component and markdown",
        {"component": "{{ x }}", "markdown": "m"},
        f"expected {IP} to define exactly one of chart, component, markdown, or metric",
    ),
    ("chart null", {"chart": None}, f"expected {IP}.chart to be a chart name or mapping"),
    ("chart number", {"chart": 3}, f"expected {IP}.chart to be a chart name or mapping"),
    ("chart list", {"chart": ["a"]}, f"expected {IP}.chart to be a chart name or mapping"),
    ("chart empty", {"chart": ""}, f"expected {IP}.chart to be a non-empty chart name"),
    ("chart by name", {"chart": "a", "title": "", "width": 3}, None),
    ("chart title null", {"chart": "a", "title": None}, f"expected '{IP}.title' to be a string"),
    (
        "chart title before width",
        {"chart": "a", "title": 1, "width": 0},
        f"expected '{IP}.title' to be a string",
    ),
    ("chart mapping", {"chart": {"name": "a", "title": "t", "width": 2}}, None),
    (
        "chart mapping without name",
        {"chart": {}, "width": "x"},
        f"expected non-empty '{IP}.chart.name'",
    ),
    (
        "chart mapping name empty",
        {"chart": {"name": ""}},
        f"expected '{IP}.chart.name' to be a non-empty chart name",
    ),
    (
        "chart mapping name number",
        {"chart": {"name": 3}},
        f"expected '{IP}.chart.name' to be a non-empty chart name",
    ),
    (
        "chart mapping title",
        {"chart": {"name": "a", "title": 1}},
        f"expected '{IP}.chart.title' to be a string",
    ),
    (
        "chart mapping width",
        {"chart": {"name": "a", "width": 0}},
        f"expected '{IP}.chart.width' to be a positive integer",
    ),
    (
        "chart mapping ignores item members",
        {"chart": {"name": "a"}, "width": "x", "title": 5},
        None,
    ),
    ("component", {"component": "{{ ui.kpi() }}", "width": 4, "title": 5}, None),
    (
        "component null",
        {"component": None},
        f"expected '{IP}.component' to be a non-empty macro expression",
    ),
    (
        "component empty",
        {"component": ""},
        f"expected '{IP}.component' to be a non-empty macro expression",
    ),
    (
        "component list",
        {"component": ["{{ x }}"]},
        f"expected '{IP}.component' to be a non-empty macro expression",
    ),
    ("component word", {"component": "word"}, f"{IP}.component" + JINJA),
    (
        "component width",
        {"component": "{{ x }}", "width": 0},
        f"expected '{IP}.width' to be a positive integer",
    ),
    ("markdown text", {"markdown": "# Notes", "width": "x", "title": "t"}, None),
    (
        "markdown empty with bad title",
        {"markdown": "", "title": 5},
        f"expected '{IP}.title' to be a string",
    ),
    ("markdown empty", {"markdown": ""}, f"expected '{IP}.markdown' to be a non-empty string"),
    ("markdown mapping", {"markdown": {"text": "x", "title": "t"}, "title": 5}, None),
    ("markdown mapping without text", {"markdown": {}}, f"expected non-empty '{IP}.markdown.text'"),
    (
        "markdown mapping text empty",
        {"markdown": {"text": ""}},
        f"expected '{IP}.markdown.text' to be a non-empty string",
    ),
    (
        "markdown mapping title first",
        {"markdown": {"title": 1}},
        f"expected '{IP}.markdown.title' to be a string",
    ),
    ("markdown null", {"markdown": None}, f"expected {IP}.markdown to be a string or mapping"),
    ("markdown number", {"markdown": 1}, f"expected {IP}.markdown to be a string or mapping"),
    (
        "metric",
        {"metric": {**METRIC, "note": "", "delta": "+3%", "trend": "up", "width": 2}, "width": "x"},
        None,
    ),
    ("metric null", {"metric": None}, f"expected {IP}.metric to be a mapping"),
    ("metric string", {"metric": "x"}, f"expected {IP}.metric to be a mapping"),
    ("metric empty", {"metric": {}}, f"expected non-empty '{IP}.metric.label'"),
    (
        "metric label empty",
        {"metric": {"label": "", "value": "1"}},
        f"expected '{IP}.metric.label' to be a non-empty string",
    ),
    ("metric without value", {"metric": {"label": "a"}}, f"expected non-empty '{IP}.metric.value'"),
    (
        "metric value number",
        {"metric": {"label": "a", "value": 42}},
        f"expected '{IP}.metric.value' to be a non-empty string",
    ),
    (
        "metric note",
        {"metric": {**METRIC, "note": 1}},
        f"expected '{IP}.metric.note' to be a string",
    ),
    (
        "metric delta null before trend",
        {"metric": {**METRIC, "delta": None, "trend": "x"}},
        f"expected '{IP}.metric.delta' to be a string",
    ),
    (
        "metric trend without delta",
        {"metric": {**METRIC, "trend": "up"}},
        f"expected '{IP}.metric.trend' to come with a '{IP}.metric.delta'",
    ),
    ("metric trend empty delta", {"metric": {**METRIC, "trend": "flat", "delta": ""}}, None),
    ("metric trend down", {"metric": {**METRIC, "trend": "down", "delta": "-1"}}, None),
    (
        "metric trend capital",
        {"metric": {**METRIC, "trend": "Up", "delta": "1"}},
        f"expected '{IP}.metric.trend' to be one of: down, flat, up",
    ),
    (
        "metric trend null",
        {"metric": {**METRIC, "trend": None, "delta": "1"}},
        f"expected '{IP}.metric.trend' to be one of: down, flat, up",
    ),
    ("metric delta without trend", {"metric": {**METRIC, "delta": "1"}}, None),
    (
        "metric trend before width",
        {"metric": {**METRIC, "trend": 1, "width": 0}},
        f"expected '{IP}.metric.trend' to be one of: down, flat, up",
    ),
    (
        "metric width",
        {"metric": {**METRIC, "width": Raw("2.0")}},
        f"expected '{IP}.metric.width' to be a positive integer",
    ),
]


@pytest.mark.parametrize(
    ("item", "expected"), [c[1:] for c in ITEM_CASES], ids=[c[0] for c in ITEM_CASES]
)
def test_items(item, expected):
    assert run(item_doc(item)) == expected


# --- the shared checks: positive integers --------------------------------------------


@pytest.mark.parametrize(
    ("width", "accepted"),
    [
        (Raw("1"), True),
        (Raw("3"), True),
        (Raw(I64_MAX), True),
        (Raw("0"), False),
        (Raw("-1"), False),
        (Raw("-2"), False),
        (Raw("-0"), False),
        (Raw("2.0"), False),
        (Raw("1e3"), False),
        (Raw(I64_OVER), False),
        (Raw(U64_MAX), False),
        (Raw(U64_OVER), False),
        (None, False),
        (True, False),
        ("2", False),
        ([1], False),
        ({}, False),
    ],
)
def test_optional_positive_int(width, accepted):
    expected = None if accepted else f"expected '{IP}.width' to be a positive integer"
    assert run(item_doc({"chart": "orders", "width": width})) == expected


# --- a document that uses every feature ----------------------------------------------

FULL = {
    "name": "2024.q1_sales-final",
    "title": "Sales, Q1",
    "description": "Quarterly sales",
    "owner": "",
    "theme": "dark",
    "chart_theme": "auto",
    "tags": ["sales", "finance", "sales"],
    "charts": ["orders", "revenue"],
    "filters": [
        {
            "field": "region",
            "charts": ["orders"],
            "control": "select",
            "values": ["north", "south"],
        },
        {"field": "segment", "control": "radio", "values": "source(orders, 'segment')"},
        {"field": "active", "control": "toggle", "values": [], "charts": None},
    ],
    "toolbar": {
        "enabled": True,
        "visibility": "private",
        "stars": Raw(U64_MAX),
        "actions": ["share", "visibility"],
    },
    "summary": ["{{ ui.label_value('Revenue', revenue) }}", "  {{ x }}\n"],
    "layout": {"kind": "grid", "columns": "1fr, 2fr"},
    "sections": [
        {
            "title": "Overview",
            "description": "",
            "columns": [1, "2fr", "auto", "120px"],
            "items": [
                "orders",
                {"chart": "revenue", "title": "Revenue", "width": 2},
                {"chart": {"name": "orders", "title": "Orders", "width": 1}},
                {"component": "{{ ui.kpi('x') }}", "width": 1},
                {"markdown": "# Notes", "title": "Notes"},
                {"markdown": {"title": "More", "text": "text"}},
                {
                    "metric": {
                        "label": "Revenue",
                        "value": "1.2M",
                        "note": "q1",
                        "delta": "+3%",
                        "trend": "up",
                        "width": Raw(I64_MAX),
                    }
                },
            ],
            "charts": ["orders"],
        },
        {"columns": Raw("3"), "charts": []},
        {"columns": "auto 50% 10rem", "items": []},
    ],
    "groups": 5,
    "unknown": {"nested": [[[None]]]},
}


def test_valid_document_using_every_feature():
    assert run(dumps(FULL)) is None


def test_large_document_is_checked_in_one_pass():
    # About 10 MB: many sections, many items each, long texts. A quadratic walk or
    # a place built per element would make this take far longer than the bound.
    items = [f"chart_{i}" for i in range(50)] + [
        {"metric": {"label": "l" * 100, "value": "v", "delta": "d", "trend": "up"}},
        {"component": "{{ ui.kpi(" + "x" * 100 + ") }}"},
        {"markdown": "m" * 200, "title": "t"},
    ]
    sections = [{"title": "s", "columns": "1fr 2fr auto", "items": items}] * 9000
    big = dumps({"name": "big", "title": "Big", "tags": ["t"] * 1000, "sections": sections})
    sections = sections + [{"items": items + [""]}]
    bad = dumps({"name": "big", "title": "Big", "sections": sections})
    assert len(big) > 10_000_000
    start = time.perf_counter()
    assert run(big) is None
    assert run(bad) == "expected 'sections[9001].items[54]' to be a non-empty chart name"
    assert time.perf_counter() - start < 10


def test_long_text_values_are_matched_in_linear_time():
    long_macro = "{{ " + " " * 2_000_000 + "x" * 2_000_000 + " }}" + " " * 1_000_000
    start = time.perf_counter()
    assert run(doc(summary=[long_macro])) is None
    assert run(doc(summary=[long_macro + "x"])) == "summary[1]" + JINJA
    tracks = " ".join(["1fr"] * 300_000)
    assert run(doc(layout={"columns": tracks + " bad"})) == units(300_001)
    assert time.perf_counter() - start < 10
