#!/usr/bin/env python3
"""serve-web.py SITE [--port N] [--lan]: serves the browser build's folder SITE over HTTP, on
127.0.0.1 (or, with --lan, on every address of this machine, for a phone on the same network),
and prints one line with the address to open. Only files inside SITE are served: no listings,
no paths that lead out of it, GET and HEAD only."""
import argparse
import functools
import http.server
import os
import pathlib
import socket
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES

    def translate_path(self, path):
        # The standard mapping drops "..", then the real path must still lie inside the site,
        # whatever links or odd names it went through.
        mapped = pathlib.Path(super().translate_path(path)).resolve()
        root = pathlib.Path(self.directory).resolve()
        if mapped != root and root not in mapped.parents:
            return str(root / "missing")
        return str(mapped)

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None

    def end_headers(self):
        # A rebuilt game shows on the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("RUBBLE_SERVE_LOG"):
            super().log_message(format, *args)


def lan_address():
    """The address other machines on the network reach this one at (no packet is sent)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))  # a documentation address: only picks the route
            return probe.getsockname()[0]
        except OSError:
            return socket.gethostbyname(socket.gethostname())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--port", type=int, default=8642, help="0 picks a free port")
    parser.add_argument("--lan", action="store_true", help="serve to the whole network, not only this machine")
    args = parser.parse_args()
    if not (args.site / "index.html").is_file():
        sys.exit(f"serve-web.py: no page in {args.site} (build it with scripts/web.sh first)")
    handler = functools.partial(SiteHandler, directory=str(args.site.resolve()))
    bind = "0.0.0.0" if args.lan else "127.0.0.1"
    with http.server.ThreadingHTTPServer((bind, args.port), handler) as server:
        host = lan_address() if args.lan else "127.0.0.1"
        print(f"Rubble is served at http://{host}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
