"""quarn: chart query files, dbt manifests, dashboards and image diffs.

The work is done by the native extension ``quarn._core``.
"""

from quarn._core import (  # noqa: F401
    diff_png,
    load_manifest_json,
    order_tiebreak,
    parse_vistrel,
    resolve_refs,
    validate_dashboard_json,
)

__all__ = [
    "parse_vistrel",
    "load_manifest_json",
    "resolve_refs",
    "validate_dashboard_json",
    "diff_png",
    "order_tiebreak",
]
