"""HTTP Digest (RFC 7616, qop "auth") on the simulated ONVIF device's SOAP
requests, for the scenario's "auth" modes "digest" and "both".

A nonce answers at most "digest_nonce_uses" requests (0: any number), each
with a request count (nc) not seen before with that nonce (requests sent at
the same time may arrive out of order, RFC 7616 section 3.3); a nonce
used up, or one this device never issued, gets a new challenge marked
stale=true. A wrong user, password, realm, uri or response gets a new
challenge without stale.
"""

import hashlib
import re
import secrets

REALM = "OnvifSim"
_HASHES = {"MD5": hashlib.md5, "SHA-256": hashlib.sha256}
_PARAM = re.compile(r'\s*([A-Za-z-]+)\s*=\s*("((?:[^"\\]|\\.)*)"|[^,\s]*)\s*,?')


def parse_authorization(value):
    """The parameters of an "Authorization: Digest ..." value; None when the
    value is not a Digest answer."""
    if not value or not value[:7].lower() == "digest ":
        return None
    params = {}
    for m in _PARAM.finditer(value[7:]):
        raw = m.group(3) if m.group(3) is not None else m.group(2)
        params[m.group(1).lower()] = re.sub(r"\\(.)", r"\1", raw)
    return params


class DigestGate:
    """The nonces one device has issued: nonce -> [uses, the nc values seen]."""

    def __init__(self):
        self.nonces = {}

    def challenge(self, algorithm, stale):
        nonce = secrets.token_hex(16)
        self.nonces[nonce] = [0, set()]
        return ('Digest realm="%s", qop="auth", nonce="%s", opaque="%s", algorithm=%s%s'
                % (REALM, nonce, "0paque", algorithm, ", stale=true" if stale else ""))

    def check(self, header, method, path, scn):
        """True for a right answer; "stale" for a used-up or unknown nonce;
        False for anything else (no header, wrong credentials)."""
        p = parse_authorization(header)
        if p is None:
            return False
        algorithm = scn.get("digest_algorithm", "MD5")
        h = _HASHES.get(algorithm)
        if h is None or p.get("algorithm", "MD5").upper() != algorithm.upper():
            return False
        state = self.nonces.get(p.get("nonce", ""))
        if state is None:
            return "stale"
        limit = scn.get("digest_nonce_uses", 0)
        if limit and state[0] >= limit:
            return "stale"
        try:
            nc = int(p.get("nc", ""), 16)
        except ValueError:
            return False
        if p.get("qop") != "auth" or nc < 1 or nc in state[1] or p.get("uri") != path:
            return False
        if p.get("username") != scn["user"] or p.get("realm") != REALM:
            return False

        def hexdigest(text):
            return h(text.encode()).hexdigest()

        ha1 = hexdigest("%s:%s:%s" % (scn["user"], REALM, scn["password"]))
        ha2 = hexdigest("%s:%s" % (method, path))
        want = hexdigest("%s:%s:%s:%s:auth:%s" % (ha1, p["nonce"], p.get("nc"),
                                                  p.get("cnonce", ""), ha2))
        if p.get("response") != want:
            return False
        state[0] += 1
        state[1].add(nc)
        return True
