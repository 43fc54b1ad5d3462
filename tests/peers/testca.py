"""Certificates for the test services on 127.0.0.1, made at test time with openssl.

`make_ca` makes a self-signed test CA that a test tells the program to trust; `make_server_cert`
makes a server certificate for 127.0.0.1 and localhost signed by a given CA. A second CA with its
own server certificate gives the "certificate from another CA is refused" case; `expired=True`
gives a certificate of the trusted CA that ran out in 2020, `hosts` one for other names.
"""

import os
import subprocess


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_ca(directory, name):
    key, cert = os.path.join(directory, name + ".key"), os.path.join(directory, name + ".pem")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
            "/CN=Test CA " + name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, cert


def make_server_cert(directory, name, ca_key, ca_cert, expired=False,
                     hosts="IP:127.0.0.1,DNS:localhost"):
    key, csr = os.path.join(directory, name + ".key"), os.path.join(directory, name + ".csr")
    cert, ext = os.path.join(directory, name + ".pem"), os.path.join(directory, name + ".ext")
    with open(ext, "w") as f:
        f.write("[ext]\nsubjectAltName=%s\n"
                "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % hosts)
    # Some clients still match the common name, so it names the first host too.
    first = hosts.split(",")[0].split(":", 1)[1]
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=" + first)
    if expired:
        sign_in_the_past(directory, name, csr, cert, ext, ca_key, ca_cert)
    else:
        openssl("x509", "-req", "-in", csr, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial",
                "-out", cert, "-days", "2", "-extfile", ext, "-extensions", "ext")
    return key, cert


def sign_in_the_past(directory, name, csr, cert, ext, ca_key, ca_cert):
    """`openssl x509` only signs from now on; `openssl ca` takes explicit dates."""
    db = os.path.join(directory, name + ".db")
    os.makedirs(db, exist_ok=True)
    open(os.path.join(db, "index.txt"), "w").close()
    with open(os.path.join(db, "serial"), "w") as f:
        f.write("01\n")
    config = os.path.join(db, "ca.cnf")
    with open(config, "w") as f:
        f.write("[ca]\ndefault_ca=c\n[c]\ndatabase=%s/index.txt\nnew_certs_dir=%s\n"
                "serial=%s/serial\ndefault_md=sha256\npolicy=p\nunique_subject=no\n"
                "[p]\ncommonName=supplied\n" % (db, db, db))
    openssl("ca", "-batch", "-config", config, "-cert", ca_cert, "-keyfile", ca_key, "-in", csr,
            "-out", cert, "-startdate", "20200101000000Z", "-enddate", "20200102000000Z",
            "-extfile", ext, "-extensions", "ext", "-notext")
