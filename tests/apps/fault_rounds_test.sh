#!/usr/bin/env bash
# The kill-round and full-disk harness (scripts/fault-rounds.sh), kept working: a few quick
# rounds of a few decks each (a kill of each kind is likely, not certain, in so few). Its
# named-temporary and full-disk rounds need root: without it they are left out, and the test
# is skipped, unless the rounds it could run found a fault.
#   fault_rounds_test.sh SCRIPT BUILD_DIR CORPUS_DIR
set -uo pipefail
script=$1 build=$2 corpus=$3
[ -d "$corpus" ] || { echo "no corpus at $corpus"; exit 77; }
command -v catdoc >/dev/null || { echo "catdoc is not installed"; exit 77; }
bash "$script" -b "$build" -c "$corpus" -r 5 -n 60 -j 2
status=$?
[ $status -ne 0 ] && exit 1
[ "$(id -u)" = 0 ] || { echo "not root: named-temporary and full-disk rounds not run"; exit 77; }
exit 0
