#!/bin/sh
# Requests started ahead, on a slow line: a level-2 scan with size probes and a level-2 scan plus
# download of a generated site whose server answers every request after a delay (30 ms), as a
# distant server does. Vantrel with 1, 4 and 8 connections side by side with wget -r -l 3 and wget2
# -r -l 3 (its default threads), every run ROUNDS times, alternated, each into a fresh directory.
# Then checks that every Vantrel run found the same list and downloaded the same files.
#   bench/lookahead_bench.sh BUILD_DIR [PAGES] [DELAY_MS] [ROUNDS]
# -r -l 3 also fetches the big photos linked from the deepest pages of a level-2 scan, and on larger
# sites the pages one link further (see the files column); -l 2 -p would match the scan exactly, but
# wget2 follows no links at all when given -p.
set -eu
build=${1:?usage: lookahead_bench.sh BUILD_DIR [PAGES] [DELAY_MS] [ROUNDS]}
pages=${2:-30}
delay=${3:-30}
rounds=${4:-2}
grab="$build/bin/vantrel-grab"
. "$(dirname "$0")/common.sh"

# Attributes always quoted: wget2 stops reading a page at the first unquoted one.
python3 "$gen" --profile site --pages "$pages" --quotes 4,3,0,1 --out "$work/site" --port "$port" >/dev/null
url="http://127.0.0.1:$port/index.html"
serve_delayed "$work/site" "$url" --delay-ms "$delay" --log "$work/requests"
python3 -c "import json; e = json.load(open('$work/site.manifest.json'))['expect']['levels']['2']; \
print('site: gen_site.py --pages $pages, level 2 reaches %d pages and about %d pictures;' % (e['pages'], e['pictures']), \
      'every answer after $delay ms')"

# A private settings store with the defaults: link level from the option, pictures profile, no
# per-site directories, numbered names on collisions.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

connections="1 4 8"
if ! "$grab" --help | grep -q -- '--connections'; then
    echo "note: vantrel-grab has no --connections option yet; Vantrel runs with its own default only"
    connections=default
fi
runs=""
for c in $connections; do runs="$runs scan/$c download/$c"; done
for tool in wget wget2; do
    if command -v "$tool" >/dev/null; then runs="$runs $tool"; else echo "note: $tool is not installed; skipped"; fi
done

# fetch RUN DIR: one run of RUN (scan/C, download/C, wget or wget2) into the fresh directory DIR.
fetch() {
    conn=""
    [ "${1#*/}" = default ] || conn="--connections ${1#*/}"
    case $1 in
    scan/*) "$grab" --level 2 $conn --list "$2/list" "$url" ;;
    download/*) "$grab" --level 2 $conn --download "$2/files" --list "$2/list" "$url" ;;
    *) "$1" -q -r -l 3 -nH -P "$2/files" "$url" ;;
    esac
}

# found DIR: number and megabytes of the pictures downloaded, or else of the rows of the list.
found() {
    if [ -d "$1/files" ]; then
        find "$1/files" -type f -iregex '.*\.\(jpg\|png\|gif\)' -printf '%s\n'
    else
        cut -d'*' -f2 "$1/list"
    fi | awk '{n++; b += $1} END {printf "%d %.1f", n, b / 1e6}'
}

round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    for run in $runs; do
        dir="$work/runs/$(echo "$run" | tr / _).$round"
        mkdir -p "$dir"
        before=$(wc -l <"$work/requests")
        t0=$(seconds)
        fetch "$run" "$dir" 2>"$dir/errors" || true
        t1=$(seconds)
        requests=$(($(wc -l <"$work/requests") - before))
        echo "$run $(python3 -c "print(round($t1 - $t0, 2))") $requests $(found "$dir")" >>"$work/times"
    done
done

median() {
    sort -n | awk '{v[NR] = $1} END {printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
printf '\n%-22s %-11s %-14s %7s %8s %6s %6s\n' tool connections seconds median requests files MB
for run in $runs; do
    case $run in
    scan/*) tool="vantrel-grab scan" conn=${run#*/} ;;
    download/*) tool="vantrel-grab download" conn=${run#*/} ;;
    wget) tool="wget -r -l 3" conn=1 ;;
    wget2) tool="wget2 -r -l 3" conn=default ;;
    esac
    times=$(awk -v r="$run" '$1 == r {print $2}' "$work/times")
    printf '%-22s %-11s %-14s %7s %8s %6s %6s\n' "$tool" "$conn" "$(echo $times)" "$(echo "$times" | median)" \
        $(awk -v r="$run" '$1 == r {q = $3; f = $4; m = $5} END {print q, f, m}' "$work/times")
done

# same LABEL FILE...: OK when every file equals the first, else the first difference.
same() {
    label=$1
    first=$2
    shift 2
    for f in "$@"; do
        if ! cmp -s "$first" "$f"; then
            echo "$label: DIFFERENT, ${first#"$work/runs/"} against ${f#"$work/runs/"}:"
            diff "$first" "$f" | head -n 6
            return
        fi
    done
    echo "$label: OK, $(($# + 1)) runs compared"
}
for dir in "$work"/runs/download_*; do
    (cd "$dir/files" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum) >"$dir/sha256"
done
echo
same "identical lists (every Vantrel scan and download)" "$work"/runs/scan_*/list "$work"/runs/download_*/list
same "identical downloaded files (sorted sha256 lists)" "$work"/runs/download_*/sha256
