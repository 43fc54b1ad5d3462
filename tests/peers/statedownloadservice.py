#!/usr/bin/env python3
"""A stand-in for the state download service: the state lookup, the state installers and the
program updates, over HTTPS on 127.0.0.1.

It makes its certificates when it starts (a test CA and a server certificate it signed; for the
refused-certificate cases a second CA with its own server certificate, an expired certificate
and one for another host name, both of the test CA), listens on four ports and prints one JSON
line: {"port": P, "otherCaPort": Q, "expiredPort": R, "wrongHostPort": S, "ca": "DIR/ca.pem",
"log": "DIR/requests.log"}. It ends when its standard input closes.

  POST /s_state_download/2002StateLookup.asp?ID=..&PW=..&State=..&T=..
      answers 200 with its verdict in the header X-Lookup-Status; the customer ID chooses the
      answer (ACCOUNTS), a wrong password gives CUSTOMER NOT FOUND; the values are
      percent-encoded
  POST /s_state_download/packages/qv02<st>.exe     the state's installer from --packages
  POST /s_state_download/updates/2002/<MODULE>.qvu  an update package from --updates, sent
      one byte every 0.2 s when <MODULE>.qvu.trickle is there too

Every request is logged on one line without the password (only whether it matched).
"""

import argparse
import json
import os
import re
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

from peerio import trickle
from testca import make_ca, make_server_cert

PASSWORD = "Sn0w-Owl&7"
# A password made of the characters a URL gives meaning to.
HOSTILE_PASSWORD = "a#b%41&State=TX+ c"
RELEASE_DATE = "02/15/2003"

# Customer ID -> how the lookup answers.
ACCOUNTS = {
    "cust01": "verdict",      # STATE AVAILABLE when the state's installer is there
    "hostile": "verdict",     # the same, with HOSTILE_PASSWORD
    "unclear": "unclear",
    "nodate": "nodate",       # STATE NOT RELEASED without a date
    "cut": "cut",             # the answer ends early
    "cuthead": "cuthead",     # the connection ends inside the headers
    "huge": "huge",           # a body far longer than any answer
    "hugelen": "hugelen",     # a Content-Length far longer than any answer
    "slow": "slow",           # no answer for a minute
    "trickle": "trickle",     # STATE AVAILABLE, its body one byte every 0.2 s for a minute
    "garbage": "garbage",     # not HTTP at all
    "broken": "broken",       # status 500 carrying a verdict
}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    packages = ""
    updates = ""
    log_path = ""
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def log(self, line):
        with self.lock, open(self.log_path, "a") as f:
            f.write(line + "\n")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        url = urlsplit(self.path)
        if url.path == "/s_state_download/2002StateLookup.asp":
            return self.lookup(url.query)
        match = re.fullmatch(r"/s_state_download/packages/(qv02[a-z]{2}\.exe)", url.path)
        if match:
            return self.send_file(os.path.join(self.packages, match.group(1)), "package")
        match = re.fullmatch(r"/s_state_download/updates/2002/([A-Z]{2,3})\.qvu", url.path)
        if match:
            path = os.path.join(self.updates, match.group(1) + ".qvu")
            if os.path.exists(path + ".trickle"):
                return self.trickle_file(path)
            return self.send_file(path, "update")
        self.log("unknown %s" % url.path)
        self.answer(404, {})

    def lookup(self, query):
        # The values come percent-encoded; a key given twice (a value that broke out of its
        # place) leaves the answer to the first, as a web server would.
        fields = {}
        for key, value in parse_qsl(query, keep_blank_values=True, encoding="latin-1"):
            fields.setdefault(key, value)
        self.log("lookup keys %s" % ",".join(key for key, _ in
                                             parse_qsl(query, keep_blank_values=True)))
        customer, state = fields.get("ID", ""), fields.get("State", "")
        password_ok = fields.get("PW") == (HOSTILE_PASSWORD if customer == "hostile" else PASSWORD)
        self.log("lookup ID=%s State=%s T=%s password=%s" % (
            customer, state, fields.get("T", ""), "ok" if password_ok else "wrong"))
        kind = ACCOUNTS.get(customer)
        if kind is None or not password_ok:
            return self.answer(200, {"X-Lookup-Status": "CUSTOMER NOT FOUND"})
        getattr(self, "lookup_" + kind)(state)

    def answer(self, status, headers, body=b"", length=None):
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def lookup_verdict(self, state):
        installer = os.path.join(self.packages, "qv02%s.exe" % state.lower())
        verdict = ("STATE AVAILABLE" if re.fullmatch("[A-Z]{2}", state) and
                   os.path.exists(installer) else "STATE NOT RELEASED|" + RELEASE_DATE)
        self.answer(200, {"X-Lookup-Status": verdict})

    def lookup_unclear(self, state):
        self.answer(200, {"X-Lookup-Status": "STATUS UNCLEAR"})

    def lookup_nodate(self, state):
        self.answer(200, {"X-Lookup-Status": "STATE NOT RELEASED"})

    def lookup_cut(self, state):
        self.answer(200, {"X-Lookup-Status": "STATE AVAILABLE"}, b"0123456789", length=1000)
        self.wfile.flush()
        self.connection.shutdown(socket.SHUT_RDWR)
        self.close_connection = True

    def lookup_cuthead(self, state):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nX-Lookup-Status: STATE AVAI")
        self.wfile.flush()
        self.connection.shutdown(socket.SHUT_RDWR)
        self.close_connection = True

    def lookup_huge(self, state):
        self.send_response(200)
        self.send_header("X-Lookup-Status", "STATE AVAILABLE")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        piece = b"x" * 65536
        try:
            for _ in range(200):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        except OSError:
            pass  # the client gave up, as it should
        self.close_connection = True

    def lookup_hugelen(self, state):
        self.answer(200, {"X-Lookup-Status": "STATE AVAILABLE"}, length=50 << 20)
        self.close_connection = True

    def lookup_slow(self, state):
        time.sleep(60)
        self.close_connection = True

    def lookup_trickle(self, state):
        body = b"." * 300
        self.send_response(200)
        self.send_header("X-Lookup-Status", "STATE AVAILABLE")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        trickle(self.wfile, body, 0.2)
        self.close_connection = True

    def lookup_garbage(self, state):
        self.wfile.write(b"STATE AVAILABLE\r\n\x00\x01\x02 not an answer\r\n\r\n")
        self.wfile.flush()
        self.close_connection = True

    def lookup_broken(self, state):
        self.answer(500, {"X-Lookup-Status": "STATE AVAILABLE"})

    def trickle_file(self, path):
        """The file one byte every 0.2 s: never silent long enough for a no-progress timeout."""
        self.log("trickle %s" % os.path.basename(path))
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        trickle(self.wfile, data, 0.2)
        self.close_connection = True

    def send_file(self, path, kind):
        self.log("%s %s" % (kind, os.path.basename(path)))
        if not os.path.isfile(path):
            return self.answer(404, {})
        with open(path, "rb") as f:
            data = f.read()
        self.answer(200, {"Content-Type": "application/octet-stream"}, data)


def serve(cert, key):
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="folder for the certificates and the log")
    parser.add_argument("--packages", required=True, help="folder of the state installers")
    parser.add_argument("--updates", required=True, help="folder of the update packages")
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    Handler.packages, Handler.updates = args.packages, args.updates
    Handler.log_path = os.path.join(args.dir, "requests.log")
    open(Handler.log_path, "w").close()
    ca_key, ca_cert = make_ca(args.dir, "ca")
    other_key, other_cert = make_ca(args.dir, "otherca")
    server_key, server_cert = make_server_cert(args.dir, "server", ca_key, ca_cert)
    stray_key, stray_cert = make_server_cert(args.dir, "otherserver", other_key, other_cert)
    expired_key, expired_cert = make_server_cert(args.dir, "expired", ca_key, ca_cert,
                                                 expired=True)
    wrong_key, wrong_cert = make_server_cert(args.dir, "wronghost", ca_key, ca_cert,
                                             hosts="DNS:download.elsewhere.example")
    port = serve(server_cert, server_key)
    other_port = serve(stray_cert, stray_key)
    print(json.dumps({"port": port, "otherCaPort": other_port,
                      "expiredPort": serve(expired_cert, expired_key),
                      "wrongHostPort": serve(wrong_cert, wrong_key), "ca": ca_cert,
                      "log": Handler.log_path}), flush=True)
    sys.stdin.read()  # until the test closes the pipe or ends


if __name__ == "__main__":
    main()
