#!/bin/sh
# Picture addresses found on the real pages of the corpus beside the project, by the classic rules
# and with modern page reading, and the time per page of each (level 0, no size probes, one
# vantrel-grab run per page and mode, so the times include the program's start).
#   bench/modern_corpus_bench.sh BUILD_DIR [CORPUS_DIR]
set -eu
build=${1:?usage: modern_corpus_bench.sh BUILD_DIR [CORPUS_DIR]}
corpus=${2:-$(dirname "$0")/../../shared/corpus}
grab="$build/bin/vantrel-grab"
. "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config"

serve "$corpus/pages" "http://127.0.0.1:$port/"
total_off=0 total_on=0 ms_off=0 ms_on=0 pages=0
# run MODE_OPTION PAGE: prints "count milliseconds"
run() {
    start=$(date +%s%N)
    count=$("$grab" --level 0 --no-probe $1 "http://127.0.0.1:$port/$2/index.html" 2>/dev/null | grep -c . || true)
    echo "$count $(( ($(date +%s%N) - start) / 1000000 ))"
}
printf '%-40s %8s %8s %8s %8s\n' page off on ms-off ms-on
for dir in "$corpus"/pages/*/; do
    page=$(basename "$dir")
    set -- $(run "" "$page") $(run --modern "$page")
    printf '%-40s %8s %8s %8s %8s\n' "$page" "$1" "$3" "$2" "$4"
    total_off=$((total_off + $1)) total_on=$((total_on + $3))
    ms_off=$((ms_off + $2)) ms_on=$((ms_on + $4)) pages=$((pages + 1))
done
printf '%-40s %8s %8s %8s %8s\n' "total ($pages pages, mean ms)" "$total_off" "$total_on" \
    "$((ms_off / pages))" "$((ms_on / pages))"
