#!/usr/bin/env python3
"""Writes decode_capture.txt: beacon output for the orvane-decode test, with good lines of
several kinds and every kind of rejected line."""
import struct


def crc16(data):
    crc = 0
    for b in data:
        for _ in range(8):
            if (b ^ crc) & 1:
                crc = (crc >> 1) ^ 0xA001
            else:
                crc >>= 1
            b >>= 1
    return crc


def line(data, lower=False, swap_crc=False):
    crc = crc16(data)
    tail = bytes([crc >> 8, crc & 0xFF]) if swap_crc else bytes([crc & 0xFF, crc >> 8])
    text = "$" + (data + tail).hex().upper()
    return text.lower() if lower else text


sys_info = bytes([0x02]) + struct.pack(
    "<IBHBIHH" "BHBBHI" "BHBBHI",
    3600, 1, 1301, 2, 123456, 0x0001, 0x0000,
    1, 1302, 1, 3, 17, 0xDEADBEEF,
    1, 1303, 2, 5, 42, 0x12345678)
assert len(sys_info) == 39

parts = [
    "garbage before the first line\r\n",
    line(bytes([0x01]) + struct.pack("<I", 3600)) + "\r\n",   # SYS_ALIVE
    line(sys_info) + "\r\n",                                   # SYS_INFO reply
    line(bytes([0x16, 0x00]), lower=True) + "\n",             # SETTINGS_SET OK, lower case
    line(bytes([0x19, 0x01])) + "\r",                          # SETTINGS_RESET FAIL, CR only
    line(bytes([0x16, 0x00]), swap_crc=True) + "\r\n",         # checksum error
    "$01C1\r\n",                                               # underflow at line level
    "$00C1C0\r\n",                                             # identifier 0
    line(bytes([0x7F, 0x00])) + "\r\n",                        # unregistered identifier
    "$01G2\r\n",                                               # bad character
    "$01\t\r\n",                                               # control character
    line(bytes([0x02]) + bytes(10)) + "\r\n",                  # SYS_INFO too short
    line(bytes([0x10, 0x00]) + struct.pack("<Q", 123456)) + "\r\n",  # status, no groups
    # Status report that ends inside its environment group: two group message boxes.
    line(bytes([0x10, 0x03]) + struct.pack("<Q", 123456) + bytes(4)) + "\r\n",
    "$0181C1" + line(bytes([0x01]) + struct.pack("<I", 1)) + "\r\n",  # "$" restarts a line
    "$01",                                                     # partial line at the end
]
with open("decode_capture.txt", "wb") as f:
    f.write("".join(parts).encode("ascii"))
