"""A seeded generator of SQL per dialect and its differential against the reference parser.

Modules:
  tree         derivation trees of generated texts: rendering, broken variants, edits
  registry     the registry of constructs and the generation context
  lexicon      the names and literals texts are made of
  types, expressions, calls, items, tables, queries, statement_parts, statements_*
               the constructs, one module per part of the grammar
  areas        the three areas (expressions, queries, statements) and one text's generation
  compare      one text through both parsers, and the group of their difference
  minimise     shrinking a differing text, and the family it belongs to
  differential runs of generated texts: tallies and families of differences
  known        the known differences, by family, with their reasons
"""

# Importing a module of constructs registers them.
from . import (  # noqa: F401
    calls,
    expressions,
    items,
    queries,
    statement_parts,
    statements_access,
    statements_alter,
    statements_create,
    statements_data,
    statements_dml,
    statements_objects,
    statements_procedural,
    statements_session,
    tables,
    types,
)
from .areas import generate, seed_of
from .compare import GROUPS, Comparer
from .differential import Differential, Tally
from .registry import AREAS, BY_NAME, DIALECTS
from .tree import render

__all__ = [
    "AREAS",
    "BY_NAME",
    "DIALECTS",
    "GROUPS",
    "Comparer",
    "Differential",
    "Tally",
    "generate",
    "render",
    "seed_of",
]
