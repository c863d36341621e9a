"""quarn: chart query files, dbt manifests, dashboards and image diffs.

The work is done by the native extension ``quarn._core``.
"""

from quarn._core import (
    diff_png,
    load_manifest_json,
    order_tiebreak,
    parse_vistrel,
    resolve_refs,
    validate_dashboard_json,
)

# The module's own order: the order its functions are registered in.
__all__ = [  # noqa: RUF022
    "parse_vistrel",
    "load_manifest_json",
    "resolve_refs",
    "validate_dashboard_json",
    "diff_png",
    "order_tiebreak",
]
