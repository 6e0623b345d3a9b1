"""The account flows of tools/cloud_sim_account.py: the login with its
failure limit, verification codes, sign-up, password reset, the changes of
password, contact and user name, and the phone-support answer per region.

Every function here runs under the caller's lock and returns the reply
object; the accounts are the caller's (UserGuid -> record with "Password").

Rules the service keeps:
  Login: an unknown account or a wrong password digest is Result 16. With a
    failure limit L (0: none), the L-th wrong password in a row locks the
    account for the lock time; a locked account answers 16 even to the
    right password. A good login or a password change ends the count.
  POST VerificationCode ("MobileNum", "Email", "IsCheckRepeat"): neither
    contact, or an e-mail without "@", is 25; a phone number that is not 1
    to 15 digits is 137. "true" asks that the contact is not an account's
    yet: 10 (phone), 12 (e-mail), 210 (both sent, either taken); otherwise
    it must be one: 11 (phone), 13 (e-mail), 20 (both sent, neither known).
    A second code for the same pair sooner than the pace is 135; with
    sending off 17. A new code replaces the pair's earlier one.
  GET VerificationCode ("MobileNum", "Email", "Code"): no live code for the
    pair 86, older than the code life 102, another code 19; the right one
    is used up and answers a proof ("VertifyResultGuid") for that pair.
  POST Users (sign-up) and PUT Users/Password (reset) take a proof of their
    own pair once (else 87); sign-up refuses a taken contact (10, 12, 210),
    reset an unknown one (11, 13); an empty password is 25.
  PUT Users, signed: "NewPwd" needs the current digest in "Password" (16);
    "VerificationCode" changes the e-mail ("Flag" 1) or the phone number to
    the value sent, with a code sent to that pair (86, 102, 19), refused
    when another account has it (10, 12); "UserName" alone renames, 14 when
    another account is known by that name, 25 when blank.
Times are the simulator's clock: the wall clock plus what "clock" added.
"""
import json
import re
import secrets
import time

CONFIG = {"login_limit": 0, "login_lock": 900, "code_pace": 30, "code_life": 300,
          "code_send": True, "server_address": "127.0.0.1"}
CLOCK = {"offset": 0.0}
CODES = {}  # (mobile, email) -> {"code", "sent"}
SENT = []  # every code sent, oldest first
PROOFS = {}  # VertifyResultGuid -> (mobile, email)
FAILS = {}  # UserGuid -> (wrong passwords in a row, locked until)
COUNTER = [0]
# Region -> (calling code, phone accounts supported)
COUNTRIES = {"CN": ("86", True), "HK": ("852", True), "US": ("1", True), "GB": ("44", True),
             "IN": ("91", True), "VN": ("84", True), "DE": ("49", False),
             "FR": ("33", False), "JP": ("81", False)}


def now():
    return time.time() + CLOCK["offset"]


def ok(data=None):
    out = {"Result": 0, "Description": "ok"}
    if data is not None:
        out["Data"] = data
    return out


def fail(code, text):
    return {"Result": code, "Description": text}


def public_record(user):
    return {k: v for k, v in user.items() if k != "Password"}


def text(src, key):
    value = (src or {}).get(key, "") if isinstance(src, dict) else ""
    return value if isinstance(value, str) else str(value)


def pair(src, mobile_key):
    return text(src, mobile_key), text(src, "Email")


def holder(users, key, value, other_than=None):
    """The account other than `other_than` whose `key` is `value`."""
    if not value:
        return None
    for user in users.values():
        if user.get(key) == value and user is not other_than:
            return user
    return None


def next_id(prefix):
    COUNTER[0] += 1
    return "%s%d" % (prefix, COUNTER[0])


def login(users, body):
    account = text(body, "UserName")
    match = [u for u in users.values()
             if account and account in (u.get("UserName"), u.get("Mobile"), u.get("Email"))]
    if not match:
        return fail(16, "wrong account or password")
    user = match[0]
    guid = user["UserGuid"]
    count, until = FAILS.get(guid, (0, 0))
    if until > now():
        return fail(16, "locked after too many wrong passwords")
    if user.get("Password") != text(body, "Password"):
        count += 1
        limit = CONFIG["login_limit"]
        if limit and count >= limit:
            FAILS[guid] = (0, now() + CONFIG["login_lock"])
        else:
            FAILS[guid] = (count, 0)
        return fail(16, "wrong account or password")
    FAILS.pop(guid, None)
    return ok(public_record(user))


def malformed(mobile, email):
    if not mobile and not email:
        return fail(25, "no phone number or e-mail")
    if mobile and not re.fullmatch("[0-9]{1,15}", mobile):
        return fail(137, "phone number malformed")
    if email and "@" not in email:
        return fail(25, "e-mail malformed")
    return None


def taken(users, mobile, email, other_than=None):
    phone = holder(users, "Mobile", mobile, other_than)
    mail = holder(users, "Email", email, other_than)
    if mobile and email and (phone or mail):
        return fail(210, "e-mail or phone number already registered")
    if phone:
        return fail(10, "phone number already registered")
    if mail:
        return fail(12, "e-mail already registered")
    return None


def unknown(users, mobile, email):
    phone = holder(users, "Mobile", mobile)
    mail = holder(users, "Email", email)
    if mobile and email:
        return None if phone or mail else fail(20, "e-mail or phone number not registered")
    if mobile and not phone:
        return fail(11, "phone number not registered")
    if email and not mail:
        return fail(13, "e-mail not registered")
    return None


def send_code(users, body, say):
    mobile, email = pair(body, "MobileNum")
    repeat = text(body, "IsCheckRepeat") == "true"
    refusal = malformed(mobile, email) or (taken(users, mobile, email) if repeat else
                                           unknown(users, mobile, email))
    if refusal:
        return refusal
    last = CODES.get((mobile, email))
    if last and now() - last["sent"] < CONFIG["code_pace"]:
        return fail(135, "codes asked too often")
    if not CONFIG["code_send"]:
        return fail(17, "the code could not be sent")
    entry = {"MobileNum": mobile, "Email": email, "Code": "%06d" % secrets.randbelow(10**6),
             "time": int(now())}
    CODES[(mobile, email)] = {"code": entry["Code"], "sent": now()}
    SENT.append(entry)
    say("CODE " + json.dumps(entry, sort_keys=True))
    return ok({"ExpireTime": CONFIG["code_life"]})


def use_code(key, code):
    """None when `code` is the pair's live code (now used up), else the refusal."""
    live = CODES.get(key)
    if live is None:
        return fail(86, "no code to check; ask for a new one")
    if now() - live["sent"] > CONFIG["code_life"]:
        return fail(102, "code expired")
    if code != live["code"]:
        return fail(19, "code does not match")
    del CODES[key]
    return None


def check_code(query):
    key = pair(query, "MobileNum")
    refusal = malformed(*key) or use_code(key, text(query, "Code"))
    if refusal:
        return refusal
    proof = next_id("proof-")
    PROOFS[proof] = key
    return ok({"ExpireTime": CONFIG["code_life"], "VertifyResultGuid": proof})


def take_proof(body, key):
    proof = text(body, "VertifyResultGuid")
    if PROOFS.get(proof) != key:
        return fail(87, "no verified code for this account")
    return None


def sign_up(users, body):
    key = pair(body, "Mobile")
    refusal = take_proof(body, key) or taken(users, *key)
    if refusal:
        return refusal
    if not text(body, "Password"):
        return fail(25, "no password")
    del PROOFS[text(body, "VertifyResultGuid")]
    guid = next_id("guid-new-")
    user = {"UserGuid": guid, "UserName": next_id("user"), "Password": text(body, "Password"),
            "Mobile": key[0], "Email": key[1], "UserType": 1,
            "CountryCode": text(body, "CountryCode"),
            "ServerAddress": CONFIG["server_address"],
            "RegisterCode": "1", "SecretTokenKey": "key-of-" + guid, "UcsToken": "ucs-" + guid}
    users[guid] = user
    return ok(public_record(user))


def reset_password(users, body):
    key = pair(body, "Mobile")
    refusal = take_proof(body, key) or unknown(users, *key)
    if refusal:
        return refusal
    if not text(body, "NewPwd"):
        return fail(25, "no password")
    del PROOFS[text(body, "VertifyResultGuid")]
    user = holder(users, "Mobile", key[0]) or holder(users, "Email", key[1])
    user["Password"] = text(body, "NewPwd")
    FAILS.pop(user["UserGuid"], None)
    return ok(public_record(user))


def change(users, user, body):
    """A signed PUT Users: password, contact or user name by the keys sent."""
    body = body if isinstance(body, dict) else {}
    if "NewPwd" in body:
        if text(body, "Password") != user.get("Password"):
            return fail(16, "wrong password")
        if not text(body, "NewPwd"):
            return fail(25, "no password")
        user["Password"] = text(body, "NewPwd")
        FAILS.pop(user["UserGuid"], None)
    elif "VerificationCode" in body:
        key = pair(body, "Mobile")
        field, value = ("Email", key[1]) if body.get("Flag") == 1 else ("Mobile", key[0])
        if not value:
            return fail(25, "no new " + field)
        refusal = (malformed(*key) or
                   taken(users, *((value, "") if field == "Mobile" else ("", value)),
                         other_than=user) or
                   use_code(key, text(body, "VerificationCode")))
        if refusal:
            return refusal
        user[field] = value
    elif "UserName" in body:
        name = text(body, "UserName")
        if not name.strip():
            return fail(25, "no user name")
        if any(holder(users, k, name, user) for k in ("UserName", "Mobile", "Email")):
            return fail(14, "user name already registered")
        user["UserName"] = name
    return ok(public_record(user))


def country(query):
    calling, supported = COUNTRIES.get(text(query, "country_code"), ("", False))
    return ok({"SupportFlag": supported, "E164": calling})


def command(word, rest, users, say):
    """One control line; False when it is not one of these."""
    if word == "config":
        CONFIG.update(json.loads(rest))
        say("CONFIG " + json.dumps(CONFIG, sort_keys=True))
    elif word == "clock":
        CLOCK["offset"] += float(rest)
        say("CLOCK %g" % CLOCK["offset"])
    elif word == "codes":
        say("CODES " + json.dumps(SENT, sort_keys=True))
    elif word == "plant":
        entry = json.loads(rest)
        CODES[pair(entry, "MobileNum")] = {"code": text(entry, "Code"), "sent": now()}
        say("PLANTED")
    elif word == "country":
        region, supported, calling = (rest.split() + ["", "", ""])[:3]
        COUNTRIES[region] = (calling, supported == "true")
        say("COUNTRY " + region)
    elif word == "users":
        say("USERS " + json.dumps([public_record(u) for u in users.values()], sort_keys=True,
                                  ensure_ascii=False))
    else:
        return False
    return True
