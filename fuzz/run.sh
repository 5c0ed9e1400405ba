#!/usr/bin/env bash
# Runs fuzz targets one after the other. Each keeps its corpus in the work directory between runs;
# before a run the corpus, the seeds in fuzz/corpus/<target> (never changed) and any further seed
# directories are merged down to the inputs that add coverage. Ends with a table per target:
# executions, coverage at the end and the findings of this run (crash-, leak-, oom-, timeout- files
# in <work>/<target>/findings). Each run adds a line to <work>/<target>/history: time, limit,
# executions, coverage, findings and the targets' directory.
#
#   fuzz/run.sh [-t SECONDS | -n RUNS] [-b BIN] [-w WORK] [-s SEEDDIR]... [TARGET...]
#
# -t: time per target (default 60); -n: executions per target instead; -b: where the targets are
# (default build-fuzz/bin); -w: corpora, logs and findings (default build-fuzz/fuzz-work); -s: a
# further seed directory for every target. The page readers also get the real pages of the corpus
# ($VANTREL_CORPUS/pages, by default ../shared/corpus beside the clone) when it is there.
# No TARGET: every target in BIN. Exits 1 when a target found something.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/build-fuzz/bin"
work="$root/build-fuzz/fuzz-work"
limit=(-max_total_time=60)
extra=()
while getopts "t:n:b:w:s:h" option; do
  case "$option" in
    t) limit=(-max_total_time="$OPTARG") ;;
    n) limit=(-runs="$OPTARG") ;;
    b) bin="$OPTARG" ;;
    w) work="$OPTARG" ;;
    s) extra+=("$OPTARG") ;;
    *) sed -n '2,15p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$bin"/fuzz_*; do targets+=("$(basename "$t")"); done
fi
pages="${VANTREL_CORPUS:-$root/../shared/corpus}/pages"

# Allocation stacks cost up to 40 % of the time of the small targets; replaying a finding shows them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"
status=0
table="$(printf '%-20s %12s %8s %s' target executions cov findings)"
for target in "${targets[@]}"; do
  dir="$work/$target"
  mkdir -p "$dir/corpus" "$dir/findings"
  seeds=("$root/fuzz/corpus/$target" "${extra[@]}")
  options=(-timeout=25 -rss_limit_mb=2048 -max_len=65536)
  case "$target" in
    fuzz_modernpage | fuzz_pagepasses)
      options=(-timeout=25 -rss_limit_mb=2048 -max_len=524288)
      [ -d "$pages" ] && seeds+=("$pages") ;;
  esac
  options+=(-artifact_prefix="$dir/findings/")
  echo "== $target: ${limit[*]}"
  touch "$dir/started"
  rm -rf "$dir/merged" && mkdir "$dir/merged"
  inputs=("$dir/corpus")
  if "$bin/$target" -merge=1 "${options[@]}" "$dir/merged" "$dir/corpus" "${seeds[@]}" >"$dir/merge.log" 2>&1; then
    rm -rf "$dir/corpus" && mv "$dir/merged" "$dir/corpus"
  else
    inputs+=("${seeds[@]}")
  fi
  if ! "$bin/$target" "${limit[@]}" "${options[@]}" -print_final_stats=1 "${inputs[@]}" >"$dir/log" 2>&1; then
    status=1
    echo "$target found something: see $dir/findings and $dir/log" >&2
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)"
  findings="$(find "$dir/findings" -newer "$dir/started" -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) | wc -l)"
  table+="$(printf '\n%-20s %12s %8s %s' "$target" "${runs:-?}" "${cov:-?}" "$findings")"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "${limit[*]}" "${runs:-?}" "${cov:-?}" \
    "$findings" "$bin" >>"$dir/history"
done
echo "$table"
exit $status
