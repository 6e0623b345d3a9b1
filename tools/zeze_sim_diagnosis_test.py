#!/usr/bin/python3
"""Self-test of zeze_sim's scripted diagnosis packs (zeze_sim_routes/diagnosis.py)."""

import copy
import hashlib
import os
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zeze_sim_routes import Envelope, Raw, diagnosis  # noqa: E402


class Dev:
    lock = threading.Lock()


class Req:
    def __init__(self, path, query, state):
        self.path, self.query, self.state = path, query, state
        self.raw_query = "&".join(k + "=" + v for k, v in query.items())
        self.device, self.settings = Dev(), {}


def main():
    state = copy.deepcopy(diagnosis.STATE)
    state["script"] = {"pack_status": [1, 1, 1, 2, 3], "pack_bytes": 10000,
                       "history": [{"FileName": "a.tgz", "Size": 1536, "Time": 1}]}
    mk = lambda path, query=None: Req(path, query or {}, state)  # noqa: E731
    url = diagnosis.file_url(mk("/ZEZE/V1.0/System/Diagnosis/FileURL"))
    assert url == {"URL": diagnosis.STREAM + "?FilePath=/mnt/diagnosis/diag_header.tar.gz"}, url
    polls = [diagnosis.pack_status(mk("/ZEZE/V1.0/System/Diagnosis/PackStatus"))["Status"]
             for _ in range(6)]
    assert polls == [1, 1, 1, 2, 3, 3], polls
    infos = diagnosis.infos(mk("/ZEZE/V1.0/Channels/3/System/Diagnosis/Infos"))
    assert infos["Num"] == 1 and infos["DiagnosisInfoList"][0]["FileName"] == "a.tgz"
    assert diagnosis.ROUTES[0].pattern.match("/ZEZE/V1.0/Channels/3/System/Diagnosis/Infos")
    pack = diagnosis.stream(mk(diagnosis.STREAM, {"FilePath": "/mnt/diagnosis/x.tar.gz"}))
    assert isinstance(pack, Raw) and pack.content_type == "application/octet-stream"
    with tempfile.NamedTemporaryFile(suffix=".tar.gz") as f:
        f.write(pack.text)
        f.flush()
        listed = subprocess.run(["tar", "tzf", f.name], capture_output=True, text=True, check=True)
    assert listed.stdout.split() == ["device.log"], listed.stdout
    assert state["pack_sha256"] == hashlib.sha256(pack.text).hexdigest()
    assert state["pack_size"] == len(pack.text) and not pack.close
    state["script"]["cut_after"] = 100
    cut = diagnosis.stream(mk(diagnosis.STREAM, {"FilePath": "/mnt/diagnosis/x.tar.gz"}))
    assert len(cut.text) == 100 and cut.close, len(cut.text)
    assert ("Content-Length", str(len(pack.text))) in cut.headers, cut.headers
    del state["script"]["cut_after"]
    # A random pack is made as it is sent: its length first, its digest by
    # the time its last byte has gone.
    state["script"].update({"pack_random": True, "pack_bytes": 300000})
    streamed = diagnosis.stream(mk(diagnosis.STREAM, {"FilePath": "/mnt/diagnosis/x.tar.gz"}))
    assert ("Content-Length", str(state["pack_size"])) in streamed.headers, streamed.headers
    assert "pack_sha256" not in state
    data = b"".join(streamed.text)
    assert len(data) == state["pack_size"] and not streamed.close, len(data)
    assert state["pack_sha256"] == hashlib.sha256(data).hexdigest()
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "p.tar.gz"), "wb") as f:
            f.write(data)
        subprocess.run(["tar", "xzf", "p.tar.gz"], cwd=folder, check=True)
        assert os.path.getsize(os.path.join(folder, "device.log")) == 300000
    del state["script"]["pack_random"]
    assert isinstance(diagnosis.stream(mk(diagnosis.STREAM, {"FilePath": "/etc/passwd"})), Envelope)
    state["script"]["busy"] = 67
    busy = diagnosis.file_url(mk("/ZEZE/V1.0/System/Diagnosis/FileURL"))
    assert isinstance(busy, Envelope) and busy.status == 67
    state["script"].update({"busy": 0, "url_member": "Url"})
    assert "Url" in diagnosis.file_url(mk("/ZEZE/V1.0/Channels/2/System/Diagnosis/FileURL",
                                          {"FileName": "a.tgz"}))
    assert state["seen"][-1] == "GET /ZEZE/V1.0/Channels/2/System/Diagnosis/FileURL?FileName=a.tgz"
    print("diagnosis: ok")


if __name__ == "__main__":
    main()
