#!/usr/bin/env python3
"""scripts/serve-web.py [DIR] [--port N] [--host ADDR] [--board ORIGIN]: serves the web page.

Serves DIR (default: build-web beside this script's folder) on 127.0.0.1
(another address only when --host names one, to try a phone on the local
network). A file with a precompressed copy (FILE.gz, written by the build)
is sent as that copy with Content-Encoding: gzip to a browser that accepts
it. Everything is sent with "Cache-Control: no-cache", so the browser asks
again each time and the service worker sees a new build at once.
Port 0 picks a free one; the first line printed names the address.
With --board the page is served as one that may reach that shared board
(and no other): its Content-Security-Policy and its morvalen-board tag name
the board's origin, as finish_page.py --board writes them at build time.
"""
import argparse
import http.server
import io
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "web"))
import finish_page  # noqa: E402

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    board = None  # the board's origin the page is served for

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and os.path.isfile(os.path.join(path, "index.html")) and self.path.endswith("/"):
            path = os.path.join(path, "index.html")
        if self.board and os.path.basename(os.path.realpath(path)) == "morvalen.html" and os.path.isfile(path):
            return self.send_page(path)
        if os.path.isdir(path):
            return super().send_head()
        packed = path + ".gz"
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepts and os.path.isfile(packed) and os.path.isfile(path)):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        st = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(st.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
        self.end_headers()
        return f

    def send_page(self, path):
        with open(path, encoding="utf-8") as f:
            body = finish_page.set_board(f.read(), self.board).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[".html"])
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def copyfile(self, source, outputfile):
        # A browser may drop a download it no longer needs.
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, format, *args):
        if os.environ.get("MORVALEN_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir", nargs="?", default=os.path.join(here, "..", "build-web"))
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--board", help="the origin of the shared board the page may reach")
    args = parser.parse_args()
    if args.board:
        try:
            Handler.board = finish_page.board_origin(args.board)
        except ValueError as e:
            sys.exit("serve-web.py: --board: %s" % e)
    root = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(root, "morvalen.html")):
        sys.exit("serve-web.py: no morvalen.html in %s (run scripts/web.sh first)" % root)
    handler = lambda *a, **k: Handler(*a, directory=root, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        host, port = server.server_address[:2]
        print("serving %s at http://%s:%d/morvalen.html" % (root, host, port), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
