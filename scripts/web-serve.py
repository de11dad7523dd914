#!/usr/bin/env python3
"""Serves the page (build/web) on loopback, gzip-compressed where the browser accepts it.
    python3 scripts/web-serve.py [FOLDER] [--port N]   (port 0: any free port, printed)"""
import argparse
import http.server
import os
import socketserver
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png",
         ".ttf": "font/ttf"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.send_file(head_only=False)

    def do_HEAD(self):
        self.send_file(head_only=True)

    def send_file(self, head_only):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path.lstrip("/"))
        ext = os.path.splitext(name)[1]
        # Only the page's own files, by name: nothing outside the folder, no listings.
        if name.startswith("..") or os.path.isabs(name) or ext not in TYPES:
            return self.send_error(404)
        full = os.path.join(self.root, name)
        if not os.path.isfile(full):
            return self.send_error(404)
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(full + ".gz") \
                and os.path.getmtime(full + ".gz") >= os.path.getmtime(full):
            full, encoding = full + ".gz", "gzip"
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def log_message(self, fmt, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", nargs="?", default="build/web")
    parser.add_argument("--port", type=int, default=8080)
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        sys.exit(f"web-serve: no page in {a.folder} (bash scripts/web.sh builds it)")
    Handler.root = a.folder
    with Server(("127.0.0.1", a.port), Handler) as server:
        print(f"web: serving {a.folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
