#!/bin/sh
# Download throughput and peak memory of the engine against curl: one 1 GiB file over loopback.
#   bench/download_bench.sh BUILD_DIR [RUNS]
# Goals: throughput at least 0.9 of curl's; peak resident memory below 64 MB.
set -eu
build=${1:?usage: download_bench.sh BUILD_DIR [RUNS]}
runs=${2:-3}
bench="$build/bin/vantrel_download_bench"
. "$(dirname "$0")/common.sh"

python3 "$gen" --profile bigfile --out "$work/site" --port "$port" >/dev/null
size=$(stat -c %s "$work/site/big.jpg")
url="http://127.0.0.1:$port/big.jpg"
serve "$work/site" "http://127.0.0.1:$port/index.html"
mkdir -p "$work/out"

best_curl=0
best_vantrel=0
peak_kb=0
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    curl_bps=$(curl -s -o "$work/out/curl.jpg" -w '%{speed_download}' "$url")
    rm -f "$work/out/curl.jpg"
    /usr/bin/time -v -o "$work/time.txt" "$bench" "$url" "$work/out" "$size" >"$work/run.txt"
    seconds=$(awk '{print $4}' "$work/run.txt")
    bytes=$(awk '{print $2}' "$work/run.txt")
    [ "$bytes" -eq "$size" ] || { echo "download incomplete: $bytes of $size bytes" >&2; exit 1; }
    cmp -s "$work/out/big.jpg" "$work/site/big.jpg" || { echo "downloaded file differs" >&2; exit 1; }
    rm -f "$work/out/big.jpg"
    vantrel_bps=$(awk -v b="$bytes" -v s="$seconds" 'BEGIN {printf "%.0f", b / s}')
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    printf 'run %d: curl %.1f MB/s, Vantrel %.1f MB/s, Vantrel peak %.1f MB\n' "$i" \
        "$(awk -v v="$curl_bps" 'BEGIN {print v / 1e6}')" "$(awk -v v="$vantrel_bps" 'BEGIN {print v / 1e6}')" \
        "$(awk -v v="$kb" 'BEGIN {print v / 1024}')"
    best_curl=$(awk -v a="$best_curl" -v b="$curl_bps" 'BEGIN {print (b > a ? b : a)}')
    best_vantrel=$(awk -v a="$best_vantrel" -v b="$vantrel_bps" 'BEGIN {print (b > a ? b : a)}')
    peak_kb=$(awk -v a="$peak_kb" -v b="$kb" 'BEGIN {print (b > a ? b : a)}')
done
awk -v c="$best_curl" -v v="$best_vantrel" -v k="$peak_kb" 'BEGIN {
    printf "best of runs: throughput ratio Vantrel/curl %.2f (goal >= 0.9), peak memory %.1f MB (goal < 64)\n", v / c, k / 1024
}'
