#!/bin/sh
# Wall time of scanning and downloading a generated picture site (300 pages, about 3000 pictures)
# at link level 2 with vantrel-grab --download, against wget -r -l 2 -p (which, like a level-2 scan,
# also fetches the pictures of the pages two links away) on the same server.
#   bench/site_download_bench.sh BUILD_DIR
set -eu
build=${1:?usage: site_download_bench.sh BUILD_DIR}
. "$(dirname "$0")/common.sh"

python3 "$gen" --profile site --out "$work/site" --port "$port" >/dev/null
url="http://127.0.0.1:$port/index.html"
serve "$work/site" "$url"

# A private settings store with the defaults: link level from the option, pictures profile, no
# per-site directories, numbered names on collisions.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

t0=$(seconds)
"$build/bin/vantrel-grab" --level 2 --download "$work/vantrel" --list "$work/list" "$url" 2>"$work/grab.err" ||
    echo "vantrel-grab reported failures: $(cat "$work/grab.err")"
t1=$(seconds)
wget -q -r -l 2 -p -nd -P "$work/wget" "$url" || true
t2=$(seconds)

pictures() { find "$1" -type f \( -name '*.jpg' -o -name '*.png' -o -name '*.gif' \) | wc -l; }
echo "vantrel-grab: $(python3 -c "print(round($t1 - $t0, 2))") s, $(pictures "$work/vantrel") pictures," \
    "$(du -sm "$work/vantrel" | cut -f1) MB"
echo "wget -r -l 2 -p: $(python3 -c "print(round($t2 - $t1, 2))") s, $(pictures "$work/wget") pictures," \
    "$(find "$work/wget" -name '*.html' | wc -l) pages, $(du -sm "$work/wget" | cut -f1) MB"
