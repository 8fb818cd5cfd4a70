#!/usr/bin/env python3
"""An HTTP/1.1 server on loopback for the tests.

Binds 127.0.0.1 on a free port, prints "PORT <n>" as its first line, and ends when its standard
input closes or on SIGTERM. It answers from CONFIG, a JSON file read again for every request,
so a test may change it while the server runs (write it whole under another name, then rename
it over the old one):

  {"replies": {"/update.exe": {"file": "/tmp/x/1", "status": 200, "reason": "OK",
                               "drop_after": null, "stall_after": null}},
   "ignore_ranges": false,
   "proxy_login": null}

- A path without a reply gets 404 Not Found; a reply without "reason" gets the usual phrase.
- "Range: bytes=first-last" on a 200 reply gets 206 with Content-Range (last past the end means
  the end, "first-" and "-suffix" as usual, first past the end gives 416); a range whose last is
  before its first is ignored, as are all ranges with "ignore_ranges": 200 and the whole file.
- "drop_after": n: the headers give the whole length, n bytes of the body follow, and the
  connection is closed.
- "stall_after": n: n bytes of the body follow, then nothing until the client goes.
- "proxy_login": "user:password": every request must carry these in "Proxy-Authorization:
  Basic", else 407. Requests in absolute form ("GET http://host/path") are answered from their
  path whatever the mode, so the server serves as a proxy too.

Every request is appended to LOG as one JSON line before it is answered: "method", "target" (as
sent), "path" (without host and query), "headers" ([name, value] in order), "form" (the fields
of a multipart/form-data body, [name, value] in order), "body_size", and "proxy_login" (the
decoded credentials of Proxy-Authorization: Basic, or null).
"""
import argparse
import base64
import email.parser
import email.policy
import json
import re
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

RANGE = re.compile(r"bytes=(\d*)-(\d*)$")


def load_config(path):
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except FileNotFoundError:
        return {}


def utf8(text):
    """Header text as sent: the parser keeps bytes past ASCII as surrogates."""
    return text.encode("utf-8", "surrogateescape").decode("utf-8", "replace")


def form_fields(content_type, body):
    if not content_type.startswith("multipart/form-data"):
        return []
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    fields = []
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition") or ""
        value = part.get_payload(decode=True) or b""
        fields.append([utf8(name), value.decode("utf-8", "replace")])
    return fields


def proxy_login(header):
    if not header or not header.startswith("Basic "):
        return None
    try:
        return base64.b64decode(header[6:].strip()).decode("utf-8", "replace")
    except ValueError:
        return None


def byte_range(header, size):
    """(first, last) of a range to honour, "unsatisfiable", or None to send the whole."""
    match = RANGE.match((header or "").strip())
    if not match or match.groups() == ("", ""):
        return None
    first, last = match.groups()
    if first == "":
        return (max(0, size - int(last)), size - 1) if size else "unsatisfiable"
    first = int(first)
    last = size - 1 if last == "" else int(last)
    if last < first:
        return None
    if first >= size:
        return "unsatisfiable"
    return first, min(last, size - 1)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        self.answer(self.read_body())

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() != "chunked":
            return self.rfile.read(int(self.headers.get("Content-Length") or 0))
        chunks = []
        while True:
            size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
            if size == 0:
                while self.rfile.readline().strip():
                    pass
                return b"".join(chunks)
            chunks.append(self.rfile.read(size))
            self.rfile.readline()

    def answer(self, body):
        config = load_config(self.server.config_path)
        path = urlsplit(self.path).path or "/"
        login = proxy_login(self.headers.get("Proxy-Authorization"))
        self.server.log({
            "method": self.command,
            "target": self.path,
            "path": path,
            "headers": [[name, utf8(value)] for name, value in self.headers.items()],
            "form": form_fields(self.headers.get("Content-Type", ""), body),
            "body_size": len(body),
            "proxy_login": login,
        })
        required = config.get("proxy_login")
        if required is not None and login != required:
            self.send_whole(407, None, b"Proxy login required",
                            [("Proxy-Authenticate", 'Basic realm="test proxy"')])
            return
        reply = config.get("replies", {}).get(path)
        if reply is None:
            self.send_whole(404, None, b"Not Found")
            return
        with open(reply["file"], "rb") as file:
            data = file.read()
        status, headers = reply.get("status", 200), []
        wanted = None if config.get("ignore_ranges") or status != 200 else byte_range(
            self.headers.get("Range"), len(data))
        if wanted == "unsatisfiable":
            status, headers, data = 416, [("Content-Range", "bytes */%d" % len(data))], b""
        elif wanted is not None:
            first, last = wanted
            status = 206
            headers = [("Content-Range", "bytes %d-%d/%d" % (first, last, len(data)))]
            data = data[first:last + 1]
        self.send_whole(status, reply.get("reason"), data, headers, reply.get("drop_after"),
                        reply.get("stall_after"))

    def send_whole(self, status, reason, data, headers=(), drop_after=None, stall_after=None):
        self.send_response(status, reason)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        cut = drop_after if drop_after is not None else stall_after
        self.wfile.write(data if cut is None else data[:cut])
        self.wfile.flush()
        if stall_after is not None:
            self.wait_for_client_to_go()
        if cut is not None:
            self.close_connection = True

    def wait_for_client_to_go(self):
        try:
            while self.connection.recv(4096):
                pass
        except OSError:
            pass


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, config_path, log_path):
        super().__init__(("127.0.0.1", 0), Handler)
        self.config_path = config_path
        self.log_path = log_path
        self.log_lock = threading.Lock()

    def log(self, entry):
        with self.log_lock, open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("config")
    parser.add_argument("log")
    arguments = parser.parse_args()
    server = Server(arguments.config, arguments.log)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    while sys.stdin.buffer.read(4096):
        pass


if __name__ == "__main__":
    main()
