"""The IP-geolocation service of tools/cloud_sim_account.py, on an HTTPS port
of its own with a self-signed certificate for 127.0.0.1 made at start by
the openssl command (in --geo-dir, else a fresh temporary folder).

A client trusts it by taking the certificate file as its only CA; the port
and the file are printed as "GEOPORT <n>" and "GEOCERT <path>".

GET /json/<address> answers {"status": "success", "countryCode", "query"}
with the region set for that address (command "geo"), else the default
region ("geo * <code>"); without either, or with "-" as the region, it
answers {"status": "fail", "message", "query"} without "countryCode". An
address that is not an IP address is answered 400. Every request is
printed as "GEOREQ <json>" with "path" and "address" before it is answered.

Command: geo <address|*> <region|->   prints "GEOSET <address>"
"""
import http.server
import ipaddress
import json
import os
import ssl
import subprocess
import threading

LOCK = threading.Lock()
REGIONS = {}  # address (or "*") -> region code, None for a reply without one


def make_certificate(folder):
    """A self-signed certificate and key for 127.0.0.1; their paths."""
    cert, key = os.path.join(folder, "geo.pem"), os.path.join(folder, "geo.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def answer(address):
    with LOCK:
        region = REGIONS.get(address, REGIONS.get("*"))
    if region is None:
        return {"status": "fail", "message": "reserved range", "query": address}
    return {"status": "success", "countryCode": region, "query": address}


def make_handler(say):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, obj):
            data = json.dumps(obj).encode()
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            path = self.path.split("?")[0]
            address = path[len("/json/"):] if path.startswith("/json/") else None
            say("GEOREQ " + json.dumps({"path": self.path, "address": address}, sort_keys=True))
            if address is None:
                return self.reply(404, {"status": "fail", "message": "no such path"})
            try:
                ipaddress.ip_address(address)
            except ValueError:
                return self.reply(400, {"status": "fail", "message": "invalid query"})
            return self.reply(200, answer(address))

    return Handler


def start(say, folder):
    """Serves on a free port of 127.0.0.1; returns (port, certificate path)."""
    cert, key = make_certificate(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(say))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1], cert


def command(word, rest, say):
    if word != "geo":
        return False
    address, _, region = rest.partition(" ")
    with LOCK:
        REGIONS[address] = None if region in ("", "-") else region
    say("GEOSET " + address)
    return True
