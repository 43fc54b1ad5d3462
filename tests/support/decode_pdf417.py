#!/usr/bin/python3
# Decodes every PDF417 symbol in the given PGM (P5) pictures with an independent decoder and
# writes each symbol's text followed by a line holding only "----".
import sys

import numpy
import zxingcpp


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    if fields[0] != b"P5":
        raise SystemExit(path + ": not a binary PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = numpy.frombuffer(data, dtype=numpy.uint8, count=width * height, offset=at)
    return pixels.reshape((height, width))


for path in sys.argv[1:]:
    for result in zxingcpp.read_barcodes(read_pgm(path), formats=zxingcpp.PDF417):
        sys.stdout.write(result.text + "\n----\n")
