#!/usr/bin/python3
"""The maker's web server for the end-to-end tests: an HTTP server on the
loopback address, on a free port, that the program reaches as its HTTP proxy
(so a build's server name needs no resolver). Each request is appended to
DIR/requests.log as "PATH HOST". What it answers is read from DIR at each
request: DIR/version.ini is the body of /version.ini; without it the server
answers 404 with an error page. /vavozara.htm is a small page.

DIR/version.timing, when there, makes /version.ini slow, as a poor or a
swallowing network does:
  "delay S"  nothing at all for S seconds, then the whole answer;
  "half S"   the head and the first half of the body at once, the rest
             after S seconds.
When such a slow answer has been sent whole, "PATH" is appended to
DIR/sent.log.

Usage: update_server.py DIR   (writes the port to DIR/port once it listens)
"""
import http.server
import os
import sys
import time
import urllib.parse

control = sys.argv[1]


def control_file(name):
    return os.path.join(control, name)


def version_timing():
    """("delay" or "half", seconds), or None for an answer at once."""
    try:
        with open(control_file("version.timing")) as file:
            kind, seconds = file.read().split()
        return kind, float(seconds)
    except FileNotFoundError:
        return None


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        with open(control_file("requests.log"), "a") as log:
            log.write("%s %s\n" % (path, self.headers.get("Host", "")))
        body, status = b"<html><body><h1>404 Not Found</h1></body></html>", 404
        timing = None
        if path == "/version.ini" and os.path.exists(control_file("version.ini")):
            with open(control_file("version.ini"), "rb") as file:
                body, status = file.read(), 200
            timing = version_timing()
        elif path == "/vavozara.htm":
            body, status = b"<html><body>announcement</body></html>", 200
        first = body
        if timing and timing[0] == "delay":
            time.sleep(timing[1])
        elif timing and timing[0] == "half":
            first = body[: len(body) // 2]
        try:
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(first)
            self.wfile.flush()
            if len(first) < len(body):
                time.sleep(timing[1])
                self.wfile.write(body[len(first):])
                self.wfile.flush()
        except ConnectionError:
            return  # the program has gone meanwhile
        if timing:
            with open(control_file("sent.log"), "a") as log:
                log.write("%s\n" % path)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(control_file("port.tmp"), "w") as file:
    file.write(str(server.server_address[1]))
os.replace(control_file("port.tmp"), control_file("port"))
server.serve_forever()
