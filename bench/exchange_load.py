#!/usr/bin/env python3
"""The exchange server under attack, on loopback.

While 200 slow connections from 20 addresses trickle a byte every 3 seconds (and reconnect when the
server cuts them off), one address floods submissions from several processes and sends oversized
requests, a second address submits an entry, has the operator approve it and reads its category's
list four times, about once a second. Prints the server's peak memory, the second address's answer times and whether
every acknowledged submission was kept.

    exchange_load.py SERVER DATA_DIR [--seconds N] [--slow N] [--flooders N] [--calm]
"""
import argparse
import http.client
import multiprocessing
import os
import re
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.parse

TIMEOUT = 10


def request(port, target, source):
    """(status, seconds) of one GET on a new connection from source; the failure's name instead of
    a status when it failed."""
    start = time.monotonic()
    try:
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=TIMEOUT, source_address=(source, 0))
        c.request("GET", target, headers={"Connection": "close"})
        r = c.getresponse()
        r.read()
        c.close()
        return r.status, time.monotonic() - start
    except (OSError, http.client.HTTPException) as e:
        return type(e).__name__, time.monotonic() - start


def submission(category, address, description="x"):
    return f"/{category}/script.php?parameter=" + urllib.parse.quote(f"{address}*{description}***", safe="")


class Server:
    def __init__(self, program, data):
        self.program, self.data = program, data
        self.process = subprocess.Popen([program, "--data", data, "--listen", "127.0.0.1:0"],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.port = int(re.search(r":(\d+)$", line.strip()).group(1))

    def operate(self, *arguments):
        return subprocess.run([self.program, "--data", self.data, *arguments], capture_output=True, text=True,
                              timeout=60).stdout

    def peak_mb(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            return int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1)) / 1024

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def slow_clients(port, count, stop, counts):
    """Keeps count connections open from 20 addresses, each sending a byte every 3 s."""
    def connect(i):
        s = socket.socket()
        s.setblocking(False)
        s.bind((f"127.0.1.{1 + i % 20}", 0))
        try:
            s.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        return s

    sockets = [connect(i) for i in range(count)]
    while not stop.wait(3):
        for i, s in enumerate(sockets):
            try:
                s.send(b"G")
            except OSError:
                s.close()
                sockets[i] = connect(i)
                counts["reconnects"] += 1
    for s in sockets:
        s.close()


def flood(port, worker, seconds, results):
    """Submissions from one address as fast as they are answered, for seconds; in a process of its own."""
    acknowledged, counts = [], {}
    end = time.monotonic() + seconds
    n = 0
    while time.monotonic() < end:
        address = f"http://flood-{worker}-{n}.example/"
        status, _ = request(port, submission("03", address), "127.0.2.1")
        counts[status] = counts.get(status, 0) + 1
        if status == 200:
            acknowledged.append(address)
        n += 1
    results.put((acknowledged, counts))


def oversized(port, stop, counts):
    """A 256 MiB POST and 200,000 header lines from the flooding address, again and again."""
    heads = [b"POST /03/sites.dat HTTP/1.1\r\nHost: x\r\nContent-Length: 268435456\r\n\r\n",
             b"GET /03/sites.dat HTTP/1.1\r\n"]
    bodies = [b"x" * (1 << 20), b"X-Flood: y\r\n" * 100000]
    k = 0
    while not stop.is_set():
        s = socket.socket()
        s.bind(("127.0.2.1", 0))
        s.settimeout(TIMEOUT)
        sent = 0
        try:
            s.connect(("127.0.0.1", port))
            s.sendall(heads[k % 2])
            for _ in range(256 if k % 2 == 0 else 2):
                s.sendall(bodies[k % 2])
                sent += len(bodies[k % 2])
        except OSError:
            pass
        try:
            answer = s.recv(100).split(b"\r\n")[0].decode(errors="replace")
        except OSError:
            answer = "no answer"
        counts.setdefault(answer, []).append(sent)
        s.close()
        k += 1


def second_address(server, stop, times, listed, counts):
    """Once a second: a submission, its approval by the operator, and reads of the list that must show it."""
    n = 0
    while not stop.wait(0.5):
        address = f"http://second-{n}.example/"
        status, seconds = request(server.port, submission("05", address), "127.0.3.1")
        times.append(seconds)
        counts[f"submit {status}"] = counts.get(f"submit {status}", 0) + 1
        if status == 200:
            listed.append(address)
            for line in server.operate("--pending").splitlines():
                if line.split("\t")[2] == address:
                    server.operate("--approve", line.split("\t")[0])
        for _ in range(4):
            status, seconds = request(server.port, "/05/sites.dat", "127.0.3.1")
            times.append(seconds)
            counts[f"list {status}"] = counts.get(f"list {status}", 0) + 1
            stop.wait(0.1)
        n += 1


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("data")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--slow", type=int, default=200)
    parser.add_argument("--flooders", type=int, default=4)
    parser.add_argument("--calm", action="store_true", help="the second address alone, for comparison")
    args = parser.parse_args()
    if args.calm:
        args.slow = args.flooders = 0

    server = Server(args.server, args.data)
    stop = threading.Event()
    slow_counts, flood_counts, giant_counts, second_counts = {"reconnects": 0}, {}, {}, {}
    acknowledged, listed, times = [], [], []
    results = multiprocessing.Queue()
    flooders = [multiprocessing.Process(target=flood, args=(server.port, w, args.seconds, results))
                for w in range(args.flooders)]
    threads = [threading.Thread(target=second_address, args=(server, stop, times, listed, second_counts))]
    if not args.calm:
        threads += [threading.Thread(target=slow_clients, args=(server.port, args.slow, stop, slow_counts)),
                    threading.Thread(target=oversized, args=(server.port, stop, giant_counts))]
    for worker in flooders + threads:
        worker.start()
    time.sleep(args.seconds if not flooders else 0)
    for _ in flooders:
        done, counts = results.get()
        acknowledged += done
        for status, n in counts.items():
            flood_counts[status] = flood_counts.get(status, 0) + n
    stop.set()
    for worker in flooders + threads:
        worker.join()

    peak = server.peak_mb()
    pending = server.operate("--pending")
    waiting = {line.split("\t")[2] for line in pending.splitlines()}
    c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=TIMEOUT)
    c.request("GET", "/05/sites.dat")
    shown = {line.split("*")[0] for line in c.getresponse().read().decode().splitlines()}
    server.stop()

    lost = [a for a in acknowledged if a not in waiting] + [a for a in listed if a not in shown]
    print(f"server: {os.path.basename(args.server)}, {args.seconds} s, {args.slow} slow connections "
          f"({slow_counts['reconnects']} reconnected after being cut off)")
    print(f"peak memory of the server: {peak:.1f} MB")
    print("flooding address: " + ", ".join(f"{n} answered {s}" for s, n in sorted(flood_counts.items(), key=str)))
    print("oversized requests: " + ", ".join(f"{len(v)} x {k!r}" for k, v in sorted(giant_counts.items())))
    if times:
        print(f"second address: {len(times)} requests ({', '.join(f'{n} {k}' for k, n in sorted(second_counts.items()))}); "
              f"answer times p50 {1000 * statistics.median(times):.1f} ms, p99 {1000 * percentile(times, 0.99):.1f} ms, "
              f"max {1000 * max(times):.1f} ms")
    print(f"acknowledged submissions: {len(acknowledged)} from the flood, {len(listed)} from the second address; "
          f"lost: {len(lost)}")
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
