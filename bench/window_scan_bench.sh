#!/bin/sh
# The window's scan against vantrel-grab's on the same engine: a generated site of 10,000 pages
# (6 pictures each, 22 links per page over three levels) served by nginx on loopback, scanned at
# link level 3 without size probes and with 8 connections. Each round runs vantrel-grab, the window
# under Xvfb, and the window with the accessibility bus on and a screen reader's listener asking
# the found list every 100 ms; the runs alternate. Reports per run the scan time (first to last
# request in the server's log), the found rows and, for the window, how late a 10 ms timer on its
# thread came (VANTREL_RESPONSE_LOG) and how long the screen reader's questions took; then the
# medians, the load of the machine and whether every run saved the same list.
#   bench/window_scan_bench.sh BUILD_DIR [ROUNDS]
# WINDOW_BENCH_RUNS="grab window bus" chooses the kinds of run (plain: the window without its response
# log and its timer, timed by the server's log alone); WINDOW_BENCH_LOG=1 writes the log
# file in every run and compares the logs too (without their time stamps); WINDOW_BENCH_KEEP=DIR
# keeps the runs' files there.
# Needs nginx, Xvfb, xdotool, dbus-run-session, at-spi2-core and python3-pyatspi (Debian packages).
set -eu
build=$(cd "${1:?usage: window_scan_bench.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
for tool in nginx Xvfb xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install nginx xvfb xdotool dbus)"; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi-bus-launcher is missing (apt-get install at-spi2-core)"; exit 1; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "pyatspi is missing (apt-get install python3-pyatspi)"; exit 1; }

python3 "$gen" --pages 10000 --imgs 6 --fanout 22,22,22 --out "$work/site" --port "$port" >/dev/null
url="http://127.0.0.1:$port/index.html"
serve_nginx "$work/site" "$url" "$work/access.log"

# Xvfb on a free display, for the window runs.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
cleanup_all() {
    kill "$xvfb" 2>/dev/null || true
    cleanup
}
trap cleanup_all EXIT INT TERM

# The programs run from a copy beside their files, so that a log file is written there.
mkdir -p "$work/app"
for f in "$build"/bin/*; do ln -s "$f" "$work/app/"; done
rm -f "$work/app/vantrel" "$work/app/vantrel-grab"
cp "$build/bin/vantrel" "$build/bin/vantrel-grab" "$work/app/"

# A private settings store: the address, link level 3, no size probes, 8 connections, no wizard or
# notices; the advanced layout, which shows the scan state too.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/vantrel"
cat >"$XDG_CONFIG_HOME/vantrel/Vantrel2.ini" <<EOF
[Settings]
URL=$url
scrLevel=-4
DontFingerFiles=1
Connections=8
RunWizard=0
NotifyAfterScan=0
Notify=0
Mode=Advanced
Tools\\Logfile=${WINDOW_BENCH_LOG:-0}
EOF

# run KIND DIR: one scan; KIND is grab, window or bus (the window with the accessibility bus).
run() {
    mkdir -p "$2"
    before=$(wc -l <"$work/access.log")
    case $1 in
    grab) /usr/bin/time -f '%U %S' -o "$2/time" "$work/app/vantrel-grab" --connections 8 --no-probe --level 3 --list "$2/list.dllist" "$url" 2>"$2/errors" || true ;;
    window)
        VANTREL_RESPONSE_LOG="$2/response" /usr/bin/python3 "$here/window_scan_driver.py" \
            "$work/app/vantrel" "$2/response" "$2/list.dllist" 2>"$2/errors" || true ;;
    plain)
        /usr/bin/python3 "$here/window_scan_driver.py" "$work/app/vantrel" --server-log "$work/access.log" \
            "$2/list.dllist" 2>"$2/errors" || true ;;
    bus)
        dbus-run-session -- sh -c "
            $launcher --launch-immediately >/dev/null 2>&1 &
            sleep 0.5
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 VANTREL_RESPONSE_LOG='$2/response' /usr/bin/python3 \
                '$here/window_scan_driver.py' '$work/app/vantrel' '$2/response' '$2/list.dllist' \
                --screen-reader '$2/reader'
            kill %1 2>/dev/null || true" 2>"$2/errors" || true ;;
    esac
    tail -n +"$((before + 1))" "$work/access.log" >"$2/requests"
    # The log without its time stamps.
    if [ -f "$work/app/logfile.txt" ]; then
        sed 's/^[^-]* - / - /' "$work/app/logfile.txt" >"$2/log"
        rm "$work/app/logfile.txt"
    fi
    awk 'NR == 1 {first = $1} {last = $1} END {printf "%.2f %d\n", last - first, NR}' "$2/requests" >"$2/span"
    load=$(cut -d' ' -f1 /proc/loadavg)
    set -- "$1" "$2" $(cat "$2/span")
    rows=$(grep -c . "$2/list.dllist" 2>/dev/null || echo 0)
    late="- - -"
    [ -s "$2/response" ] && late=$(tail -n 1 "$2/response" | awk '{print $8, $10, $12}')
    # Processor seconds: the window's during its scan, the grabber's whole run.
    cpu=-
    [ -s "$2/response" ] && cpu=$(tail -n 1 "$2/response" | awk '{printf "%.2f", $14 / 1000}')
    [ -s "$2/time" ] && cpu=$(tail -n 1 "$2/time" | awk '{printf "%.2f", $1 + $2}')
    # The longest the window's thread itself worked between two ticks: what lateness beyond it
    # waited for a processor.
    worked="- -"
    [ -s "$2/response" ] && worked=$(tail -n 1 "$2/response" | awk '{print $16, $18}')
    asked="- - -"
    [ -s "$2/reader" ] && asked=$(tail -n +2 "$2/reader" | sort -n |
        awk '{v[NR] = $1} END {p = int(NR * 0.99); if (p < 1) p = 1; if (NR) printf "%.1f %.1f %.1f", v[int((NR + 1) / 2)], v[p], v[NR]; else print "- - -"}')
    echo "$1 $3 $4 $rows $late $asked $load $cpu $worked" >>"$work/results"
    printf '%-7s %8s s (cpu %6s s) %7s requests %7s rows  timer late ms p50/p99/max %-17s (own work p99/max %-11s)  reader ms p50/p99/max %-17s load %s\n' \
        "$1" "$3" "$cpu" "$4" "$rows" "$(echo "$late" | tr ' ' /)" "$(echo "$worked" | tr ' ' /)" \
        "$(echo "$asked" | tr ' ' /)" "$load"
}

round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    for kind in ${WINDOW_BENCH_RUNS:-grab window bus}; do
        run "$kind" "$work/runs/$kind.$round"
    done
done

median() {
    sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
column() { awk -v k="$1" -v c="$2" '$1 == k {print $c}' "$work/results" | median; }
grab=$(column grab 2)
echo
grabcpu=$(column grab 12)
printf '%-7s %9s %7s %7s %7s %12s %12s %12s %14s %14s\n' run 'median s' 'x grab' 'cpu s' 'x grab' 'late p50 ms' \
    'late p99 ms' 'late max ms' 'own work max' 'reader p99 ms'
for kind in ${WINDOW_BENCH_RUNS:-grab window bus}; do
    s=$(column "$kind" 2)
    c=$(column "$kind" 12)
    printf '%-7s %9s %7s %7s %7s %12s %12s %12s %14s %14s\n' "$kind" "$s" "$(python3 -c "print(round($s / $grab, 2))")" \
        "$c" "$(python3 -c "print(round($c / $grabcpu, 2) if $c else '-')")" "$(column "$kind" 5)" "$(column "$kind" 6)" \
        "$(column "$kind" 7)" "$(column "$kind" 14)" "$(column "$kind" 9)"
done
echo "machine: $(nproc) cores, load averages $(cut -d' ' -f1-3 /proc/loadavg)"

# same LABEL FILE...: OK when every file equals the first, else the first that differs.
same() {
    label=$1
    first=$2
    shift 2
    for f in "$@"; do
        cmp -s "$first" "$f" || { echo "$label: DIFFERENT, ${f#"$work/runs/"}"; return; }
    done
    echo "$label: OK, $(($# + 1)) runs compared"
}
same "identical lists" "$work"/runs/*/list.dllist
if [ "${WINDOW_BENCH_LOG:-0}" = 1 ]; then
    same "identical logs" "$work"/runs/*/log
fi
if [ -n "${WINDOW_BENCH_KEEP:-}" ]; then
    mkdir -p "$WINDOW_BENCH_KEEP"
    cp -r "$work/runs" "$work/results" "$WINDOW_BENCH_KEEP/"
fi
