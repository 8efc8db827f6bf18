#!/usr/bin/env bash
# Runs a whole GoogleTest program as one ctest case: run_gtest_program.sh
# <command...>. A failure keeps the program's exit code; when every case
# passed but some were skipped, the exit code is 77, which ctest
# (SKIP_RETURN_CODE 77) reports as skipped, so a skip is neither hidden in a
# pass nor able to hide a failure.
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if ((status == 0)) && grep -qF '[  SKIPPED ]' "$log"; then
  exit 77
fi
exit "$status"
