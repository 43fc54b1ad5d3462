#!/usr/bin/env python3
"""A stand-in for the filing service: the HTTPS upload receiver and the FTPS server on 127.0.0.1,
both on the standard library.

It makes its certificates when it starts (tests/peers/testca.py): a test CA with a server
certificate for 127.0.0.1, and the certificates the program must refuse: a second CA's, and
the test CA's own expired one and one for another host. Each kind of server listens with each
certificate. It prints one JSON line: {"https": P, "otherCaHttps": Q, "expiredHttps": ..,
"wrongHostHttps": .., "ftps": R, "otherCaFtps": S, "expiredFtps": .., "wrongHostFtps": ..,
"ca": "DIR/ca.pem", "store": "DIR/store"} and then reads commands from its standard input, one a line, answering
each with "ok": "http MODE" (normal, down, slow, truncate, oversize, malformed) and
"ftp MODE" (normal, down). It ends when its standard input closes.

The HTTPS receiver takes POST /upload/FOLDER/NAME with basic authentication of the upload
account. It checks the seal of the file (HMAC-SHA256 under the key given with --key, then the
zlib stream and its announced length), stores it as STORE/http/FOLDER/NAME and answers
"RECEIVED FOLDER/NAME SIZE SHA256". A wrong login is 401, a body over the limit 413, a broken
seal 422 (and the file is not stored). The FTPS server wants TLS on both connections and the
same login; it stores under STORE/ftp/. Neither writes the password anywhere.
"""

import argparse
import base64
import hashlib
import hmac
import json
import os
import re
import socket
import ssl
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from testca import make_ca, make_server_cert

ACCOUNT = "EFFTPUPLOADER"
MAX_UPLOAD = 8 << 20
SEGMENT = re.compile(r"^[A-Za-z0-9_.-]+$")


def unseal(key, sealed):
    """The document of a sealed e-file file, or None when its seal or packing is broken."""
    if len(sealed) < 9 + 32 or sealed[:5] != b"QVEF\x01":
        return None
    body, tag = sealed[:-32], sealed[-32:]
    if not hmac.compare_digest(hmac.new(key, body, hashlib.sha256).digest(), tag):
        return None
    (length,) = struct.unpack(">I", body[5:9])
    try:
        document = zlib.decompress(body[9:])
    except zlib.error:
        return None
    return document if len(document) == length else None


class State:
    def __init__(self, store, key, password):
        self.store, self.key, self.password = store, key, password
        self.http_mode = "normal"
        self.lock = threading.Lock()

    def login_ok(self, header):
        expected = base64.b64encode(("%s:%s" % (ACCOUNT, self.password)).encode()).decode()
        return hmac.compare_digest(header or "", "Basic " + expected)


def make_handler(state):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def answer(self, status, text, length=None):
            data = text.encode("ascii")
            self.send_response(status)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(data) if length is None else length))
            self.end_headers()
            try:
                self.wfile.write(data)
                self.wfile.flush()
            except (ConnectionError, ssl.SSLError):
                self.close_connection = True  # the client gave up on a long answer

        def do_POST(self):
            mode = state.http_mode
            if not self.path.startswith("/upload/"):
                return self.answer(404, "no such page\r\n")
            remote = self.path[len("/upload/"):]
            parts = remote.split("/")
            if len(parts) != 2 or not all(SEGMENT.match(p) and p not in (".", "..")
                                          for p in parts):
                return self.answer(400, "bad path\r\n")
            if not state.login_ok(self.headers.get("Authorization")):
                return self.answer(401, "login refused\r\n")
            length = int(self.headers.get("Content-Length", "-1"))
            if length < 0 or length > MAX_UPLOAD:
                self.close_connection = True
                return self.answer(413, "too large\r\n")
            sealed = self.rfile.read(length)
            if unseal(state.key, sealed) is None:
                return self.answer(422, "REJECTED seal\r\n")
            folder = os.path.join(state.store, "http", parts[0])
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, parts[1]), "wb") as f:
                f.write(sealed)
            with state.lock, open(os.path.join(state.store, "http-attempts.log"), "a") as log:
                log.write("%s %s\n" % (remote, self.headers.get("X-Upload-Attempt", "")))
            receipt = "RECEIVED %s %d %s\r\n" % (remote, len(sealed),
                                                 hashlib.sha256(sealed).hexdigest())
            if mode == "slow":
                time.sleep(30)
                return self.answer(200, receipt)
            if mode == "truncate":
                self.close_connection = True
                return self.answer(200, receipt[:12], length=len(receipt))
            if mode == "oversize":
                return self.answer(200, receipt + "X" * (1 << 20))
            if mode == "malformed":
                return self.answer(200, "THANK YOU FOR YOUR FILE\r\n")
            return self.answer(200, receipt)

    return Handler


class HttpsServer:
    """One HTTPS listener that can be taken down and brought back on the same port."""

    def __init__(self, state, cert, key):
        self.state, self.cert, self.key = state, cert, key
        self.port, self.server = 0, None
        self.up()

    def up(self):
        if self.server:
            return
        server = ThreadingHTTPServer(("127.0.0.1", self.port), make_handler(self.state))
        server.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.cert, self.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        self.port = server.server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.server = server

    def down(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


class FtpsSession:
    """One control connection: explicit TLS (AUTH TLS) before the login, TLS on every data
    connection (PROT P), passive data connections, and the commands an uploading client uses."""

    def __init__(self, server, sock):
        self.server, self.sock = server, sock
        self.reader, self.secure, self.user, self.logged_in = sock.makefile("rb"), False, "", False
        self.protected, self.cwd, self.passive = False, "", None

    def reply(self, text):
        self.sock.sendall((text + "\r\n").encode("ascii"))

    def path(self, name):
        parts = [p for p in (self.cwd + "/" + name if not name.startswith("/") else name).split("/")
                 if p]
        if not all(SEGMENT.match(p) and p not in (".", "..") for p in parts):
            return None
        return os.path.join(self.server.home, *parts)

    def run(self):
        self.reply("220 Filing service ready")
        while True:
            line = self.reader.readline(1024)
            if not line:
                return
            verb, _, arg = line.decode("ascii", "replace").strip().partition(" ")
            if self.handle(verb.upper(), arg.strip()) is False:
                return

    def handle(self, verb, arg):
        if verb == "QUIT":
            self.reply("221 Goodbye")
            return False
        if verb == "AUTH" and arg.upper() in ("TLS", "SSL") and not self.secure:
            self.reply("234 AUTH TLS successful")
            self.sock = self.server.context.wrap_socket(self.sock, server_side=True)
            self.reader, self.secure = self.sock.makefile("rb"), True
            return None
        if not self.secure:
            return self.reply("530 TLS is required")
        if verb == "USER":
            self.user, self.logged_in = arg, False
            return self.reply("331 Password required")
        if verb == "PASS":
            self.logged_in = self.user == ACCOUNT and hmac.compare_digest(arg, self.server.password)
            return self.reply("230 Logged in" if self.logged_in else "530 Login incorrect")
        if not self.logged_in:
            return self.reply("530 Log in first")
        return self.command(verb, arg)

    def command(self, verb, arg):
        if verb == "PBSZ":
            return self.reply("200 PBSZ=0")
        if verb == "PROT":
            self.protected = arg.upper() == "P"
            return self.reply("200 Protection set" if self.protected else "536 Only PROT P")
        if verb == "TYPE":
            return self.reply("200 Type set")
        if verb == "PWD":
            return self.reply('257 "/%s"' % self.cwd)
        if verb in ("CWD", "MKD"):
            target = self.path(arg)
            if target is None:
                return self.reply("550 Bad name")
            if verb == "MKD":
                os.makedirs(target, exist_ok=True)
                return self.reply('257 "%s" created' % arg)
            if not os.path.isdir(target):
                return self.reply("550 No such folder")
            self.cwd = os.path.relpath(target, self.server.home).replace(os.sep, "/").strip(".")
            return self.reply("250 Folder changed")
        if verb in ("EPSV", "PASV"):
            return self.open_passive(verb)
        if verb == "STOR":
            return self.store(arg)
        return self.reply("502 Not implemented")

    def open_passive(self, verb):
        if self.passive:
            self.passive.close()
        self.passive = socket.create_server(("127.0.0.1", 0))
        port = self.passive.getsockname()[1]
        if verb == "EPSV":
            return self.reply("229 Entering Extended Passive Mode (|||%d|)" % port)
        return self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port >> 8, port & 255))

    def store(self, name):
        target = self.path(name)
        if target is None or not self.passive or not self.protected:
            return self.reply("550 Cannot store")
        self.reply("150 Ready for data")
        self.passive.settimeout(10)
        try:
            data_sock, _ = self.passive.accept()
            with self.server.context.wrap_socket(data_sock, server_side=True) as data:
                chunks = []
                while True:
                    chunk = data.recv(65536)
                    if not chunk:
                        break
                    chunks.append(chunk)
        except (OSError, ssl.SSLError):
            return self.reply("426 Transfer failed")
        finally:
            self.passive.close()
            self.passive = None
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(b"".join(chunks))
        return self.reply("226 Transfer complete")


class FtpsServer:
    """An FTP server with explicit TLS that can be taken down and brought back on its port."""

    def __init__(self, state, cert, key):
        self.home, self.password = os.path.join(state.store, "ftp"), state.password
        os.makedirs(self.home, exist_ok=True)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(cert, key)
        self.port, self.listener = 0, None
        self.set("normal")

    def serve(self, listener):
        while True:
            try:
                sock, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=self.session, args=(sock,), daemon=True).start()

    def session(self, sock):
        try:
            FtpsSession(self, sock).run()
        except (OSError, ssl.SSLError, ValueError):
            pass
        finally:
            sock.close()

    def set(self, mode):
        if mode == "down" and self.listener:
            # Shutting the socket down wakes the thread blocked in accept and stops listening.
            self.listener.shutdown(socket.SHUT_RDWR)
            self.listener.close()
            self.listener = None
        elif mode != "down" and not self.listener:
            self.listener = socket.create_server(("127.0.0.1", self.port))
            self.port = self.listener.getsockname()[1]
            threading.Thread(target=self.serve, args=(self.listener,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    ca_key, ca = make_ca(args.dir, "ca")
    key, cert = make_server_cert(args.dir, "server", ca_key, ca)
    other_ca_key, other_ca = make_ca(args.dir, "otherca")
    other_key, other_cert = make_server_cert(args.dir, "otherserver", other_ca_key, other_ca)
    expired_key, expired_cert = make_server_cert(args.dir, "expired", ca_key, ca, expired=True)
    wrong_key, wrong_cert = make_server_cert(args.dir, "wronghost", ca_key, ca,
                                             hosts="DNS:upload.elsewhere.example")
    store = os.path.join(args.dir, "store")
    os.makedirs(store, exist_ok=True)
    state = State(store, args.key.encode(), args.password)
    https = HttpsServer(state, cert, key)
    other_https = HttpsServer(state, other_cert, other_key)
    ftps = FtpsServer(state, cert, key)
    other_ftps = FtpsServer(state, other_cert, other_key)
    refused = {}
    for name, (c, k) in {"expired": (expired_cert, expired_key),
                         "wrongHost": (wrong_cert, wrong_key)}.items():
        refused[name + "Https"] = HttpsServer(state, c, k).port
        refused[name + "Ftps"] = FtpsServer(state, c, k).port
    print(json.dumps(dict({"https": https.port, "otherCaHttps": other_https.port,
                           "ftps": ftps.port, "otherCaFtps": other_ftps.port, "ca": ca,
                           "store": store}, **refused)), flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "http":
            if words[1] == "down":
                https.down()
            else:
                https.up()
                state.http_mode = words[1]
        elif len(words) == 2 and words[0] == "ftp":
            ftps.set(words[1])
        print("ok", flush=True)
    https.down()
    os._exit(0)


if __name__ == "__main__":
    main()
