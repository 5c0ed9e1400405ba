#!/usr/bin/env python3
"""A web server that answers every request only after a fixed delay, like a distant server.

  delay_server.py --directory SITE --port 18080 [--delay-ms 30] [--jitter-ms 0] [--log FILE]

Serves the files below SITE on 127.0.0.1 with HTTP/1.1: GET and HEAD, Content-Length on every
answer (404 too), kept-alive connections, one thread per connection. Each request waits
--delay-ms, plus a random 0..--jitter-ms, before its answer; the server and the line are idle
meanwhile, as on a real network's round trip. --log appends a line per answer: method, path, status.
"""
import argparse, http.server, os, random, shutil, threading, time


class DelayedHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True  # otherwise the body waits for the client's delayed acknowledgement
    timeout = 60                    # idle kept-alive connections end after a minute
    delay = 0.0
    jitter = 0.0
    log = None
    log_lock = threading.Lock()

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        time.sleep(self.delay + random.uniform(0, self.jitter))
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        try:
            f = open(path, "rb")
        except OSError:
            self.reply(404, "text/plain", b"not found\n", with_body)
            return
        with f:
            self.head(200, self.guess_type(path), os.fstat(f.fileno()).st_size)
            if with_body:
                shutil.copyfileobj(f, self.wfile, 64 << 10)

    def reply(self, code, ctype, body, with_body):
        self.head(code, ctype, len(body))
        if with_body:
            self.wfile.write(body)

    def head(self, code, ctype, length):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(length))
        self.end_headers()

    def log_request(self, code="-", size="-"):
        if self.log:
            with self.log_lock:
                self.log.write("%s %s %s\n" % (self.command, self.path, int(code)))
                self.log.flush()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 128        # many clients connecting at once


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--directory", required=True)
    ap.add_argument("--port", type=int, required=True)
    ap.add_argument("--delay-ms", type=float, default=30)
    ap.add_argument("--jitter-ms", type=float, default=0)
    ap.add_argument("--log")
    a = ap.parse_args()
    DelayedHandler.delay, DelayedHandler.jitter = a.delay_ms / 1000, a.jitter_ms / 1000
    DelayedHandler.log = open(a.log, "a") if a.log else None
    root = os.path.abspath(a.directory)
    handler = lambda *args: DelayedHandler(*args, directory=root)
    with Server(("127.0.0.1", a.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
