#!/usr/bin/env bash
# Installs what the build and the tests need, builds Vantrel and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_vantrel
# Window tests run offscreen; tests that need a real X server get one from xvfb-run.
xvfb-run -a ctest --test-dir "$VANTREL_BUILD" --output-on-failure --parallel "$(nproc)" "$@"
# Each fuzz target runs a few seconds on its seeds (FuzzSmoke.*); fuzz/run.sh runs them for longer.
build_fuzzers
ctest --test-dir "$VANTREL_FUZZ_BUILD" --output-on-failure "$@"
