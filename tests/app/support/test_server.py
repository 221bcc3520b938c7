#!/usr/bin/env python3
"""A local HTTP and HTTPS server for the tests of clip2md (standard library only).

Usage:
    test_server.py --root DIR [--cert CERT.pem --key KEY.pem] [--ignore-stdin] [--verbose]

It listens on 127.0.0.1 only, on ports the system picks, plain HTTP always and HTTPS as well
when --cert and --key are given. Once both are listening it prints one JSON line on standard
output, {"http": PORT, "https": PORT} (with "https": null when there is no certificate), and
then serves, one thread per connection, until its standard input reaches its end (close the
pipe, or kill the process). With --ignore-stdin it serves until it is killed, for callers whose
standard input is /dev/null. --verbose logs each request on standard error.

Routes (every query value is percent-decoded):
    /PATH                     the file DIR/PATH; the content type follows the extension, and .html
                              is "text/html" with no charset
    /charset/NAME/PATH        the file DIR/PATH as "text/html; charset=NAME"
    /gzip/PATH                the file DIR/PATH, gzip-compressed, with "Content-Encoding: gzip"
    /echo-headers             a JSON object of the request's headers (names in lower case)
    /cookie-article/PATH      a bbsmax-shaped article page whose body is the request's Cookie
                              header ("no cookie" without one); it answers with a Set-Cookie too
    /redirect?to=URL          302 to URL (any scheme)
    /redirect-loop            302 to itself, forever
    /status/NNN               status NNN with a small HTML body
    /status/NNN/<path>        status NNN with the file at <path> as the body
    /big?bytes=N              N bytes of "x" streamed with a Content-Length; add &length=0 to send
                              no length, so that only the closing connection ends the body
    /gzip-bomb?bytes=N        a small gzip body that inflates to N zero bytes
    /stall-headers            accepts the request and never answers
    /stall-body               the headers and half of the announced body, then silence
    /slow                     the headers, then one byte every 3 seconds
    /image                    a generated image; every query value is optional:
                                type=T       its Content-Type (default image/png)
                                bytes=N      its size (default 1000); the bytes depend only on
                                             seed and N, so equal queries give equal images
                                seed=S       which bytes (default 0)
                                length=0     no Content-Length: the closing connection ends it
                                rate=B       about B bytes per second (default: at once)
                                status=NNN   this status instead of 200
                                referer=URL  refused with 403 unless the Referer is URL ...
                                placeholder=1  ... or, with this, answered with PLACEHOLDER_IMAGE
                                             (200, image/png), as image hosts do
    /image-stats              JSON {"max_concurrent": N, "requests": {"/image?...": COUNT},
                              "last_headers": {...}} about the /image requests so far: the most
                              answered at once, how often each was asked for, and the request
                              headers (names in lower case) of the latest; ?reset=1 then forgets
A stalled or slow answer ends when the client hangs up or the server stops.
"""

import argparse
import functools
import gzip
import html
import http.server
import json
import mimetypes
import random
import select
import socket
import ssl
import sys
import threading
import time
import urllib.parse
import zlib
from pathlib import Path

SLOW_BYTE_INTERVAL = 3.0
STALL_LIMIT = 300.0  # a stalled answer gives up by itself after this many seconds
PLACEHOLDER_IMAGE = b"\x89PNG\r\n\x1a\nplaceholder: this image may not be quoted here"
RATE_SLICES_PER_SECOND = 20  # a throttled answer is sent in this many pieces a second


class ImageStats:
    """What the /image requests were: counted across every connection's thread."""

    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        self.current = 0
        self.max_concurrent = 0
        self.requests = {}
        self.last_headers = {}

    def begin(self, target, headers):
        with self.lock:
            self.current += 1
            self.max_concurrent = max(self.max_concurrent, self.current)
            self.requests[target] = self.requests.get(target, 0) + 1
            self.last_headers = headers

    def end(self):
        with self.lock:
            self.current -= 1

    def report(self, reset):
        with self.lock:
            report = {"max_concurrent": self.max_concurrent, "requests": self.requests,
                      "last_headers": self.last_headers}
            if reset:
                self.reset()
            return report


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, root, tls_context, verbose, stopping):
        super().__init__(("127.0.0.1", 0), Handler)
        self.root = root
        self.tls_context = tls_context
        self.verbose = verbose
        self.stopping = stopping
        self.image_stats = ImageStats()

    def finish_request(self, request, client_address):
        # The TLS handshake happens here, in the connection's own thread, so that a client that
        # stalls or refuses the certificate never holds up the accepting loop.
        if self.tls_context is not None:
            try:
                request = self.tls_context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        # Clients that hang up early are part of the tests; only unexpected faults are shown.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError, TimeoutError)):
            super().handle_error(request, client_address)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "clip2md-test-server"

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        first, _, rest = path.lstrip("/").partition("/")
        routes = {
            "echo-headers": self.echo_headers,
            "cookie-article": self.cookie_article,
            "redirect": self.redirect,
            "redirect-loop": self.redirect_loop,
            "status": self.status,
            "charset": self.charset,
            "gzip": self.gzip,
            "big": self.big,
            "gzip-bomb": self.gzip_bomb,
            "stall-headers": self.stall_headers,
            "stall-body": self.stall_body,
            "slow": self.slow,
            "image": self.image,
            "image-stats": self.image_stats,
        }
        route = routes.get(first)
        if route is None:
            self.file(path.lstrip("/"))
        else:
            route(rest, query)

    # --- helpers ---

    def send(self, status, body, content_type, extra_headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def not_found(self):
        self.send(404, b"<html><body><h1>404</h1></body></html>", "text/html")

    def read_file(self, relative):
        root = self.server.root
        target = (root / relative).resolve()
        if root not in target.parents or not target.is_file():
            return None
        return target.read_bytes(), target

    def wait_for_hang_up(self, seconds):
        """Waits until the client closes the connection, the server stops, or time runs out."""
        sock = self.connection
        waited = 0.0
        while waited < seconds and not self.server.stopping.is_set():
            readable, _, _ = select.select([sock], [], [], 0.5)
            waited += 0.5
            if readable:
                try:
                    if not sock.recv(1, socket.MSG_PEEK):
                        return
                except (OSError, ValueError):
                    return
                # The client sent more than its request; drop it and keep waiting.
                try:
                    sock.recv(4096)
                except OSError:
                    return

    # --- routes ---

    def file(self, relative):
        found = self.read_file(relative)
        if found is None:
            self.not_found()
            return
        body, target = found
        content_type = content_type_of(target)
        self.send(200, body, content_type)

    def charset(self, rest, _query):
        name, _, relative = rest.partition("/")
        found = self.read_file(relative)
        if not name or found is None:
            self.not_found()
            return
        self.send(200, found[0], f"text/html; charset={name}")

    def gzip(self, rest, _query):
        found = self.read_file(rest)
        if found is None:
            self.not_found()
            return
        body, target = found
        self.send(200, gzip.compress(body), content_type_of(target),
                  [("Content-Encoding", "gzip")])

    def echo_headers(self, _rest, _query):
        headers = {name.lower(): value for name, value in self.headers.items()}
        self.send(200, json.dumps(headers).encode(), "application/json")

    def cookie_article(self, _rest, _query):
        cookie = html.escape(self.headers.get("Cookie", "no cookie"))
        page = (f'<html><body><h1 class="title">cookies</h1>'
                f'<div class="post-content"><p>{cookie}</p></div></body></html>')
        self.send(200, page.encode(), "text/html; charset=utf-8",
                  [("Set-Cookie", "fresh=1; Path=/; Max-Age=3600")])

    def redirect(self, _rest, query):
        if "to" not in query:
            self.send(400, b"missing ?to=", "text/plain")
            return
        self.send(302, b"", "text/html", [("Location", query["to"])])

    def redirect_loop(self, _rest, _query):
        self.send(302, b"", "text/html", [("Location", "/redirect-loop")])

    def status(self, rest, _query):
        code, _, relative = rest.partition("/")
        if not (code.isdigit() and 100 <= int(code) <= 599):
            self.not_found()
            return
        code = int(code)
        if not relative:
            self.send(code, f"<html><body><h1>{code}</h1></body></html>".encode(), "text/html")
            return
        found = self.read_file(relative)
        if found is None:
            self.not_found()
            return
        self.send(code, found[0], content_type_of(found[1]))

    def big(self, _rest, query):
        size = int(query.get("bytes", "0"))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if query.get("length") != "0":
            self.send_header("Content-Length", str(size))
        self.end_headers()
        chunk = b"x" * (1 << 20)
        left = size
        while left > 0:
            piece = chunk[: min(left, len(chunk))]
            self.wfile.write(piece)
            left -= len(piece)

    def gzip_bomb(self, _rest, query):
        body = inflating_gzip(int(query.get("bytes", "0")))
        self.send(200, body, "text/html", [("Content-Encoding", "gzip")])

    def stall_headers(self, _rest, _query):
        self.wait_for_hang_up(STALL_LIMIT)
        self.close_connection = True

    def stall_body(self, _rest, _query):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", "2000")
        self.end_headers()
        self.wfile.write(b"<" + b"p" * 999)
        self.wfile.flush()
        self.wait_for_hang_up(STALL_LIMIT)
        self.close_connection = True

    def slow(self, _rest, _query):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.flush()
        for _ in range(100):
            self.wfile.write(b"s")
            self.wfile.flush()
            self.wait_for_hang_up(SLOW_BYTE_INTERVAL)
            if self.server.stopping.is_set():
                break

    def image(self, _rest, query):
        # A request stops counting as answered at once just before its last bytes go out: the
        # client cannot start another in its place before that, so the count is never too high.
        stats = self.server.image_stats
        stats.begin(self.path, {name.lower(): value for name, value in self.headers.items()})
        ended = False

        def end_then_write(data):
            nonlocal ended
            if not ended:
                ended = True
                stats.end()
            self.wfile.write(data)

        try:
            self.send_image(query, end_then_write)
        finally:
            if not ended:
                stats.end()

    def send_image(self, query, write_last):
        expected_referer = query.get("referer")
        if expected_referer is not None and self.headers.get("Referer") != expected_referer:
            if query.get("placeholder") == "1":
                body, status, content_type = PLACEHOLDER_IMAGE, 200, "image/png"
            else:
                body, status, content_type = b"<html><body><h1>403</h1></body></html>", 403, "text/html"
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            write_last(body)
            return
        body = generated_image(int(query.get("seed", "0")), int(query.get("bytes", "1000")))
        self.send_response(int(query.get("status", "200")))
        self.send_header("Content-Type", query.get("type", "image/png"))
        if query.get("length") == "0":
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        rate = int(query.get("rate", "0"))
        slice_size = max(1, rate // RATE_SLICES_PER_SECOND) if rate > 0 else max(1, len(body))
        self.end_headers()
        self.wfile.flush()
        start = 0
        while len(body) - start > slice_size:
            if self.server.stopping.is_set():
                return
            self.wfile.write(body[start:start + slice_size])
            self.wfile.flush()
            start += slice_size
            time.sleep(1 / RATE_SLICES_PER_SECOND)
        write_last(body[start:])

    def image_stats(self, _rest, query):
        report = self.server.image_stats.report(query.get("reset") == "1")
        self.send(200, json.dumps(report).encode(), "application/json")


@functools.lru_cache(maxsize=64)
def generated_image(seed, size):
    return random.Random(seed).randbytes(size)


def content_type_of(path):
    if path.suffix.lower() in (".html", ".htm"):
        return "text/html"
    guessed, _ = mimetypes.guess_type(path.name)
    return guessed or "application/octet-stream"


@functools.lru_cache(maxsize=8)
def inflating_gzip(size):
    compressor = zlib.compressobj(9, zlib.DEFLATED, 31)  # 31: gzip framing
    zeros = bytes(1 << 20)
    parts = []
    left = size
    while left > 0:
        piece = zeros[: min(left, len(zeros))]
        parts.append(compressor.compress(piece))
        left -= len(piece)
    parts.append(compressor.flush())
    return b"".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, type=Path, help="folder of the served files")
    parser.add_argument("--cert", type=Path, help="certificate (PEM) for HTTPS")
    parser.add_argument("--key", type=Path, help="private key (PEM) of --cert")
    parser.add_argument("--ignore-stdin", action="store_true",
                        help="serve until killed instead of until standard input ends")
    parser.add_argument("--verbose", action="store_true", help="log requests on standard error")
    args = parser.parse_args()
    if (args.cert is None) != (args.key is None):
        parser.error("--cert and --key go together")

    root = args.root.resolve()
    stopping = threading.Event()
    servers = [Server(root, None, args.verbose, stopping)]
    if args.cert is not None:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        servers.append(Server(root, context, args.verbose, stopping))

    threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in servers]
    for thread in threads:
        thread.start()
    ports = [s.server_address[1] for s in servers]
    print(json.dumps({"http": ports[0], "https": ports[1] if len(ports) > 1 else None}),
          flush=True)

    try:
        if args.ignore_stdin:
            threading.Event().wait()
        else:
            sys.stdin.buffer.read()
    except KeyboardInterrupt:
        pass
    stopping.set()
    for server in servers:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
