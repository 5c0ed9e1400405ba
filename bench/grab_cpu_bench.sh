#!/bin/sh
# Processor time per page of vantrel-grab's scan, its wall time against wget2's crawl of the same
# pages, and its peak memory: the generated site of 10,000 pages (6 pictures each, 22 links per page
# over three levels) served by nginx on loopback, scanned at link level 3 without size probes and
# with 8 connections; wget2 -r -l 3 crawls it with the pictures rejected (-R jpg,png,gif), as the
# scan reads no picture either. The runs alternate; medians are reported with the machine's load,
# and whether every grab run wrote the same list.
#   bench/grab_cpu_bench.sh BUILD_DIR [ROUNDS]
# Goals: at most 0.1 ms of processor time (user + system) per page; peak memory below 64 MB.
# GRAB_BENCH_LOG=1 runs with the log file on. Needs nginx and wget2 (Debian packages).
set -eu
build=$(cd "${1:?usage: grab_cpu_bench.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
for tool in nginx wget2; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install $tool)"; exit 1; }
done

pages=10000
python3 "$gen" --pages "$pages" --imgs 6 --fanout 22,22,22 --out "$work/site" --port "$port" >/dev/null
url="http://127.0.0.1:$port/index.html"
serve_nginx "$work/site" "$url"

# The grabber runs from a copy beside its files, on a private settings store, so that its log file
# is written there.
mkdir -p "$work/app"
for f in "$build"/bin/*; do ln -s "$f" "$work/app/"; done
rm -f "$work/app/vantrel-grab"
cp "$build/bin/vantrel-grab" "$work/app/"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/vantrel"
printf '[Settings]\nTools\\Logfile=%s\nRunWizard=0\n' "${GRAB_BENCH_LOG:-0}" >"$XDG_CONFIG_HOME/vantrel/Vantrel2.ini"

# run KIND DIR: one grab scan or one wget2 crawl; appends "KIND wall cpu maxrss_kb" to the results.
run() {
    mkdir -p "$2"
    case $1 in
    grab)
        /usr/bin/time -f '%e %U %S %M' -o "$2/time" "$work/app/vantrel-grab" --connections 8 --no-probe --level 3 \
            --list "$2/list.dllist" "$url" 2>"$2/errors" || true
        rm -f "$work/app/logfile.txt" ;;
    wget2)
        (cd "$2" && /usr/bin/time -f '%e %U %S %M' -o "$2/time" wget2 -q -r -l 3 -R jpg,png,gif "$url" || true)
        rm -rf "$2"/127.0.0.1* ;;
    esac
    # The last line: time puts a line before it when the program exits with an error (wget2 does for
    # the site's missing pages).
    tail -n 1 "$2/time" | awk -v k="$1" '{printf "%s %s %.2f %d\n", k, $1, $2 + $3, $4}' >>"$work/results"
    tail -n 1 "$work/results" | awk -v p="$pages" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
        '{printf "%-6s wall %5.2f s  cpu %5.2f s (%.3f ms a page)  peak %5.1f MB  load %s\n", $1, $2, $3, $3 * 1000 / p, $4 / 1024, l}'
}

round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    run grab "$work/runs/grab.$round"
    run wget2 "$work/runs/wget2.$round"
done

median() {
    sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
column() { awk -v k="$1" -v c="$2" '$1 == k {print $c}' "$work/results" | median; }
echo
for kind in grab wget2; do
    printf '%-6s median wall %s s, cpu %s s (%s ms a page), peak %s MB\n' "$kind" "$(column "$kind" 2)" "$(column "$kind" 3)" \
        "$(awk -v c="$(column "$kind" 3)" -v p="$pages" 'BEGIN {printf "%.3f", c * 1000 / p}')" \
        "$(awk -v k="$(column "$kind" 4)" 'BEGIN {printf "%.1f", k / 1024}')"
done
echo "wall grab / wget2: $(awk -v g="$(column grab 2)" -v w="$(column wget2 2)" 'BEGIN {printf "%.2f", g / w}')"
echo "machine: $(nproc) cores, load averages $(cut -d' ' -f1-3 /proc/loadavg)"
first=$(ls "$work"/runs/grab.*/list.dllist | head -n 1)
for f in "$work"/runs/grab.*/list.dllist; do
    cmp -s "$first" "$f" || { echo "grab lists: DIFFERENT (${f#"$work/runs/"})"; exit 1; }
done
echo "grab lists: identical, $(grep -c . "$first") rows"
