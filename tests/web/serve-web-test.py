#!/usr/bin/env python3
"""serve-web-test.py: the page's server hands out the files of its folder and nothing else. It is
started on loopback over a small folder beside a secret file, and asked for the page, for paths that
climb out (plain, encoded, through a link that leads out), and for a folder listing."""
import http.client
import os
import pathlib
import subprocess
import sys
import tempfile

SERVER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "serve-web.py"


def status_and_body(port, path):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", path)
    reply = connection.getresponse()
    return reply.status, reply.read(), reply.getheader("Content-Type")


def main():
    with tempfile.TemporaryDirectory(prefix="rubble-serve-") as folder:
        root = pathlib.Path(folder)
        (root / "secret.txt").write_text("not for the network")
        site = root / "site"
        (site / "sub").mkdir(parents=True)
        (site / "index.html").write_text("<p>page</p>")
        (site / "rubble.wasm").write_bytes(b"\0asm")
        os.symlink(root / "secret.txt", site / "leak.txt")
        server = subprocess.Popen([sys.executable, str(SERVER), str(site), "--port", "0"], stdout=subprocess.PIPE,
                                  text=True)
        try:
            line = server.stdout.readline()
            if not line.startswith("Rubble is served at http://127.0.0.1:"):
                print(f"serve-web-test.py: the server said {line!r}")
                return 1
            port = int(line.split()[4].rsplit(":", 1)[1].strip("/"))
            failures = []
            cases = [
                ("/", 200, b"<p>page</p>"),
                ("/index.html", 200, b"<p>page</p>"),
                ("/../secret.txt", 404, None),
                ("/%2e%2e/secret.txt", 404, None),
                ("/sub/..%2f..%2fsecret.txt", 404, None),
                ("/leak.txt", 404, None),
                ("/sub/", 404, None),
            ]
            for path, want_status, want_body in cases:
                status, body, _ = status_and_body(port, path)
                if status != want_status or (want_body is not None and body != want_body):
                    failures.append(f"{path}: {status} {body[:40]!r}, expected {want_status}")
                if b"not for the network" in body:
                    failures.append(f"{path}: the secret outside the site was served")
            _, _, wasm_type = status_and_body(port, "/rubble.wasm")
            if wasm_type != "application/wasm":
                failures.append(f"rubble.wasm served as {wasm_type}, which browsers refuse to stream")
            for failure in failures:
                print("serve-web-test.py: " + failure)
            if not failures:
                print(f"the server kept to its folder in all {len(cases) + 1} requests")
            return 1 if failures else 0
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
