"""A camera's or recorder's diagnosis packs as the app's export sees them:
the address of a pack as a FileStream path, a scripted packing run, a real
gzip'd tar pack, per-channel paths, the devices' busy codes and a stall.

STATE (PUT /__sim/config {"family_state": {"diagnosis": {...}}}):
  script   None: the system_devices family answers the diagnosis paths as it
           always did. Otherwise {
             "pack_status": [1, 1, 1, 2] the "Status" answers in turn after
                            each FileURL (the last one repeats),
             "history": [{"FileName", "Size", "Time"}] the Infos list,
             "pack_bytes": n  size of the log file packed (default 4096),
             "pack_random": true  the log file is random bytes (a pack
                            that gzip cannot shrink, for the bench),
             "file_name": the pack's file name ("diag_header.tar.gz"),
             "busy": n  the FileURL reply's StatusCode (67, 50226),
             "stall_seconds": s  PackStatus waits s before answering,
             "url_member": "URL" (or "Url") the member naming the address,
             "cut_after": n  the pack's reply announces the whole pack but
                            the connection closes after n bytes of it
           }
  pack_sha256, pack_size  of the pack last sent (read back from the
           config reply)
  seen     what the device was asked: ["GET <path>?<query>", ...]
  polls    PackStatus reads since the last FileURL

A pack of text is made with `tar czf` once per size and cached in this
process. A random pack is made as it is sent, so its first byte leaves at
once however large it is (a device streams a pack it has already packed; a
simulator that packed first would stall the download on a loaded machine):
a tar of the random log file in stored (uncompressed) deflate blocks, which
is what gzip makes of random bytes anyway, with its length known before its
bytes. Its pack_sha256 is set before its last byte goes out.
"""

import hashlib
import os
import struct
import subprocess
import tarfile
import tempfile
import threading
import time
import zlib

from . import Envelope, Raw, Route
from . import system_devices

STATE = {"script": None, "seen": [], "polls": 0}

V = "/ZEZE/V1.0"
STREAM = V + "/System/FileDownload/FileStream"
PACK_DIR = "/mnt/diagnosis/"

_packs = {}
_packs_lock = threading.Lock()


def make_pack(size, name="device.log", random=False):
    """The bytes of a gzip'd tar holding one log file of `size` bytes."""
    with _packs_lock:
        if (size, name, random) in _packs:
            return _packs[(size, name, random)]
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, name), "wb") as f:
                if random:
                    for left in range(size, 0, -(1 << 20)):
                        f.write(os.urandom(min(left, 1 << 20)))
                else:
                    line = b"diagnosis line of the simulated device\n"
                    f.write((line * (size // len(line) + 1))[:size])
            out = os.path.join(folder, "pack.tar.gz")
            subprocess.run(["tar", "czf", out, "-C", folder, name], check=True)
            with open(out, "rb") as f:
                data = f.read()
        _packs[(size, name, random)] = data
        return data


_STORED_MAX = 65535  # the largest stored deflate block
_TAR_RECORD = 10240


def random_pack_stream(size, name="device.log", done=None):
    """(length, pieces) of a gzip'd tar holding one file of `size` random
    bytes, the pieces made as they are taken. `done(sha256 hex)` runs before
    the last piece is handed out."""
    info = tarfile.TarInfo(name)
    info.size, info.mode, info.mtime = size, 0o644, int(time.time())
    header = info.tobuf(format=tarfile.GNU_FORMAT)
    tar_length = len(header) + -(-size // 512) * 512 + 1024
    tar_length = -(-tar_length // _TAR_RECORD) * _TAR_RECORD
    blocks = -(-tar_length // _STORED_MAX)
    length = 10 + tar_length + 5 * blocks + 8

    def tar_pieces():
        yield header
        left = size
        while left > 0:
            n = min(left, 1 << 20)
            yield os.urandom(n)
            left -= n
        yield bytes(tar_length - len(header) - size)

    def pieces():
        digest = hashlib.sha256()
        crc, sent = 0, 0
        pending = bytearray()
        out = bytearray(b"\x1f\x8b\x08\x00" + struct.pack("<I", info.mtime) + b"\x00\xff")

        def add_block(block, last):
            nonlocal crc
            crc = zlib.crc32(block, crc)
            out.extend(b"\x01" if last else b"\x00")
            out.extend(struct.pack("<HH", len(block), 0xFFFF ^ len(block)))
            out.extend(block)

        for piece in tar_pieces():
            pending.extend(piece)
            # A block is held back until more follows, so the last is marked.
            at = 0
            while len(pending) - at > _STORED_MAX:
                add_block(memoryview(pending)[at:at + _STORED_MAX], False)
                at += _STORED_MAX
            del pending[:at]
            if len(out) >= 1 << 20:
                digest.update(out)
                sent += len(out)
                yield bytes(out)
                out.clear()
        add_block(bytes(pending), True)
        out.extend(struct.pack("<II", crc, tar_length & 0xFFFFFFFF))
        digest.update(out)
        assert sent + len(out) == length, (sent + len(out), length)
        if done is not None:
            done(digest.hexdigest())
        yield bytes(out)

    return length, pieces()


def _fallback(req, handler):
    return system_devices.__dict__[handler](_as(req, "system_devices", system_devices))


def _as(req, name, module):
    import copy
    states = req.settings.setdefault("family_state", {})
    state = states.setdefault(name, {})
    for key, value in module.STATE.items():
        state.setdefault(key, copy.deepcopy(value))
    req.state = state
    return req


def _seen(req):
    req.state["seen"].append("GET " + req.path + ("?" + req.raw_query if req.raw_query else ""))


def infos(req):
    script = req.state["script"]
    if script is None:
        return _fallback(req, "diagnosis_infos")
    _seen(req)
    history = script.get("history") or []
    return {"Num": len(history), "DiagnosisInfoList": history}


def file_url(req):
    script = req.state["script"]
    if script is None:
        return _fallback(req, "diagnosis_url")
    _seen(req)
    if script.get("busy"):
        return Envelope(int(script["busy"]))
    req.state["polls"] = 0
    name = req.query.get("FileName") or script.get("file_name") or "diag_header.tar.gz"
    member = script.get("url_member") or "URL"
    return {member: STREAM + "?FilePath=" + PACK_DIR + name}


def pack_status(req):
    script = req.state["script"]
    if script is None:
        return _fallback(req, "pack_status")
    _seen(req)
    stall = float(script.get("stall_seconds") or 0)
    if stall:
        # The device lock is let go while stalling, so other requests
        # (and the cancel's connection close) are served meanwhile.
        req.device.lock.release()
        try:
            time.sleep(stall)
        finally:
            req.device.lock.acquire()
    answers = script.get("pack_status") or [2]
    polls = req.state["polls"]
    req.state["polls"] = polls + 1
    return {"Status": answers[min(polls, len(answers) - 1)]}


def stream(req):
    script = req.state["script"]
    if script is None:
        return _fallback(req, "file_stream")
    _seen(req)
    path = req.query.get("FilePath", "")
    if not path.startswith(PACK_DIR):
        return Envelope(60004)
    size = int(script.get("pack_bytes") or 4096)
    cut = script.get("cut_after")
    if script.get("pack_random") and cut is None:
        state, lock = req.state, req.device.lock
        state.pop("pack_sha256", None)

        def done(sha256):
            with lock:  # the pieces go out after the route's lock is released
                state["pack_sha256"] = sha256

        length, pieces = random_pack_stream(size, done=done)
        state["pack_size"] = length
        return Raw(200, pieces, content_type="application/octet-stream",
                   headers=[("Content-Length", str(length))])
    pack = make_pack(size, random=bool(script.get("pack_random")))
    req.state["pack_sha256"] = hashlib.sha256(pack).hexdigest()
    req.state["pack_size"] = len(pack)
    if cut is not None:
        return Raw(200, pack[:int(cut)], content_type="application/octet-stream",
                   headers=[("Content-Length", str(len(pack)))], close=True)
    return Raw(200, pack, content_type="application/octet-stream")


ROUTES = [
    Route("GET", V + r"/(?:Channels/\d+/)?System/Diagnosis/Infos", infos, counts=("Num",)),
    Route("GET", V + r"/(?:Channels/\d+/)?System/Diagnosis/FileURL", file_url),
    Route("GET", V + "/System/Diagnosis/PackStatus", pack_status),
    Route("GET", STREAM, stream),
]
