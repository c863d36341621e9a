import importlib.util
import os
import pathlib

import pytest


@pytest.fixture(scope="session")
def boundary_probe():
    """The test-only extension that fails inside the module's boundary.

    It is built with the C++ tests (scripts/test.sh points QUARN_PROBE_DIR at
    it); a plain pytest run without that build skips the tests that need it.
    """
    directory = os.environ.get("QUARN_PROBE_DIR")
    candidates = sorted(pathlib.Path(directory).glob("_boundary_probe*.so")) if directory else []
    if not candidates:
        if os.environ.get("QUARN_REQUIRE_PROBE"):
            pytest.fail(f"the boundary probe extension is missing from {directory!r}")
        pytest.skip("the boundary probe extension is built by scripts/test.sh")
    spec = importlib.util.spec_from_file_location("_boundary_probe", candidates[0])
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module
