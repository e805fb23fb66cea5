#!/usr/bin/env python3
"""Writes the program and bank files the import tests read.

Programs are sealed with binascii's CRC-16 and banks are written by zipfile, so the
tests check the readers against tools that share no code with them.

Usage: make_import_fixtures.py OUTPUT_DIR
"""
import binascii
import os
import struct
import sys
import zipfile

PROGRAM_SIZE = 201
DATE = (2024, 1, 1, 0, 0, 0)


def crc16(data):
    return binascii.crc_hqx(bytes(data), 0xFFFF)  # CRC-16/CCITT-FALSE


def program(index=0, word12=0, format_version=3, records=None):
    data = bytearray(PROGRAM_SIZE)
    data[0:4] = b"CBIN"
    data[8:12] = b"nd2p"
    struct.pack_into("<HH", data, 12, word12, index)
    data[16:20] = b"\x11\x22\x33\x44"
    struct.pack_into("<I", data, 20, format_version)
    data[24:29] = b"\x05\x04\x03\x02\x01"
    for channel, record in enumerate(records or []):
        data[29 + 28 * channel:29 + 28 * (channel + 1)] = record
    struct.pack_into("<H", data, 197, crc16(data[24:197]))
    struct.pack_into("<H", data, 199, crc16(data[0:199]))
    return bytes(data)


def valid_program():
    """Channel 1 holds hand-placed fields; every other bit is zero."""
    record = bytearray(28)
    record[0] = 0x2C   # bits 2-4: noise_filter_type 5; bits 5-7: top of noise_filter_freq (32)
    record[8] = 0x01   # bit 71: top bit of echo_bpm
    record[10] = 0x80  # bit 80: low bit of echo_bpm (513)
    record[25] = 0xA0  # bits 200-205: pan 40
    return program(index=7, word12=0xBEEF, records=[bytes(record)])


def entry(name, compress=zipfile.ZIP_STORED):
    info = zipfile.ZipInfo(name, DATE)
    info.compress_type = compress
    return info


def write_bank(path, entries, comment=b""):
    """entries: (name, data) or (name, data, compress_type)."""
    with zipfile.ZipFile(path, "w") as bank:
        for name, data, *compress in entries:
            bank.writestr(entry(name, *compress), data)
        bank.comment = comment


def patch_central_crc(path, entry_index):
    """Breaks the CRC-32 that the central directory stores for one entry."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pos = -1
    for _ in range(entry_index + 1):
        pos = data.index(b"PK\x01\x02", pos + 1)
    struct.pack_into("<I", data, pos + 16, struct.unpack_from("<I", data, pos + 16)[0] ^ 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(data)


def replace_bytes(path, old, new):
    assert len(old) == len(new)
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data.replace(old, new))


def main(out):
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)

    with open(p("valid.nd2p"), "wb") as f:
        f.write(valid_program())

    write_bank(p("empty.nd2_bank"), [])
    write_bank(p("three.nd2_bank"), [("p%d.nd2p" % i, program(index=i, word12=100 + i)) for i in range(3)])
    write_bank(p("entries51.nd2_bank"), [("p%d.nd2p" % i, program(index=i % 50)) for i in range(51)])
    write_bank(p("deflated.nd2_bank"), [
        ("p0.nd2p", program(index=0)),
        ("p1.nd2p", program(index=1), zipfile.ZIP_DEFLATED),
        ("p2.nd2p", program(index=2)),
    ])
    write_bank(p("skipped.nd2_bank"), [
        ("x.nd2p", program()[:200]),
        ("dir/", b""),
        ("ok.nd2p", program(index=4)),
    ])
    write_bank(p("duplicate.nd2_bank"), [
        ("a", program(index=3, word12=1)),
        ("b", program(index=3, word12=2)),
    ])
    write_bank(p("index50.nd2_bank"), [("p50.nd2p", program(index=50))])

    # A valid program whose header byte 12 changed after sealing: its own file CRC is
    # wrong too, and the bank's CRC-32 is patched to mismatch on top.
    damaged = bytearray(program(index=7))
    damaged[12] ^= 0x01
    write_bank(p("crc.nd2_bank"), [("bad.nd2p", bytes(damaged))])
    patch_central_crc(p("crc.nd2_bank"), 0)

    write_bank(p("comment65535.nd2_bank"), [("p5.nd2p", program(index=5))], comment=b"c" * 65535)
    with open(p("comment65535.nd2_bank"), "rb") as f:
        longer = f.read()
    # zipfile stops at 65,535 comment bytes: one trailing byte more puts the end record
    # 65,536 bytes before the end, as a comment of that length would.
    with open(p("comment65536.nd2_bank"), "wb") as f:
        f.write(longer + b"c")

    # Names with a control character, an invalid UTF-8 sequence and DEL, and one too
    # long for a message; zipfile only writes valid names, so the bytes are swapped after.
    long_name = "a" * 254 + "\u00e9" + "zzz"
    write_bank(p("names.nd2_bank"), [
        ("bad#####", program()[:200]),
        (long_name, program()[:200]),
    ])
    replace_bytes(p("names.nd2_bank"), b"bad#####", b"bad\x01\xff\xc3(\x7f")


if __name__ == "__main__":
    main(sys.argv[1])
