#!/usr/bin/env bash
# Runs a whole test program as one ctest case:
#   run_test_program.sh gtest|qtest <command...>
# for a GoogleTest or a QtTest program. A failure keeps the program's exit
# code. A program that passed although none of its tests ran, as every one
# skipped (the print tests without a print queue), exits 77, which ctest
# (SKIP_RETURN_CODE 77) reports as skipped. A program of which some tests ran
# and passed passes, and its output ends with the tests it skipped: ctest
# calls skipped only what did not run, and no skip goes unseen in the log.
set -uo pipefail

kind=$1
shift
if [[ $kind != gtest && $kind != qtest ]]; then
  echo "run_test_program.sh: unknown kind of test program: $kind" >&2
  exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
((status == 0)) || exit "$status"

case $kind in
  gtest)
    # GoogleTest lists the skipped tests after its summary itself.
    grep -qF '[  SKIPPED ]' "$log" || exit 0
    grep -qE '^\[  PASSED  \] 0 tests?\.' "$log" && exit 77
    ;;
  qtest)
    # QtTest reports initTestCase and cleanupTestCase, which test nothing of
    # their own, as passed around the functions; an initTestCase that skips
    # skips them all.
    skipped=$(grep -E '^SKIP   : ' "$log")
    [[ -n $skipped ]] || exit 0
    grep -E '^PASS   : ' "$log" | grep -qvE '::(initTestCase|cleanupTestCase)\(\)$' || exit 77
    echo "Skipped, while the other tests passed:"
    echo "$skipped"
    ;;
esac
exit 0
