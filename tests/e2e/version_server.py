#!/usr/bin/env python3
"""The product site for the version check's end-to-end test, on 127.0.0.1.

Usage: version_server.py DIR. Writes the port it listens on to DIR/port and
every path asked for to DIR/requests, one a line. Each request reads DIR/mode:
  body:TEXT   200 with TEXT as the body (\\n in TEXT is a line break)
  404         404 Not Found
  redirect    302 to /lastver/moved.txt, which would answer 3.99
  silent      accepts the request and never answers
  endless     200 without a length, then a body that never ends
  hugeheader  200 with a 32 MB header line, then 3.29
  drip        200, then one byte of a header every half second, forever
The last three go on until the client goes away.
"""
import http.server
import os
import sys
import threading
import time

folder = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(folder, "requests"), "a") as log:
            log.write(self.path + "\n")
        with open(os.path.join(folder, "mode")) as f:
            mode = f.read().strip()
        if self.path == "/lastver/moved.txt":
            self.answer(200, b"3.99")
        elif mode.startswith("body:"):
            self.answer(200, mode[5:].replace("\\n", "\n").encode())
        elif mode == "404":
            self.answer(404, b"<html><body>Not Found</body></html>")
        elif mode == "redirect":
            self.send_response(302)
            self.send_header("Location", "/lastver/moved.txt")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif mode in ("endless", "hugeheader", "drip"):
            try:
                self.hostile(mode)
            except OSError:  # the client closed the connection
                pass
        else:  # silent
            threading.Event().wait()

    def hostile(self, mode):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n")
        if mode == "endless":
            self.wfile.write(b"\r\n")
            block = b"3.29" * 16384
            while True:
                self.wfile.write(block)
        elif mode == "hugeheader":
            self.wfile.write(b"X-Pad: ")
            block = b"a" * (1 << 20)
            for _ in range(32):
                self.wfile.write(block)
            self.wfile.write(b"\r\nContent-Length: 4\r\n\r\n3.29")
        else:
            while True:
                self.wfile.write(b"X")
                time.sleep(0.5)

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
