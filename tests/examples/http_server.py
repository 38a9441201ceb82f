"""Serves one folder over HTTP on 127.0.0.1, on a port the system picks,
and prints that port on its first line: the examples' download test.
(A plain TCP server: HTTPServer would look the host name up first.)"""
import functools
import http.server
import socketserver
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True


handler = functools.partial(QuietHandler, directory=sys.argv[1])
with Server(("127.0.0.1", 0), handler) as server:
    print(server.server_address[1], flush=True)
    server.serve_forever()
