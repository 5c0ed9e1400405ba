#!/bin/sh
# Peak memory and time of vantrel-grab on hostile pages of 2 MiB (bare tags, tags with a blank,
# thousands of frames), and the time per found row on pages of 1,000 and 40,000
# pictures without probes, which stays flat while the list keeps its totals up to date.
#   bench/hostile_bench.sh BUILD_DIR [LEVEL]
set -eu
build=${1:?usage: hostile_bench.sh BUILD_DIR [LEVEL]}
level=${2:-2}
grab="$build/bin/vantrel-grab"
. "$(dirname "$0")/common.sh"

mkdir -p "$work/site" "$work/config"
python3 - "$work/site" <<'PY'
import sys
site = sys.argv[1]
size = 2 * 1024 * 1024
def page(name, unit):
    with open(f"{site}/{name}", "w") as f:
        f.write(unit * (size // len(unit)))
page("bare-a.html", "<a")
page("a-blank.html", "<a ")
page("bare-img.html", "<img")
page("frames.html", "<frameset><frame src=x.html>")
for count in (1000, 40000):
    with open(f"{site}/pics{count}.html", "w") as f:
        f.write("".join(f'<img src="i{n}.jpg">' for n in range(count)))
PY
serve "$work/site" "http://127.0.0.1:$port/bare-a.html"

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
# run PAGE ARGS...: peak memory in MB and seconds of one scan.
run() {
    page=$1
    shift
    /usr/bin/time -f '%M %e' -o "$work/time" "$grab" "$@" "http://127.0.0.1:$port/$page" >/dev/null 2>&1 || true
    read -r kb seconds <"$work/time"
    echo "$((kb / 1024)) $seconds"
}
for page in bare-a.html a-blank.html bare-img.html frames.html; do
    set -- $(run "$page" --level "$level" --no-probe)
    printf '%-14s level %s: peak %4s MB, %6s s\n' "$page" "$level" "$1" "$2"
done
for count in 1000 40000; do
    set -- $(run "pics$count.html" --level 0 --no-probe)
    printf 'pics%-10s level 0: peak %4s MB, %6s s, %s ms per row\n' "$count" "$1" "$2" \
        "$(awk -v s="$2" -v n="$count" 'BEGIN { printf "%.3f", s * 1000 / n }')"
done
