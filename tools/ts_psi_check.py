#!/usr/bin/python3
"""Checks the PAT and PMT sections of a transport stream file on its own:
every PAT and PMT packet's CRC-32/MPEG-2 is recomputed bit by bit (no table,
no shared code with the player) and the program's streams are listed.

Usage: ts_psi_check.py FILE
Prints one JSON object; exit status 0 when at least one PAT and one PMT were
found and every CRC matched, else 1.
"""
import json
import sys


def crc32_mpeg2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            if crc & 0x80000000:
                crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF
            else:
                crc = (crc << 1) & 0xFFFFFFFF
    return crc


def section_ok(pkt):
    # pointer_field 0 assumed: the section starts at byte 5.
    if pkt[4] != 0:
        return False, None
    length = ((pkt[6] & 0x0F) << 8) | pkt[7]
    end = 8 + length
    if end > 188 or length < 9:
        return False, None
    body = pkt[5:end - 4]
    want = int.from_bytes(pkt[end - 4:end], "big")
    return crc32_mpeg2(body) == want, pkt[5:end]


def main():
    data = open(sys.argv[1], "rb").read()
    out = {"pat": 0, "pmt": 0, "bad_crc": 0, "pmt_pid": None, "pcr_pid": None, "streams": []}
    pmt_pid = None
    for off in range(0, len(data) - 187, 188):
        pkt = data[off:off + 188]
        if pkt[0] != 0x47:
            out["bad_sync"] = off
            break
        pid = ((pkt[1] & 0x1F) << 8) | pkt[2]
        if pid == 0:
            ok, sec = section_ok(pkt)
            out["pat"] += 1
            if not ok:
                out["bad_crc"] += 1
                continue
            pmt_pid = ((sec[10] & 0x1F) << 8) | sec[11]
            out["pmt_pid"] = pmt_pid
            out["program"] = (sec[8] << 8) | sec[9]
            out["tsid"] = (sec[3] << 8) | sec[4]
        elif pmt_pid is not None and pid == pmt_pid:
            ok, sec = section_ok(pkt)
            out["pmt"] += 1
            if not ok:
                out["bad_crc"] += 1
                continue
            out["pcr_pid"] = ((sec[8] & 0x1F) << 8) | sec[9]
            info = ((sec[10] & 0x0F) << 8) | sec[11]
            pos = 12 + info
            streams = []
            while pos + 5 <= len(sec) - 4:
                streams.append([sec[pos], ((sec[pos + 1] & 0x1F) << 8) | sec[pos + 2]])
                pos += 5 + (((sec[pos + 3] & 0x0F) << 8) | sec[pos + 4])
            out["streams"] = streams
    print(json.dumps(out))
    good = out["pat"] > 0 and out["pmt"] > 0 and out["bad_crc"] == 0
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
