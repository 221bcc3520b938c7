#!/usr/bin/env python3
"""A local HTTP and HTTPS server for the tests of clip2md (standard library only).

Usage:
    test_server.py --root DIR [--cert CERT.pem --key KEY.pem] [--ipv6] [--ignore-stdin]
                   [--verbose]

It listens on 127.0.0.1 only, on ports the system picks, plain HTTP always and HTTPS as well
when --cert and --key are given; with --ipv6, plain HTTP on [::1] too. Once all are listening it
prints one JSON line on standard output, {"http": PORT, "https": PORT} (with "https": null when
there is no certificate, and "http6": PORT after them with --ipv6), and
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
                              no length, so that only the closing connection ends the body, or
                              &chunked=1 to send it in chunks of 1 MiB
    /gzip-bomb?bytes=N        a small gzip body that inflates to N zero bytes, with its length;
                              &encoding=deflate for a zlib stream instead, &random=R for R random
                              bytes (which do not compress) before the zeros, &chunked=1 for
                              chunks of 1 MiB instead of the length
    /stall-headers            accepts the request and never answers
    /stall-body               the headers and half of the announced body, then silence
    /slow                     the headers, then one byte every 3 seconds
    /not-http                 a line of another protocol (an SSH greeting) instead of an answer
    /big-headers?bytes=N      a 200 answer whose headers hold N bytes more than usual, in one
                              header line, or in lines of at most L bytes with &line=L
    /image                    a generated image; every query value is optional:
                                type=T       its Content-Type (default image/png)
                                bytes=N      its size (default 1000); the bytes depend only on
                                             seed, N and the type, so equal queries give equal
                                             images; they start as files of the type do (see
                                             IMAGE_SIGNATURES), and an SVG is a whole document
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
# The first bytes of a generated image of these types, followed by random bytes; other types get
# random bytes alone, and image/svg+xml a document (see generated_image).
IMAGE_SIGNATURES = {
    "image/png": b"\x89PNG\r\n\x1a\n",
    "image/jpeg": b"\xff\xd8\xff\xe0",
    "image/gif": b"GIF89a",
    "image/webp": b"RIFF\x00\x00\x00\x00WEBP",
}
SVG_HEAD = b'<svg xmlns="http://www.w3.org/2000/svg"><desc>'
SVG_TAIL = b"</desc></svg>"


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

    def __init__(self, root, tls_context, verbose, stopping, host="127.0.0.1"):
        self.address_family = socket.AF_INET6 if ":" in host else socket.AF_INET
        super().__init__((host, 0), Handler)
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
            "not-http": self.not_http,
            "big-headers": self.big_headers,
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
        chunked = query.get("chunked") == "1"
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        elif query.get("length") != "0":
            self.send_header("Content-Length", str(size))
        self.end_headers()
        chunk = b"x" * (1 << 20)
        left = size
        while left > 0:
            piece = chunk[: min(left, len(chunk))]
            self.write_piece(piece, chunked)
            left -= len(piece)
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def write_piece(self, piece, chunked):
        if chunked:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        else:
            self.wfile.write(piece)

    def gzip_bomb(self, _rest, query):
        encoding = query.get("encoding", "gzip")
        body = inflating_body(int(query.get("bytes", "0")), encoding,
                              int(query.get("random", "0")))
        if query.get("chunked") != "1":
            self.send(200, body, "text/html", [("Content-Encoding", encoding)])
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Encoding", encoding)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for start in range(0, len(body), 1 << 20):
            self.write_piece(body[start:start + (1 << 20)], True)
        self.wfile.write(b"0\r\n\r\n")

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

    def not_http(self, _rest, _query):
        self.wfile.write(b"SSH-2.0-OpenSSH_9.2\r\n")
        self.close_connection = True

    def big_headers(self, _rest, query):
        size = int(query.get("bytes", "0"))
        line = int(query.get("line", str(size)))
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", "2")
        sent = 0
        while sent < size:
            value = "v" * min(line, size - sent)
            self.send_header(f"X-Filler-{sent}", value)
            sent += len(value)
        self.end_headers()
        self.wfile.write(b"ok")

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
        content_type = query.get("type", "image/png")
        body = generated_image(int(query.get("seed", "0")), int(query.get("bytes", "1000")),
                               content_type.partition(";")[0].strip().lower())
        self.send_response(int(query.get("status", "200")))
        self.send_header("Content-Type", content_type)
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
def generated_image(seed, size, media_type="image/png"):
    noise = random.Random(seed).randbytes(size)
    if media_type == "image/svg+xml":
        return SVG_HEAD + noise.hex().encode()[: max(0, size - len(SVG_HEAD) - len(SVG_TAIL))] + SVG_TAIL
    return (IMAGE_SIGNATURES.get(media_type, b"") + noise)[:size]


def content_type_of(path):
    if path.suffix.lower() in (".html", ".htm"):
        return "text/html"
    guessed, _ = mimetypes.guess_type(path.name)
    return guessed or "application/octet-stream"


@functools.lru_cache(maxsize=8)
def inflating_body(size, encoding="gzip", random_bytes=0):
    """A compressed body (gzip, or deflate: a zlib stream) of random_bytes random bytes, which
    do not compress, then zeros up to size bytes in all."""
    framing = 31 if encoding == "gzip" else 15
    compressor = zlib.compressobj(1 if random_bytes else 9, zlib.DEFLATED, framing)
    parts = [compressor.compress(random.Random(0).randbytes(min(random_bytes, size)))]
    zeros = bytes(1 << 20)
    left = size - min(random_bytes, size)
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
    parser.add_argument("--ipv6", action="store_true", help="serve HTTP on [::1] as well")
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
    ports = {"http": servers[0].server_address[1],
             "https": servers[1].server_address[1] if len(servers) > 1 else None}
    if args.ipv6:
        servers.append(Server(root, None, args.verbose, stopping, host="::1"))
        ports["http6"] = servers[-1].server_address[1]

    threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in servers]
    for thread in threads:
        thread.start()
    print(json.dumps(ports), flush=True)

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
