#!/usr/bin/env python3
"""A stand-in for the brokerage-gains service: answers the OFX 2.0 tax-1099 request over HTTPS.

It makes its certificates when it starts: a test CA and a server certificate it signed (for
127.0.0.1 and localhost), and a second CA with its own server certificate for the refused
certificate case. It listens on two ports of 127.0.0.1 and prints one JSON line:
{"port": P, "otherCaPort": Q, "ca": "DIR/ca.pem"}. It ends when its standard input closes.

The login chooses the answer (see ACCOUNTS). The request must be exactly the client's
template (23 CR LF lines) with the login filled in, posted to /ofx2.aspx, accepting
application/x-ofx, and carry the same login as basic authentication; otherwise the service
answers 400, 406, 404 or 401 as a real one would.
"""

import argparse
import base64
import html
import json
import os
import re
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from peerio import trickle
from testca import make_ca, make_server_cert

PASSWORD = "Tr3e-Top"

# One sale: shares, security name, acquired ("VARIOUS" for several lots), sold, basis, price,
# term as the broker reports it, wash sale, federal tax withheld.
def sale(shares, name, acquired, sold, basis, price, term, wash=False, withheld=None):
    return dict(shares=shares, name=name, acquired=acquired, sold=sold, basis=basis,
                price=price, term=term, wash=wash, withheld=withheld)


TABLE = [
    sale("100", "ALPHA BETA CORP", "20010315", "20020610", "1234.56", "2345.67", "SHORT"),
    sale("50", "GAMMA HOLDINGS INTERNATIONAL (GHI)", "19990104", "20020822", "5000.00",
         "4200.49", "LONG"),
    sale("12.5", "DELTA GROWTH FUND CLASS A SHARES OF BENEFICIAL INTEREST", "VARIOUS",
         "20021115", "800.50", "950.50", "LONG"),
    sale("200", "EPSILON MOTORS (EPS)", "20020102", "20020301", "3000.00", "2500.00", "SHORT",
         wash=True),
    sale("75", "ZETA & SONS", "19960620", "20021230", "1500.00", "6100.00", "LONG",
         withheld="12.34"),
]

# The rounding and description cases: 100.00, 100.49, 100.50 and -100.50; a name cut to the
# description's width and a name with its symbol.
EDGE = [
    sale("100", "ALPHA BETA CORP", "20020105", "20020605", "100.00", "100.49", "SHORT"),
    sale("100", "ALPHA BETA CORP (ABC)", "20000105", "20020605", "100.50", "-100.50", "LONG"),
]

# Figures no broker should send: negative or zero shares, basis and price.
DOUBTFUL = [
    sale("-5", "ALPHA BETA CORP", "20020105", "20020605", "100.00", "120.00", "SHORT"),
    sale("10", "OMEGA (OMG)", "20020105", "20020605", "-40.00", "0.00", "SHORT"),
    sale("0", "SIGMA (SIG)", "20020105", "20020605", "50.00", "60.00", "SHORT"),
    sale("10", "TAU (TAU)", "20020105", "20020605", "50.00", "60.00", "SHORT"),
]


def journey_sales():
    """25 sales with round figures, alternating terms, so that totals are easy to check."""
    sales = []
    for i in range(1, 26):
        long_term = i % 2 == 0
        acquired = "20000110" if long_term else "20020110"
        if i == 25:
            acquired = "VARIOUS"
        sold = "2002%02d15" % (i % 12 + 1)
        sales.append(sale(str(i * 10), "SECURITY NUMBER %d (S%d)" % (i, i), acquired, sold,
                          "%d.00" % (i * 100), "%d.00" % (i * 100 + i * 10),
                          "LONG" if long_term else "SHORT"))
    return sales


def generated_sales(count):
    for i in range(count):
        yield sale(str(i % 900 + 1), "GENERATED SECURITY %d (G%d)" % (i, i % 1000),
                   "20010203", "20020304", "%d.%02d" % (1000 + i % 5000, i % 100),
                   "%d.%02d" % (1100 + i % 4000, (i * 7) % 100), "LONG" if i % 3 else "SHORT")


HEAD = ('<?xml version="1.0" encoding="US-ASCII" standalone="no"?>\r\n'
        '<?OFX OFXHEADER="200" VERSION="200" SECURITY="NONE" OLDFILEUID="NONE" '
        'NEWFILEUID="NONE"?>\r\n')


def answer_lines(sales, nested_open=False):
    """The answer to a successful request, line by line."""
    yield HEAD
    yield "<OFX>\r\n"
    yield ("<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
           "<DTSERVER>20030115120000</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS>"
           "</SIGNONMSGSRSV1>\r\n")
    yield "<TAX1099MSGSRSV1>\r\n<TAX1099TRNRS>\r\n"
    yield "<TRNUID>46FBF110-7816-1000-AB0B-F721F52470B1</TRNUID>\r\n"
    yield "<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\r\n"
    yield "<TAX1099RS>\r\n<TAX1099B_V100>\r\n<SRVRTID>GK2002</SRVRTID>\r\n"
    yield "<TAXYEAR>2002</TAXYEAR>\r\n<EXTDBINFO_V100>\r\n"
    for n, s in enumerate(sales):
        yield "<PROCDET_V100>\r\n"
        if s["acquired"] == "VARIOUS":
            yield "<DTVAR>Y</DTVAR>\r\n"
        else:
            yield "<DTAQD>%s</DTAQD>\r\n" % s["acquired"]
        yield "<DTSALE>%s</DTSALE>\r\n" % s["sold"]
        yield "<SECNAME>%s</SECNAME>\r\n" % html.escape(s["name"], quote=False)
        yield "<NUMSHRS>%s</NUMSHRS>\r\n" % s["shares"]
        yield "<COSTBASIS>%s</COSTBASIS>\r\n" % s["basis"]
        yield "<SALESPR>%s</SALESPR>\r\n" % s["price"]
        yield "<LONGSHORT>%s</LONGSHORT>\r\n" % s["term"]
        if s["wash"]:
            yield "<WASHSALE>Y</WASHSALE>\r\n"
        if s["withheld"]:
            yield "<FEDTAXWH>%s</FEDTAXWH>\r\n" % s["withheld"]
        # A record left open by the next one still counts.
        if not (nested_open and n == 0):
            yield "</PROCDET_V100>\r\n"
    yield "</EXTDBINFO_V100>\r\n<PAYERID>99-0000000</PAYERID>\r\n"
    yield "</TAX1099B_V100>\r\n</TAX1099RS>\r\n</TAX1099TRNRS>\r\n</TAX1099MSGSRSV1>\r\n"
    yield "</OFX>\r\n"


def error_lines(message):
    """A service error: the status code on the first line, the message on later ones."""
    yield ('<?xml version="1.0"?><OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500</CODE>'
           '<SEVERITY>ERROR</SEVERITY>\r\n')
    yield "<MESSAGE>\r\n%s\r\n</MESSAGE></STATUS>\r\n" % html.escape(message, quote=False)
    yield "</SONRS></SIGNONMSGSRSV1></OFX>\r\n"


def body(lines):
    return "".join(lines).encode("ascii")


def huge_lines(size):
    """At least `size` bytes of sales."""
    total = 0
    for line in answer_lines(generated_sales(10 ** 9)):
        total += len(line)
        yield line
        if total >= size:
            return


# Login id -> how the service answers it.
ACCOUNTS = {
    "investor": "table",
    "chunked": "chunked",
    "oneline": "oneline",
    "edge": "edge",
    "nested": "nested",
    "journey": "journey",
    "nine": "nine",
    "empty": "empty",
    "busy": "busy",
    "broken": "status500",
    "cut": "cut",
    "slow": "slow",
    "huge": "huge",
    "hugelength": "hugelength",
    "malformed": "malformed",
    "badamount": "badamount",
    "doubtful": "doubtful",
    "trickle": "trickle",
}

TEMPLATE = [
    (0, '<?xml version="1.0" standalone="no"?>'),
    (0, '<?OFX OFXHEADER="200" VERSION="200" SECURITY="NONE" OLDFILEUID="NONE" '
        'NEWFILEUID="NONE" ?>'),
    (0, "<OFX>"), (12, "<SIGNONMSGSRQV1>"), (24, "<SONRQ>"),
    (36, "<DTCLIENT>20020918103233</DTCLIENT>"), (36, "<USERID>$USERID$</USERID>"),
    (36, "<USERPASS>$USERPASS$</USERPASS>"), (36, "<LANGUAGE>ENG</LANGUAGE>"),
    (36, "<APPID>QUORVA</APPID>"), (36, "<APPVER>$TAXYEAR$</APPVER>"), (24, "</SONRQ>"),
    (12, "</SIGNONMSGSRQV1>"), (12, "<TAX1099MSGSRQV1>"), (24, "<TAX1099TRNRQ>"),
    (36, "<TRNUID>46FBF110-7816-1000-AB0B-F721F52470B1</TRNUID>"), (36, "<TAX1099RQ>"),
    (48, "<RECID>1</RECID>"), (48, "<TAXYEAR>$TAXYEAR$</TAXYEAR>"), (36, "</TAX1099RQ>"),
    (24, "</TAX1099TRNRQ>"), (12, "</TAX1099MSGSRQV1>"), (0, "</OFX>"),
]


def expected_request(user, password):
    esc = lambda t: t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    out = ""
    for indent, text in TEMPLATE:
        text = (text.replace("$TAXYEAR$", "2002").replace("$USERID$", esc(user))
                .replace("$USERPASS$", esc(password)))
        out += " " * indent + text + "\r\n"
    return out.encode("cp1252")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        request = self.rfile.read(length)
        if self.path != "/ofx2.aspx":
            return self.plain(404, "no such page")
        if "application/x-ofx" not in self.headers.get("Accept", ""):
            return self.plain(406, "OFX answers only")
        user = re.search(rb"<USERID>(.*?)</USERID>", request)
        password = re.search(rb"<USERPASS>(.*?)</USERPASS>", request)
        if not user or not password:
            return self.plain(400, "no login in the request")
        user = html.unescape(user.group(1).decode("cp1252"))
        password = html.unescape(password.group(1).decode("cp1252"))
        if request != expected_request(user, password):
            return self.plain(400, "the request is not the tax-1099 request")
        basic = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode("cp1252")).decode()
        if self.headers.get("Authorization", "") != basic:
            return self.plain(401, "login required")
        kind = ACCOUNTS.get(user)
        if kind is None or password != PASSWORD:
            return self.send(body(error_lines("Invalid login ID or password. Please try again.")))
        getattr(self, "answer_" + kind)()

    def plain(self, status, text):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def send(self, data, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ofx")
        self.send_header("Content-Length", str(len(data) if length is None else length))
        self.end_headers()
        self.wfile.write(data)

    def send_chunked(self, pieces):
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ofx")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for piece in pieces:
            if piece:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")

    def answer_table(self):
        self.send(body(answer_lines(TABLE)))

    def answer_chunked(self):
        # Chunks of 37 bytes: most of them end in the middle of a line or a tag.
        data = body(answer_lines(TABLE))
        self.send_chunked(data[i:i + 37] for i in range(0, len(data), 37))

    def answer_oneline(self):
        self.send(body(answer_lines(TABLE)).replace(b"\r\n", b""))

    def answer_doubtful(self):
        self.send(body(answer_lines(DOUBTFUL)))

    def answer_edge(self):
        self.send(body(answer_lines(EDGE)))

    def answer_nested(self):
        self.send(body(answer_lines(EDGE, nested_open=True)))

    def answer_journey(self):
        self.send(body(answer_lines(journey_sales())))

    def answer_nine(self):
        self.send(body(answer_lines(journey_sales()[:9])))

    def answer_empty(self):
        self.send(body(answer_lines([])))

    def answer_busy(self):
        self.send(body(error_lines("The service is closed for maintenance.")))

    def answer_status500(self):
        self.plain(500, "internal error")

    def answer_cut(self):
        data = body(answer_lines(TABLE))
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ofx")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[:len(data) // 2])
        self.wfile.flush()
        self.connection.shutdown(socket.SHUT_RDWR)
        self.close_connection = True

    def answer_slow(self):
        data = body(answer_lines(TABLE))
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ofx")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[:200])
        self.wfile.flush()
        time.sleep(60)
        self.close_connection = True

    def answer_trickle(self):
        """One byte every 0.3 s: never silent long enough for the no-progress timeout."""
        data = body(answer_lines(TABLE))
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ofx")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        trickle(self.wfile, data, 0.3)
        self.close_connection = True

    def answer_huge(self):
        def pieces():
            batch = []
            for line in huge_lines(50 << 20):
                batch.append(line)
                if len(batch) == 2000:
                    yield "".join(batch).encode()
                    batch = []
            yield "".join(batch).encode()
        try:
            self.send_chunked(pieces())
        except OSError:
            self.close_connection = True  # the client gave up, as it should

    def answer_hugelength(self):
        data = body(answer_lines(TABLE))
        self.send(data, length=50 << 20)
        self.close_connection = True

    def answer_malformed(self):
        data = body(answer_lines(TABLE)).replace(b"<SALESPR>2345.67</SALESPR>",
                                                 b"<SALESPR>2345.67</SALESPR")
        self.send(data)

    def answer_badamount(self):
        self.send(body(answer_lines(TABLE)).replace(b"5000.00", b"5,000.00"))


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
    parser.add_argument("--dir", required=True, help="folder for the certificates")
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    ca_key, ca_cert = make_ca(args.dir, "ca")
    other_key, other_cert = make_ca(args.dir, "otherca")
    server_key, server_cert = make_server_cert(args.dir, "server", ca_key, ca_cert)
    stray_key, stray_cert = make_server_cert(args.dir, "otherserver", other_key, other_cert)
    port = serve(server_cert, server_key)
    other_port = serve(stray_cert, stray_key)
    print(json.dumps({"port": port, "otherCaPort": other_port, "ca": ca_cert}), flush=True)
    sys.stdin.read()  # until the test closes the pipe or ends


if __name__ == "__main__":
    main()
