"""The cloud device service's share store for the tests: accounts with
regions, devices with owners and roles, the role and function shares made
between them, the share QR codes and the devices an account got by scanning
one. cloud_sim_services.py hands it every request first; it answers only
the requests that name a device or an account it holds (None otherwise, so
the service's fixed replies stay as they were for every other test).

Commands (standard input, through cloud_sim.py; each answered "OK"/"ERR"):
  share-account <name> <region> [<mobile> [<email>]]   an account ("-" for
                     an empty mobile number)
  share-device <jq> <owner> <n2> [<roles ;-joined> [<sn>]]
  share-fail <op> <key|*> once|always <result>
                     the next (once) or every (always) request of <op>
                     naming <key> (a target account, a qrid, a device; "*"
                     any) answers result <result>; for DeleteQRCode the
                     code is that qrid's "fr" in a reply of result 0;
                     described "user or password wrong" for result 2, as
                     the service refuses an account, else "scripted"
  share-unfail <op>  drops the op's failures
  share-answer <op> <description>
                     the next request of <op> answers result 0 with that
                     description and no data (a service that names its
                     refusal only in words)
  share-delay <ms>   every store request waits this long before it answers
                     (so that a test sees requests overlap)
  share-dump         prints "SHARESTORE <json>" (shares, codes, stats)
  share-stats-reset  in-flight maximum and request counts back to 0
Ops: ShareSet, ShareSetV2, ShareCancel, ShareCancelV2, CreateQRCode,
DeleteQRCode, ShareSetAPP, v2/p, v4/p, v2/q, v2/m.

Validities travel as seconds from now: "sdt" of a share command, "dt" and
"sdt" in the lists (with a fractional part, as the service sends them);
"ct", the creation time, is fractional seconds since 1970.
"""
import base64
import json
import random
import re
import string
import threading
import time

OPS = ("ShareSet", "ShareSetV2", "ShareCancel", "ShareCancelV2", "CreateQRCode",
       "DeleteQRCode", "ShareSetAPP", "v2/p", "v4/p", "v2/q", "v2/m")

# Service result codes (the app's cloud code table names them).
BAD_ARGUMENT = 25
NOT_BOUND = 31
NOT_REGISTERED = 15
SELF_SHARE = 24
OTHER_REGION = 42
CODE_INVALID = 28
CODE_EXPIRED = 27
PASSWORD_MISMATCH = 16
HEX32 = re.compile(r"^[0-9a-f]{32}$")


class Store:
    lock = threading.Lock()
    accounts = {}  # name -> {"region", "mobile", "email"}
    devices = {}  # jq -> {"owner", "n2", "roles", "sn"}
    role_shares = []  # {"n", "target", "du", "until", "sd", "ct"}
    func_shares = []  # {"n", "target", "ch", "sp", "chn", "until", "sd", "ct"}
    codes = {}  # qrid -> {"n", "owner", "du", "until", "sd", "cp", "ct"}
    scanned = {}  # account -> [jq, ...] got through ShareSetAPP
    fails = {}  # op -> [[key, mode, result]]
    answers = {}  # op -> description of its next reply
    delay = 0.0
    in_flight = 0
    max_in_flight = 0
    counts = {}


def reset():
    with Store.lock:
        Store.accounts, Store.devices, Store.codes, Store.scanned = {}, {}, {}, {}
        Store.role_shares, Store.func_shares, Store.fails, Store.counts = [], [], {}, {}
        Store.answers = {}
        Store.delay, Store.in_flight, Store.max_in_flight = 0.0, 0, 0


def reason(result):
    """The description a scripted failure answers with: the service's own
    words for a refused account (2), else "scripted"."""
    return "user or password wrong" if result == 2 else "scripted"


def envelope(result=0, description="", data=None):
    out = {"result": result, "description": description}
    if data is not None:
        out["data"] = data
    return out


def command(cmd, rest, say):
    """One store command line; True when it was one and was understood."""
    parts = rest.split()
    with Store.lock:
        if cmd == "share-account" and len(parts) >= 2:
            mobile = parts[2] if len(parts) > 2 and parts[2] != "-" else ""
            email = parts[3] if len(parts) > 3 else ""
            Store.accounts[parts[0]] = {"region": parts[1], "mobile": mobile, "email": email}
            return True
        if cmd == "share-device" and len(parts) >= 3:
            roles = [r for r in parts[3].split(";") if r] if len(parts) > 3 else []
            Store.devices[parts[0]] = {"owner": parts[1], "n2": parts[2], "roles": roles,
                                       "sn": parts[4] if len(parts) > 4 else "SN-" + parts[0]}
            return True
        if cmd == "share-fail" and len(parts) == 4 and parts[0] in OPS and \
                parts[2] in ("once", "always"):
            try:
                result = int(parts[3])
            except ValueError:
                return False
            Store.fails.setdefault(parts[0], []).append([parts[1], parts[2], result])
            return True
        if cmd == "share-answer" and len(parts) == 2 and parts[0] in OPS:
            Store.answers[parts[0]] = parts[1]
            return True
        if cmd == "share-unfail" and rest in OPS:
            Store.fails.pop(rest, None)
            return True
        if cmd == "share-delay" and len(parts) == 1 and parts[0].isdigit():
            Store.delay = int(parts[0]) / 1000.0
            return True
        if cmd == "share-stats-reset":
            Store.max_in_flight, Store.counts = Store.in_flight, {}
            return True
        if cmd == "share-dump":
            say("SHARESTORE " + json.dumps(dump_locked(), sort_keys=True))
            return True
    return False


def dump_locked():
    now = time.time()
    return {
        "role": [{"n": s["n"], "stu": s["target"], "du": s["du"], "dt": remaining(s, now)}
                 for s in Store.role_shares],
        "func": [{"n": s["n"], "stu": s["target"], "ch": s["ch"], "sp": s["sp"],
                  "sdt": remaining(s, now)} for s in Store.func_shares],
        "codes": {q: {"n": c["n"], "du": c["du"], "owner": c["owner"]}
                  for q, c in Store.codes.items()},
        "scanned": Store.scanned,
        "in_flight": Store.in_flight, "max_in_flight": Store.max_in_flight,
        "counts": Store.counts,
    }


def take_fail(op, keys):
    """The scripted result for a request of `op` naming one of `keys`."""
    queue = Store.fails.get(op, [])
    for entry in queue:
        if entry[0] == "*" or entry[0] in keys:
            if entry[1] == "once":
                queue.remove(entry)
            return entry[2]
    return None


def requester(body, auth):
    if isinstance(body, dict) and isinstance(body.get("u"), str):
        return body["u"]
    if auth.startswith("Basic "):
        try:
            return base64.b64decode(auth[6:]).decode().partition(":")[0]
        except ValueError:
            return ""
    return ""


def names(value):
    """Target accounts as a list: a JSON array or a ";"-joined text."""
    if isinstance(value, list):
        items = value
    elif isinstance(value, str):
        items = value.split(";")
    else:
        return []
    return [str(i).strip() for i in items if str(i).strip()]


def seconds(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def remaining(share, now):
    return "%.3f" % (share["until"] - now)


def op_of(method, path, body):
    if isinstance(body, dict) and body.get("t") in OPS:
        return body["t"]
    bare = path.split("?")[0]
    for op in ("v2/p", "v4/p", "v2/q", "v2/m"):
        if method == "GET" and (bare == op or bare.startswith(op + "/")):
            return op
    return None


def reply(method, path, body, auth):
    """The store's envelope for a request, or None when it is not the store's."""
    op = op_of(method, path, body)
    if op is None:
        return None
    who = requester(body, auth)
    with Store.lock:
        device = body.get("n") if isinstance(body, dict) else None
        if who not in Store.accounts and device not in Store.devices:
            return None
        Store.in_flight += 1
        Store.max_in_flight = max(Store.max_in_flight, Store.in_flight)
        Store.counts[op] = Store.counts.get(op, 0) + 1
        delay = Store.delay
    try:
        if delay:
            time.sleep(delay)
        with Store.lock:
            return answer(op, path, body if isinstance(body, dict) else {}, who)
    finally:
        with Store.lock:
            Store.in_flight -= 1


def answer(op, path, body, who):
    if op in Store.answers:
        return envelope(0, Store.answers.pop(op))
    if op in ("v2/p", "v4/p", "v2/q", "v2/m"):
        failed = take_fail(op, [who])
        if failed is not None:
            return envelope(failed, reason(failed))
        segment = path.split("?")[0][len(op):].lstrip("/")
        return LISTS[op](who, segment)
    return COMMANDS[op](body, who)


def owned(body, who):
    """The device the owner `who` names, or an error envelope."""
    jq = body.get("n")
    device = Store.devices.get(jq)
    if device is None or device["owner"] != who:
        return None, envelope(NOT_BOUND, "device not bound to this account")
    return device, None


def serve_targets(body, who, device, op):
    """Splits the targets into served ones and failed reply entries."""
    served, failed = [], []
    owner_region = Store.accounts.get(who, {}).get("region")
    for target in names(body.get("st")):
        scripted = take_fail(op, [target])
        if scripted is not None:
            failed.append({"su": target, "fr": scripted})
        elif target not in Store.accounts:
            failed.append({"su": target, "fr": NOT_REGISTERED})
        elif target == device["owner"]:
            failed.append({"su": target, "fr": SELF_SHARE})
        elif Store.accounts[target]["region"] != owner_region:
            failed.append({"su": target, "fr": OTHER_REGION})
        else:
            served.append(target)
    return served, failed


def share_reply(served, failed):
    return envelope(0, "POk" if failed else "Ok", failed)


def share_set(body, who):
    device, error = owned(body, who)
    if error:
        return error
    valid = seconds(body.get("sdt"))
    if valid is None or valid <= 0 or body.get("du") not in device["roles"] or \
            not names(body.get("st")):
        return envelope(BAD_ARGUMENT, "bad share")
    served, failed = serve_targets(body, who, device, "ShareSet")
    now = time.time()
    for target in served:
        Store.role_shares[:] = [s for s in Store.role_shares
                                if not (s["n"] == body["n"] and s["target"] == target)]
        Store.role_shares.append({"n": body["n"], "target": target, "du": body["du"],
                                  "until": now + valid, "sd": body.get("sd", ""), "ct": now})
    return share_reply(served, failed)


def share_set_v2(body, who):
    device, error = owned(body, who)
    if error:
        return error
    sc = body.get("sc")
    entry = sc[0] if isinstance(sc, list) and len(sc) == 1 and isinstance(sc[0], dict) else None
    valid = seconds(entry.get("sdt")) if entry else None
    try:
        channel = int(entry.get("ch")) if entry else -1
    except (TypeError, ValueError):
        channel = -1
    permission = entry.get("sp") if entry else None
    if valid is None or valid <= 0 or channel < 0 or not isinstance(permission, str) or \
            not re.match(r"^[01](;[01]){5}$", permission) or not names(body.get("st")):
        return envelope(BAD_ARGUMENT, "bad sc")
    served, failed = serve_targets(body, who, device, "ShareSetV2")
    now = time.time()
    for target in served:
        Store.func_shares[:] = [s for s in Store.func_shares if not (
            s["n"] == body["n"] and s["target"] == target and s["ch"] == channel)]
        Store.func_shares.append({"n": body["n"], "target": target, "ch": channel,
                                  "sp": permission, "chn": entry.get("chn", ""),
                                  "until": now + valid, "sd": entry.get("sd", ""), "ct": now})
    return share_reply(served, failed)


def owner_flag(body):
    return str(body.get("of")).lower() in ("true", "1")


def cancel(body, who, shares, op, same):
    """Withdraws shares of a device: the owner's (of true) to the named
    targets or to all, or the target's own share (of false)."""
    jq = body.get("n")
    device = Store.devices.get(jq)
    if device is None:
        return envelope(NOT_BOUND, "no such device")
    targets = names(body.get("st"))
    scripted = take_fail(op, targets + [jq])
    if scripted is not None:
        return envelope(scripted, reason(scripted))
    if owner_flag(body):
        if device["owner"] != who:
            return envelope(NOT_BOUND, "device not bound to this account")
        gone = [s for s in shares if s["n"] == jq and same(s) and
                (not targets or s["target"] in targets)]
    else:
        gone = [s for s in shares if s["n"] == jq and same(s) and s["target"] == who]
        if jq in Store.scanned.get(who, []) and op == "ShareCancel":
            Store.scanned[who].remove(jq)
    for s in gone:
        shares.remove(s)
    return envelope(0, "Ok")


def share_cancel(body, who):
    return cancel(body, who, Store.role_shares, "ShareCancel", lambda s: True)


def share_cancel_v2(body, who):
    try:
        channel = int(body.get("ch"))
    except (TypeError, ValueError):
        return envelope(BAD_ARGUMENT, "bad ch")
    return cancel(body, who, Store.func_shares, "ShareCancelV2", lambda s: s["ch"] == channel)


def new_qrid():
    alphabet = string.ascii_letters + string.digits
    while True:
        qrid = "".join(random.choice(alphabet) for _ in range(8))
        if qrid not in Store.codes:
            return qrid


def create_qr_code(body, who):
    device, error = owned(body, who)
    if error:
        return error
    scripted = take_fail("CreateQRCode", [body["n"]])
    if scripted is not None:
        return envelope(scripted, reason(scripted))
    valid = seconds(body.get("sdt"))
    cp = body.get("cp")
    if valid is None or valid <= 0 or body.get("du") not in device["roles"] or \
            not isinstance(cp, str) or not HEX32.match(cp):
        return envelope(BAD_ARGUMENT, "bad code")
    qrid = new_qrid()
    now = time.time()
    Store.codes[qrid] = {"n": body["n"], "owner": who, "du": body["du"], "until": now + valid,
                         "sd": body.get("sd", ""), "cp": cp, "ct": now}
    return envelope(0, "Ok", {"exist": "false", "qrid": qrid})


def delete_qr_code(body, who):
    qrids = names(body.get("qrid"))
    if not qrids:
        return envelope(BAD_ARGUMENT, "no qrid")
    out = []
    for qrid in qrids:
        fr = take_fail("DeleteQRCode", [qrid])
        code = Store.codes.get(qrid)
        if fr is None:
            fr = 0 if code is not None and code["owner"] == who else CODE_INVALID
        if fr == 0:
            Store.codes.pop(qrid, None)
        out.append({"qrid": qrid, "fr": fr})
    return envelope(0, "Ok", out)


def share_set_app(body, who):
    qrid = body.get("qrid")
    scripted = take_fail("ShareSetAPP", [qrid, who])
    if scripted is not None:
        return envelope(scripted, reason(scripted))
    code = Store.codes.get(qrid) if isinstance(qrid, str) else None
    if code is None:
        return envelope(CODE_INVALID, "no such code")
    now = time.time()
    if code["until"] <= now:
        return envelope(CODE_EXPIRED, "code expired")
    if body.get("cp") != code["cp"]:
        return envelope(PASSWORD_MISMATCH, "share password wrong")
    if who == code["owner"]:
        return envelope(SELF_SHARE, "own device")
    Store.role_shares[:] = [s for s in Store.role_shares
                            if not (s["n"] == code["n"] and s["target"] == who)]
    Store.role_shares.append({"n": code["n"], "target": who, "du": code["du"],
                              "until": code["until"], "sd": code["sd"], "ct": now})
    got = Store.scanned.setdefault(who, [])
    if code["n"] not in got:
        got.append(code["n"])
    return envelope(0, "Ok")


def contact(name):
    account = Store.accounts.get(name, {})
    return account.get("mobile", ""), account.get("email", "")


def role_list(who, segment):
    now = time.time()
    out = []
    for s in Store.role_shares:
        device = Store.devices.get(s["n"])
        if device is None or device["owner"] != who or (segment and s["n"] != segment):
            continue
        mobile, email = contact(s["target"])
        out.append({"n": s["n"], "n2": device["n2"], "stu": s["target"], "stm": mobile,
                    "ste": email, "dt": remaining(s, now), "du": s["du"], "sd": s["sd"],
                    "ct": "%.3f" % s["ct"]})
    return envelope(0, "", out)


def func_list(who, segment):
    now = time.time()
    out = []
    for jq, device in Store.devices.items():
        if device["owner"] != who or (segment and jq != segment):
            continue
        entries = []
        for s in Store.func_shares:
            if s["n"] != jq:
                continue
            mobile, email = contact(s["target"])
            entries.append({"sdt": remaining(s, now), "sp": s["sp"], "ch": s["ch"],
                            "stu": s["target"], "stm": mobile, "ste": email, "sd": s["sd"],
                            "chn": s["chn"], "ct": "%.3f" % s["ct"]})
        if entries:
            out.append({"n": jq, "n2": device["n2"], "sr": entries})
    return envelope(0, "", out)


def code_list(who, segment):
    now = time.time()
    out = []
    for qrid, c in Store.codes.items():
        if c["owner"] != who:
            continue
        device = Store.devices.get(c["n"], {})
        out.append({"n": c["n"], "n2": device.get("n2", ""), "du": c["du"],
                    "sdt": "%.3f" % (c["until"] - now), "sd": c["sd"], "qrid": qrid,
                    "sn": device.get("sn", "")})
    return envelope(0, "", out)


def device_list(who, segment):
    now = time.time()
    out = []
    for jq, device in Store.devices.items():
        if segment and jq != segment:
            continue
        if device["owner"] == who:
            out.append({"sn": device["sn"], "n": jq, "n2": device["n2"], "sf": "false"})
        elif jq in Store.scanned.get(who, []):
            share = next((s for s in Store.role_shares
                          if s["n"] == jq and s["target"] == who), None)
            out.append({"sn": device["sn"], "n": jq, "n2": device["n2"], "sf": "true",
                        "du": share["du"] if share else "",
                        "dt": remaining(share, now) if share else "0"})
    return envelope(0, "", out)


COMMANDS = {"ShareSet": share_set, "ShareSetV2": share_set_v2, "ShareCancel": share_cancel,
            "ShareCancelV2": share_cancel_v2, "CreateQRCode": create_qr_code,
            "DeleteQRCode": delete_qr_code, "ShareSetAPP": share_set_app}
LISTS = {"v2/p": role_list, "v4/p": func_list, "v2/q": code_list, "v2/m": device_list}
