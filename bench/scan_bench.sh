#!/bin/sh
# Wall time of a scan with size probes: a generated picture site (300 pages, about 3000 pictures)
# served on loopback, scanned at link level 2 as the scan button does.
#   bench/scan_bench.sh BUILD_DIR [LEVEL] [RUNS]
# Also runs the same scan without probes, which shows how much of the time the probes take, and
# with modern page reading (HTML5 parser), and with true picture sizes read from the files.
set -eu
build=${1:?usage: scan_bench.sh BUILD_DIR [LEVEL] [RUNS]}
level=${2:-2}
runs=${3:-3}
bench="$build/bin/vantrel_scan_bench"
. "$(dirname "$0")/common.sh"

python3 "$gen" --profile site --out "$work/site" --port "$port" >/dev/null
url="http://127.0.0.1:$port/index.html"
# The bench serves the site itself (no Nagle delays, kept-alive connections). SCAN_BENCH_SERVER=python
# uses Python's server instead, whose answers wait on delayed acknowledgements: about 20 ms a page.
serve="--serve $work/site"
if [ "${SCAN_BENCH_SERVER:-}" = python ]; then
    serve "$work/site" "$url" --protocol HTTP/1.1
    serve=""
fi

expected=$(python3 -c "import json; m = json.load(open('$work/site.manifest.json')); \
e = m['expect']['levels']['$level']; print(e['pages'], e['pictures'], e['bytes'])")
echo "site: level $level reaches about $(echo "$expected" | cut -d' ' -f1) pages and $(echo "$expected" | cut -d' ' -f2) pictures"

i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    printf 'run %d with probes:    %s\n' "$i" "$("$bench" "$url" "$level" $serve)"
    printf 'run %d without probes: %s\n' "$i" "$("$bench" "$url" "$level" --no-probe $serve)"
    printf 'run %d modern pages:   %s\n' "$i" "$("$bench" "$url" "$level" --modern $serve)"
    printf 'run %d modern, no probes: %s\n' "$i" "$("$bench" "$url" "$level" --modern --no-probe $serve)"
    printf 'run %d true sizes:     %s\n' "$i" "$("$bench" "$url" "$level" --true-dimensions $serve)"
done
