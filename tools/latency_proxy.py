#!/usr/bin/python3
"""A TCP proxy on 127.0.0.1 that makes a loopback peer look far away.

Usage: latency_proxy.py --target PORT [--target-host 127.0.0.1] [--delay-ms 50]

Every byte is handed on --delay-ms after it arrived, in each direction, so a
request and its reply take two delays (one round trip). A new connection
costs a round trip too, as its handshake would: what the client sends on it
is held until the handshake's reply would have reached it. Nothing leaves
127.0.0.1.

It counts the connections it accepted and the HTTP requests they carried
(request lines, bodies skipped by their Content-Length or chunks), and keeps
when each request reached it, on which connection: the sequential steps of a
client show as the groups of requests sent at the same time.

Prints "PORT <n>" (the proxied port) and "CONTROL <n>" once bound. The
control port answers plain HTTP:
  GET  /stats   {"connections": n, "requests": n}
  GET  /trace   [{"ms": since the reset, "conn": 1.., "line": request line,
                  "op": first element of a SOAP Body, or ""}, ...] (the
                first TRACE_MAX)
  POST /reset   the counts and the trace cleared
  PUT  /delay   the body (milliseconds) becomes the delay of the connections
                opened from then on
"""

import argparse
import asyncio
import json
import re
import sys

# The first element inside a SOAP Body, whatever its prefixes.
BODY_OP = re.compile(rb"<(?:[\w.-]+:)?Body[^>]*>\s*<(?:[\w.-]+:)?([\w.-]+)")
# Bytes of a body kept to find its operation, and requests kept.
BODY_HEAD = 4096
TRACE_MAX = 10000


class Counts:
    def __init__(self):
        self.connections = 0
        self.requests = 0
        self.since = 0.0
        self.trace = []  # [ms, conn, request line, body head]

    def reset(self, now):
        self.connections = 0
        self.requests = 0
        self.since = now
        self.trace = []

    def trace_json(self):
        out = []
        for ms, conn, line, head in self.trace:
            m = BODY_OP.search(bytes(head))
            out.append({"ms": round(ms, 1), "conn": conn, "line": line,
                        "op": m.group(1).decode("latin-1") if m else ""})
        return out


class RequestCounter:
    """Finds the start of every HTTP request in a client's byte stream."""

    def __init__(self, counts, conn):
        self.counts = counts
        self.conn = conn
        self.buf = b""
        self.body_left = 0
        self.chunked = False
        self.head = bytearray()  # the body's first bytes of the last request

    def feed(self, data, now):
        self.buf += data
        while True:
            if self.body_left > 0:
                take = min(self.body_left, len(self.buf))
                if len(self.head) < BODY_HEAD:
                    self.head += self.buf[:min(take, BODY_HEAD - len(self.head))]
                self.buf = self.buf[take:]
                self.body_left -= take
                if self.body_left > 0:
                    return
                if self.chunked:
                    self.body_left = -1  # the CRLF after the chunk, then the next size
                continue
            if self.chunked:
                if not self.next_chunk():
                    return
                continue
            end = self.buf.find(b"\r\n\r\n")
            if end < 0:
                # A request line that never ends is not buffered without bound.
                self.buf = self.buf[-65536:]
                return
            head = self.buf[:end].decode("latin-1")
            self.buf = self.buf[end + 4:]
            self.counts.requests += 1
            self.head = bytearray()
            if len(self.counts.trace) < TRACE_MAX:
                self.counts.trace.append([1000.0 * (now - self.counts.since), self.conn,
                                          head.split("\r\n", 1)[0], self.head])
            self.body_left = 0
            for line in head.split("\r\n")[1:]:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                if name == "content-length":
                    try:
                        self.body_left = max(0, int(value.strip()))
                    except ValueError:
                        self.body_left = 0
                elif name == "transfer-encoding" and "chunked" in value.lower():
                    self.chunked = True

    def next_chunk(self):
        """Reads a chunk's size line; False when more bytes are needed."""
        if self.body_left == -1:
            if len(self.buf) < 2:
                return False
            self.buf = self.buf[2:]
            self.body_left = 0
        end = self.buf.find(b"\r\n")
        if end < 0:
            return False
        try:
            size = int(self.buf[:end].split(b";")[0].strip() or b"0", 16)
        except ValueError:
            size = 0
        self.buf = self.buf[end + 2:]
        if size == 0:
            # The last chunk: no trailers are sent by our clients.
            if self.buf.startswith(b"\r\n"):
                self.buf = self.buf[2:]
            self.chunked = False
            self.body_left = 0
            return True
        self.body_left = size
        return True


async def pump(reader, writer, delay, start_at, counter=None):
    """Copies reader to writer, each piece delay seconds late and never
    before start_at (the loop's clock)."""
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                break
            writer.write(data)
            await writer.drain()
        try:
            writer.write_eof()
        except (OSError, RuntimeError):
            pass

    task = asyncio.ensure_future(deliver())
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            if counter is not None:
                counter.feed(data, loop.time())
            queue.put_nowait((max(loop.time() + delay, start_at), data))
    except (ConnectionError, OSError):
        pass
    queue.put_nowait((max(loop.time() + delay, start_at), None))
    try:
        await task
    except (ConnectionError, OSError):
        pass


async def serve(args, counts):
    delays = [args.delay_ms / 1000.0]
    counts.since = asyncio.get_running_loop().time()

    async def on_client(reader, writer):
        loop = asyncio.get_running_loop()
        delay = delays[0]
        counts.connections += 1
        conn = counts.connections
        # The client's first bytes would have waited a round trip for the
        # handshake, then travel one delay like every other byte.
        start_at = loop.time() + 3 * delay
        try:
            up_reader, up_writer = await asyncio.open_connection(args.target_host, args.target)
        except OSError:
            writer.close()
            return
        await asyncio.gather(pump(reader, up_writer, delay, start_at, RequestCounter(counts, conn)),
                             pump(up_reader, writer, delay, 0))
        for w in (writer, up_writer):
            try:
                w.close()
            except OSError:
                pass

    async def on_control(reader, writer):
        try:
            head = await reader.readuntil(b"\r\n\r\n")
        except (asyncio.IncompleteReadError, asyncio.LimitOverrunError):
            writer.close()
            return
        line = head.split(b"\r\n", 1)[0].decode("latin-1")
        body = b"{}"
        if line.startswith("GET /stats"):
            body = json.dumps({"connections": counts.connections,
                               "requests": counts.requests}).encode()
        elif line.startswith("GET /trace"):
            body = json.dumps(counts.trace_json()).encode()
        elif line.startswith("POST /reset"):
            counts.reset(asyncio.get_running_loop().time())
        elif line.startswith("PUT /delay"):
            length = 0
            for h in head.decode("latin-1").split("\r\n")[1:]:
                name, _, value = h.partition(":")
                if name.strip().lower() == "content-length" and value.strip().isdigit():
                    length = min(int(value.strip()), 32)
            try:
                text = (await reader.readexactly(length)).decode("latin-1")
                delays[0] = max(0.0, float(text)) / 1000.0
            except (asyncio.IncompleteReadError, ValueError):
                pass
        writer.write(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                     b"Connection: close\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
        await writer.drain()
        writer.close()

    proxy = await asyncio.start_server(on_client, "127.0.0.1", args.port)
    control = await asyncio.start_server(on_control, "127.0.0.1", 0)
    print("PORT %d" % proxy.sockets[0].getsockname()[1], flush=True)
    print("CONTROL %d" % control.sockets[0].getsockname()[1], flush=True)
    await asyncio.gather(proxy.serve_forever(), control.serve_forever())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--target", type=int, required=True)
    ap.add_argument("--target-host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--delay-ms", type=float, default=50.0)
    args = ap.parse_args()
    try:
        asyncio.run(serve(args, Counts()))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
