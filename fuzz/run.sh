#!/usr/bin/env bash
# Runs fuzz targets one after the other, each for a given time, on a working copy of its seed corpus
# (the seeds in fuzz/corpus/<target> never change). Findings are written to the working directory.
#
#   fuzz/run.sh [--bin DIR] [--seconds N] [--work DIR] [TARGET...]
#
# --bin: where the targets are (default build-fuzz/bin); --seconds: per target (default 60);
# --work: corpora and findings (default build-fuzz/fuzz-work); no TARGET: every target in --bin.
# Exits 1 when a target found something.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/build-fuzz/bin"
seconds=60
work="$root/build-fuzz/fuzz-work"
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$bin"/fuzz_*; do targets+=("$(basename "$t")"); done
fi

status=0
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  findings="$work/$target/findings"
  mkdir -p "$corpus" "$findings"
  seeds="$root/fuzz/corpus/$target"
  echo "== $target: ${seconds}s"
  if ! "$bin/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" 2>"$work/$target/log"; then
    status=1
    echo "$target found something: see $findings and $work/$target/log" >&2
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$work/$target/log" || true
done
exit $status
