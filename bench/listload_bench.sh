#!/bin/sh
# Loading a large download list: seconds, peak memory against the file's size, and the longest time
# the event loop waited for its turn.
#   bench/listload_bench.sh BUILD_DIR [MEGABYTES] [RUNS]
# Goals: the memory a load adds stays within about twice the file's size; the event loop gets a turn
# at least every 100 ms.
set -eu
build=${1:?usage: listload_bench.sh BUILD_DIR [MEGABYTES] [RUNS]}
megabytes=${2:-200}
runs=${3:-2}
bench="$build/bin/vantrel_listload_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

"$bench" --generate "$work/list.dllist" "$megabytes"
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    "$bench" "$work/list.dllist"
done
