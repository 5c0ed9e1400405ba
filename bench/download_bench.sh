#!/bin/sh
# Download throughput and peak memory of the engine against curl: one 1 GiB file over loopback.
#   bench/download_bench.sh BUILD_DIR [RUNS]
# The runs alternate curl and Vantrel; the ratio is that of the medians. Goals: throughput at least
# 0.95 of curl's; peak resident memory below 64 MB. DOWNLOAD_BENCH_SERVER=nginx serves the file with
# nginx (Debian package nginx) instead of Python's server, whose own speed may bound both clients.
set -eu
build=${1:?usage: download_bench.sh BUILD_DIR [RUNS]}
runs=${2:-5}
bench="$build/bin/vantrel_download_bench"
. "$(dirname "$0")/common.sh"

python3 "$gen" --profile bigfile --out "$work/site" --port "$port" >/dev/null
size=$(stat -c %s "$work/site/big.jpg")
url="http://127.0.0.1:$port/big.jpg"
if [ "${DOWNLOAD_BENCH_SERVER:-}" = nginx ]; then
    serve_nginx "$work/site" "http://127.0.0.1:$port/index.html"
else
    serve "$work/site" "http://127.0.0.1:$port/index.html"
fi
mkdir -p "$work/out"

i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    curl_bps=$(/usr/bin/time -f '%U %S' -o "$work/curltime.txt" curl -s -o "$work/out/curl.jpg" -w '%{speed_download}' "$url")
    curl_cpu=$(awk '{printf "%.2f", $1 + $2}' "$work/curltime.txt")
    rm -f "$work/out/curl.jpg"
    /usr/bin/time -v -o "$work/time.txt" "$bench" "$url" "$work/out" "$size" >"$work/run.txt"
    seconds=$(awk '{print $4}' "$work/run.txt")
    bytes=$(awk '{print $2}' "$work/run.txt")
    [ "$bytes" -eq "$size" ] || { echo "download incomplete: $bytes of $size bytes" >&2; exit 1; }
    cmp -s "$work/out/big.jpg" "$work/site/big.jpg" || { echo "downloaded file differs" >&2; exit 1; }
    rm -f "$work/out/big.jpg"
    vantrel_bps=$(awk -v b="$bytes" -v s="$seconds" 'BEGIN {printf "%.0f", b / s}')
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {printf "%.2f", u + s}' "$work/time.txt")
    echo "$curl_bps $vantrel_bps $kb" >>"$work/results"
    printf 'run %d: curl %.1f MB/s (cpu %s s), Vantrel %.1f MB/s (cpu %s s), Vantrel peak %.1f MB, load %s\n' "$i" \
        "$(awk -v v="$curl_bps" 'BEGIN {print v / 1e6}')" "$curl_cpu" "$(awk -v v="$vantrel_bps" 'BEGIN {print v / 1e6}')" \
        "$cpu" "$(awk -v v="$kb" 'BEGIN {print v / 1024}')" "$(cut -d' ' -f1 /proc/loadavg)"
done
median() {
    sort -n | awk '{v[NR] = $1} END {printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
curl_median=$(awk '{print $1}' "$work/results" | median)
vantrel_median=$(awk '{print $2}' "$work/results" | median)
peak_kb=$(awk '{print $3}' "$work/results" | sort -n | tail -n 1)
awk -v c="$curl_median" -v v="$vantrel_median" -v k="$peak_kb" 'BEGIN {
    printf "medians: curl %.1f MB/s, Vantrel %.1f MB/s, ratio %.2f (goal >= 0.95); peak memory %.1f MB (goal < 64)\n",
        c / 1e6, v / 1e6, v / c, k / 1024
}'
echo "machine: $(nproc) cores, load averages $(cut -d' ' -f1-3 /proc/loadavg)"
