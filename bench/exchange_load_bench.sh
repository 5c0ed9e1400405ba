#!/bin/sh
# The exchange server under attack on loopback: 200 slow connections from 20 addresses, a flood of
# submissions and oversized requests from one address, and a second address that submits, has its
# entry approved and reads its list once a second. Prints the server's peak memory, the second
# address's answer times (p50, p99) and whether every acknowledged submission was kept.
#   bench/exchange_load_bench.sh BUILD_DIR [SECONDS] [SERVER] [--calm]
# SERVER is another server program to measure the same way (an older build, say); --calm leaves
# the attack out, for the answer times of the same machine without it.
set -eu
build=${1:?usage: exchange_load_bench.sh BUILD_DIR [SECONDS] [SERVER]}
seconds=${2:-30}
program=${3:-$build/bin/vantrel-exchange-server}
. "$(dirname "$0")/common.sh"

shift $(($# < 3 ? $# : 3))
python3 "$(dirname "$0")/exchange_load.py" "$program" "$work/exchange" --seconds "$seconds" "$@"
