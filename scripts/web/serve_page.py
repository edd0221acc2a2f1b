#!/usr/bin/env python3
"""Serves a built page folder as the game asks of any web server: the brotli or gzip copy of a
file in its place when the browser takes that encoding (with Content-Encoding and Vary), each
file's own type (WebAssembly as application/wasm), and every answer revalidated (no-cache), so a
new build reaches the player and the service worker at their next visit.
    serve_page.py FOLDER [--bind ADDRESS] [--port PORT]   (PORT 0: any free one)
It prints "deflect: serving FOLDER on http://ADDRESS:PORT/" once listening."""
import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}
# Best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        kind = TYPES.get(os.path.splitext(path)[1])
        if kind is None or not os.path.isfile(path):
            self.send_error(404)
            return None
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, served = None, path
        for name, suffix in ENCODINGS:
            # A copy older than its file is one of an earlier build.
            if (name in accepted and os.path.isfile(path + suffix) and
                    os.stat(path + suffix).st_mtime >= os.stat(path).st_mtime):
                encoding, served = name, path + suffix
                break
        stat = os.stat(served)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_common(kind, encoding, stat)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        answer = open(served, "rb")
        self.send_response(200)
        self.send_common(kind, encoding, stat)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        return answer

    def send_common(self, kind, encoding, stat):
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--bind", default="0.0.0.0")
    parser.add_argument("--port", type=int, default=8000)
    options = parser.parse_args()
    handler = functools.partial(PageHandler, directory=options.folder)
    server = http.server.ThreadingHTTPServer((options.bind, options.port), handler)
    print(f"deflect: serving {options.folder} on http://{options.bind}:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
