#!/bin/sh
# Wall time of a scan with size probes: a generated picture site (300 pages, about 3000 pictures)
# served on loopback, scanned at link level 2 as the scan button does.
#   bench/scan_bench.sh BUILD_DIR [LEVEL] [RUNS]
# Also runs the same scan without probes, which shows how much of the time the probes take.
set -eu
build=${1:?usage: scan_bench.sh BUILD_DIR [LEVEL] [RUNS]}
level=${2:-2}
runs=${3:-3}
bench="$build/bin/vantrel_scan_bench"
gen=${VANTREL_GEN_SITE:-/work/shared/bench/gen_site.py}
work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$gen" --profile site --out "$work/site" --port "$port" >/dev/null
url="http://127.0.0.1:$port/index.html"
# The bench serves the site itself (no Nagle delays, kept-alive connections). SCAN_BENCH_SERVER=python
# uses Python's server instead, whose answers wait on delayed acknowledgements: about 20 ms a page.
serve="--serve $work/site"
if [ "${SCAN_BENCH_SERVER:-}" = python ]; then
    python3 -m http.server --bind 127.0.0.1 --directory "$work/site" --protocol HTTP/1.1 "$port" >/dev/null 2>&1 &
    server=$!
    until python3 -c "import urllib.request; urllib.request.urlopen('$url')" 2>/dev/null; do sleep 0.1; done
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
done
