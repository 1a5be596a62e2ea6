#!/usr/bin/python3
"""The maker's web server for the end-to-end tests: an HTTP server on the
loopback address, on a free port, that the program reaches as its HTTP proxy
(so a build's server name needs no resolver). Each request is appended to
DIR/requests.log as "PATH HOST". What it answers is read from DIR at each
request: DIR/version.ini is the body of /version.ini; without it the server
answers 404 with an error page. /vavozara.htm is a small page.

Usage: update_server.py DIR   (writes the port to DIR/port once it listens)
"""
import http.server
import os
import sys
import urllib.parse

control = sys.argv[1]


def control_file(name):
    return os.path.join(control, name)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        with open(control_file("requests.log"), "a") as log:
            log.write("%s %s\n" % (path, self.headers.get("Host", "")))
        body, status = b"<html><body><h1>404 Not Found</h1></body></html>", 404
        if path == "/version.ini" and os.path.exists(control_file("version.ini")):
            with open(control_file("version.ini"), "rb") as file:
                body, status = file.read(), 200
        elif path == "/vavozara.htm":
            body, status = b"<html><body>announcement</body></html>", 200
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(control_file("port.tmp"), "w") as file:
    file.write(str(server.server_address[1]))
os.replace(control_file("port.tmp"), control_file("port"))
server.serve_forever()
