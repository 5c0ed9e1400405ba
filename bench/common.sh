# Shared by the bench scripts (sourced): a scratch directory removed at the end, a free loopback
# port, the site generator beside the project, a web server in the background, and a clock.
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
    await_server "$probe"
}

# serve_delayed DIR PROBE_URL [delay_server.py options]: the same, but every answer comes after a
# delay (30 ms unless --delay-ms says otherwise), as from a distant server.
serve_delayed() {
    dir=$1
    probe=$2
    shift 2
    python3 "$(dirname "$0")/delay_server.py" --directory "$dir" --port "$port" "$@" >/dev/null 2>&1 &
    await_server "$probe"
}

# serve_nginx DIR PROBE_URL [ACCESS_LOG]: serves DIR with nginx on $port until the script ends, on a
# private configuration; ACCESS_LOG, when given, gets a line per request: its time, status and path.
serve_nginx() {
    chmod -R a+rX "$work"
    mkdir -p "$work/nginx/logs"
    log="access_log off;"
    [ -n "${3:-}" ] && log="log_format stamp '\$msec \$status \$request_uri'; access_log $3 stamp;"
    cat >"$work/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
    $log
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    sendfile on;
    keepalive_requests 1000000;
    types { text/html html; image/jpeg jpg; image/png png; image/gif gif; }
    server { listen 127.0.0.1:$port; root $1; }
}
CONF
    nginx -p "$work/nginx" -c "$work/nginx.conf" 2>"$work/nginx/start.err" &
    await_server "$2"
}

# await_server PROBE_URL: notes the server just started in the background and waits until it answers.
await_server() {
    server=$!
    until curl -s -o /dev/null "$1"; do sleep 0.1; done
}

# seconds: a monotonic clock reading, for wall times.
seconds() { python3 -c 'import time; print(time.monotonic())'; }
