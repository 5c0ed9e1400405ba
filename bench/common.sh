# Shared by the bench scripts (sourced): a scratch directory removed at the end, a free loopback
# port, the site generator beside the project, and Python's web server in the background.
gen=${VANTREL_GEN_SITE:-$(dirname "$0")/../../shared/bench/gen_site.py}
work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# serve DIR PROBE_URL [http.server options]: serves DIR on $port until the script ends.
serve() {
    dir=$1
    probe=$2
    shift 2
    python3 -m http.server --bind 127.0.0.1 --directory "$dir" "$@" "$port" >/dev/null 2>&1 &
    server=$!
    until curl -s -o /dev/null "$probe"; do sleep 0.1; done
}
