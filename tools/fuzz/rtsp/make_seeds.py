#!/usr/bin/python3
"""Writes the small seed corpus of the RTSP client's fuzzers (tools/fuzz/rtsp/corpus/).

Usage: make_seeds.py [CORPUS_DIR]

Files named seed_* come from here; files named by a hash were kept by
libFuzzer (tools/fuzz/run_all.sh, then the harness with -merge=1 into this corpus).

reply: whole messages (replies with and without SDP, ANNOUNCE, challenges).
recv:  byte 0 the connection's mode, then the server's bytes in pieces of a
       2-byte big-endian length and its bytes.
jpeg:  the pushing device's bytes in pieces, as recv.
url:   rtsp:// URLs. Running it again rewrites the same files.
"""

import os
import struct
import sys

SDP_H264 = (
    "v=0\r\no=- 1 1 IN IP4 192.0.2.1\r\ns=Live\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n"
    "a=control:*\r\n"
    "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
    "a=fmtp:96 packetization-mode=1;profile-level-id=42001f;sprop-parameter-sets=Z0IAH5WoFAFuQA==,aM48gA==\r\n"
    "a=control:trackID=1\r\n"
    "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=control:trackID=2\r\n"
    "m=audio 0 RTP/AVP 0\r\na=sendonly\r\na=control:trackID=3\r\n")
SDP_H265 = (
    "v=0\r\ns=-\r\nm=video 0 RTP/AVP 98\r\na=rtpmap:98 H265/90000\r\n"
    "a=fmtp:98 sprop-vps=QAEMAf//AWAAAAMAkAAAAwAAAwBdlZgJ;sprop-sps=QgEBAWAAAAMAkAAAAwAAAwBdoAKAgC0WWVmkkyvAQEAAAAMAQAAABeA=;sprop-pps=RAHBcrRiQA==\r\n"
    "a=control:rtsp://192.0.2.1/track1\r\n"
    "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 MPEG4-GENERIC/16000/1\r\n"
    "a=fmtp:97 streamtype=5;profile-level-id=15;mode=AAC-hbr;config=1408;sizeLength=13\r\n"
    "a=control:rtsp://192.0.2.1/track2\r\n")


def reply(code, cseq, headers=(), body=""):
    text = "RTSP/1.0 %s\r\nCSeq: %d\r\n" % (code, cseq)
    for h in headers:
        text += h + "\r\n"
    if body:
        text += "Content-Length: %d\r\n" % len(body)
    return text + "\r\n" + body


REPLY = {
    "options": reply("200 OK", 1, ["Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN"]),
    "describe_h264": reply("200 OK", 2, ["Content-Type: application/sdp"], SDP_H264),
    "describe_h265": reply("200 OK", 2, ["Content-Type: application/sdp"], SDP_H265),
    "setup": reply("200 OK", 3, ["Session: 12345678;timeout=60",
                                 "Transport: RTP/AVP/TCP;unicast;interleaved=0-1;source=192.0.2.1;server_port=6970-6971"]),
    "play": reply("200 OK", 4, ["Session: 12345678", "RTP-Info: url=trackID=1;seq=1;rtptime=0"]),
    "digest": reply("401 Unauthorized", 2, [
        'WWW-Authenticate: Digest realm="cam", nonce="abc123", opaque="o\\"q", algorithm=MD5',
        'WWW-Authenticate: Basic realm="cam"']),
    "digest_sha256": reply("401 Unauthorized", 2, [
        'WWW-Authenticate: Digest realm="r", nonce="n", algorithm=SHA-256, qop="auth"']),
    "basic": reply("401 Unauthorized", 2, ['WWW-Authenticate: Basic realm="cam"']),
    "multi_challenge": reply("401 Unauthorized", 2, [
        'WWW-Authenticate: Negotiate abc==, Digest realm="a, b", nonce=xyz, Basic realm=x']),
    "broken_challenge": reply("401 Unauthorized", 2, ['WWW-Authenticate: Digest realm="open, nonce=']),
    "long_nonce": reply("401 Unauthorized", 2, ['WWW-Authenticate: Digest realm="r", nonce="%s"' % ("n" * 1100)]),
    "error_info": reply("454 Session Not Found", 5, ["ErrorInfo: 7"]),
    "announce": "ANNOUNCE rtsp://192.0.2.1/ RTSP/1.0\r\nCSeq: 9\r\nSession: 12345678\r\n"
                "Content-Type: application/sdp\r\n\r\nEvent-Type: 2\r\n\r\n",
    "announce_sdp": "ANNOUNCE rtsp://192.0.2.1/ RTSP/1.0\r\nCSeq: 9\r\nContent-Length: %d\r\n\r\n%s"
                    % (len(SDP_H264), SDP_H264),
    "negative_length": reply("200 OK", 2, ["Content-Length: -100"]) + SDP_H264,
    "bare_challenge": 'Digest realm="x", nonce="y"',
    "garbage": "\x00RTSP/1.0 \xff\r\n",
}


def pieces(*chunks):
    out = b""
    for c in chunks:
        c = c.encode("latin-1") if isinstance(c, str) else c
        out += struct.pack(">H", len(c)) + c
    return out


def interleaved(channel, payload):
    return b"$" + bytes([channel]) + struct.pack(">H", len(payload)) + payload


RTP = b"\x80\x60\x00\x01\x00\x00\x00\x00\x12\x34\x56\x78" + b"\x65" + b"\x11" * 40
TS = b"\x47\x40\x00\x10" + b"\xff" * 184
ONE = REPLY["describe_h264"].encode("latin-1")

RECV = {
    "reply_then_media": b"\x02" + pieces(REPLY["setup"], interleaved(0, RTP) + interleaved(1, b"\x81\xc8" + b"\0" * 26)),
    "split_reply": b"\x00" + pieces(ONE[:30], ONE[30:200], ONE[200:]),
    "split_frame": b"\x02" + pieces(interleaved(0, RTP * 20)[:100], interleaved(0, RTP * 20)[100:]),
    "big_frame": b"\x02" + pieces(interleaved(2, b"\x80" * 40000)[:20000], interleaved(2, b"\x80" * 40000)[20000:]),
    "ts": b"\x03" + pieces(TS * 3 + b"RTSP/1.0 200 OK\r\nCSeq: 5\r\n\r\n"),
    "announce": b"\x02" + pieces(REPLY["announce"], interleaved(0, RTP)),
    "garbage_then_reply": b"\x00" + pieces(b"~junk~" * 10 + REPLY["options"].encode()),
    "long_head": b"\x00" + pieces(b"RTSP/1.0 200 OK\r\nX: " + b"a" * 30000),
    "huge_length": b"\x00" + pieces(b"RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 100000000000000000000\r\n\r\nv=0"),
    "negative_length": b"\x00" + pieces(REPLY["negative_length"]),
}


def jpeg_packet(body, kind=2, tail=b"\x77\xab\x77\xab", number=1):
    # Head, length (of type, number and picture), type, picture number,
    # picture, tail.
    length = len(body) + 8
    return b"\x77\xaa\x77\xaa" + struct.pack(">III", length, kind, number) + body + tail


JPEG = b"\xff\xd8\xff\xe0" + b"\x10" * 60 + b"\xff\xd9"
JPEG_SEEDS = {
    "one": pieces(jpeg_packet(JPEG)),
    "two_split": pieces(jpeg_packet(JPEG)[:10], jpeg_packet(JPEG)[10:] + jpeg_packet(JPEG * 3)),
    "junk_before": pieces(b"\x00" * 37 + jpeg_packet(JPEG)),
    "bad_type": pieces(jpeg_packet(JPEG, kind=7) + jpeg_packet(JPEG)),
    "bad_tail": pieces(jpeg_packet(JPEG, tail=b"xxxx") + jpeg_packet(JPEG)),
    "huge_length": pieces(b"\x77\xaa\x77\xaa\xff\xff\xff\xf0\x00\x00\x00\x02" + JPEG),
    "big": pieces(*[jpeg_packet(b"\x55" * 9000)[i:i + 4000] for i in range(0, 9028, 4000)]),
    "flood": pieces(*([(jpeg_packet(b"", kind=7) + jpeg_packet(b"", tail=b"xxxx")) * 1000] * 2), jpeg_packet(JPEG)),
}

URL = {
    "plain": "rtsp://192.0.2.10:554/media/video1",
    "cred": "rtsp://admin:secret@192.0.2.10:8554/live?channel=1",
    "encoded": "rtsp://us%3Aer:p%40ss%2Fw%25d@192.0.2.10/x",
    "ipv6": "rtsp://[2001:db8::1]:554/media",
    "ipv6_full": "rtsp://2001:0db8:0000:0000:0000:0000:0000:0001/a",
    "ipv6_cred": "rtsp://u:p@[fe80:0:0:0:0:0:0:1]:1554/a",
    "domain": "rtsp://camera.example:554/stream",
    "bad_port": "rtsp://192.0.2.1:99999/a",
    "no_scheme": "http://a:b@192.0.2.1/",
    "long_user": "rtsp://" + "u" * 200 + ":p@192.0.2.1/",
    "many_at": "rtsp://a:b@c@d@192.0.2.1:0/",
    "bracket_v4": "rtsp://[192.0.2.1]:1/",
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    groups = {
        "reply": {k: v.encode("latin-1") for k, v in REPLY.items()},
        "recv": RECV,
        "jpeg": JPEG_SEEDS,
        "url": {k: v.encode("latin-1") for k, v in URL.items()},
    }
    for target, seeds in groups.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed_" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
