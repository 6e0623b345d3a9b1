"""The security family of the simulated device: users of the V1.0 and V1.1
interfaces, the rights of the logged-in user, roles, user roles, lock status,
the current PIN and the contacts of a password reset.

Every secret member of a request (passwords, PINs, reset contacts) must carry
a text encrypted with the device key (PKCS#1 v1.5, Base64); an empty one, or
one encrypted with an older key, is answered with 60068 and changes nothing.
Users are stored with their decrypted password; changing the password of the
Digest account's user (the admin) changes the account.

State keys:
  users          V1.0 users: {"level", "UserName", "PIN" (clear), "BasePermission",
                 "Num", "ChannelPermissionList"}; GET hands "PIN" out masked
  users_v30      V1.1 users: "UerID", "OrgID", "Level", "UserName", "PIN"
                 (clear), "TimeTemplateID", "TimeTemplateName", "BeginTime",
                 "EndTime", "UserExtendInfo"; GET leaves "PIN" out
  rights         "Data" of GET /System/Private/User/CurrentUser
  roles          {"<id>": role body with "ID"}; "Permissions" as sent
  next_role      the ID the next POST gets
  locks          {"<user id>": 0 or 1}
  user_roles     {"<user id>": [role IDs]}
  reset_contacts {"E-Mail", "Phone"} in clear
  user_num       a number: the "Num" of the V1.0 user list instead of the count
"""

import base64
import copy

from cryptography.hazmat.primitives.asymmetric import padding

from . import Route, Envelope, KEY_REFUSED

V0 = "/ZEZE/V1.0"
V1 = "/ZEZE/V1.1"
WRONG_PIN = 60001  # the current password does not match
NO_USER = 60002

STATE = {
    "users": [
        {"level": 0, "UserName": "admin", "PIN": "admin123", "BasePermission": 4294967295,
         "Num": 2, "ChannelPermissionList": [{"ID": 1, "Permission": 7},
                                             {"ID": 2, "Permission": 3}]},
        {"level": 1, "UserName": "guard one", "PIN": "guard-pin", "BasePermission": 5,
         "Num": 1, "ChannelPermissionList": [{"ID": 4, "Permission": 1}]},
    ],
    "users_v30": [
        {"UerID": 1, "OrgID": 2, "Level": 0, "UserName": "admin", "PIN": "admin123",
         "TimeTemplateID": 1, "TimeTemplateName": "Always",
         "BeginTime": {"Year": 2026, "Month": 1, "Day": 1},
         "EndTime": {"Year": 2036, "Month": 12, "Day": 31},
         "UserExtendInfo": {"CertificateCode": "C-1", "Email": "a@example.net",
                            "Telephone": "555-0100", "Desc": "owner", "Name": "Ada"}},
    ],
    "next_user_id": 10,
    "rights": {
        "RolePermissions": [{"MajorPermission": 1, "MinorPermission": 2},
                            {"MajorPermission": 3, "MinorPermission": 4}],
        "Orgs": [2, 5],
    },
    "roles": {},
    "next_role": 1,
    "locks": {},
    "user_roles": {},
    "reset_contacts": {"E-Mail": "reset@example.net", "Phone": "555-0199"},
    "user_num": None,
}


def _decrypt(req, coded):
    """The plain text of a secret member, or None (empty, stale key, not
    Base64). The device's lock is held by the caller."""
    if not isinstance(coded, str) or not coded:
        return None
    try:
        block = base64.b64decode(coded, validate=True)
        return req.device.key.decrypt(block, padding.PKCS1v15()).decode("utf-8")
    except (ValueError, TypeError, UnicodeDecodeError):
        return None


def _secrets(req, doc, names, optional=()):
    """{name: plain} for the secret members, or None when one cannot be
    decrypted. Members in `optional` may be absent (not empty)."""
    out = {}
    for name in names:
        if name in optional and name not in doc:
            continue
        plain = _decrypt(req, doc.get(name))
        if plain is None:
            return None
        out[name] = plain
    return out


def _set_account(req, user, password):
    if user == req.settings.get("user"):
        req.settings["password"] = password


def _public_user(u):
    out = copy.deepcopy(u)
    out["PIN"] = "********"
    return out


def _find(users, name, key="UserName"):
    for u in users:
        if u.get(key) == name:
            return u
    return None


# ---- V1.0 users ----

def get_users(req):
    name = req.query.get("UserName")
    users = req.state["users"]
    if name is not None:
        u = _find(users, name)
        return _public_user(u) if u else Envelope(NO_USER)
    num = req.state["user_num"]
    return {"Num": len(users) if num is None else num,
            "UserDetailInfoList": [_public_user(u) for u in users]}


def add_user(req):
    doc = req.json()
    plain = _secrets(req, doc, ("PIN",))
    if plain is None:
        return Envelope(KEY_REFUSED)
    user = {k: doc[k] for k in ("level", "UserName", "BasePermission", "Num",
                                "ChannelPermissionList") if k in doc}
    user["PIN"] = plain["PIN"]
    req.state["users"].append(user)
    return {"CreatedID": len(req.state["users"])}


def modify_user(req):
    doc = req.json()
    plain = _secrets(req, doc, ("NewPIN", "CurrentPIN"), optional=("NewPIN", "CurrentPIN"))
    if plain is None:
        return Envelope(KEY_REFUSED)
    u = _find(req.state["users"], req.query.get("UserName"))
    if u is None:
        return Envelope(NO_USER)
    if "CurrentPIN" in plain and plain["CurrentPIN"] != u["PIN"]:
        return Envelope(WRONG_PIN)
    for k in ("level", "UserName", "BasePermission", "Num", "ChannelPermissionList"):
        if k in doc:
            u[k] = doc[k]
    if "NewPIN" in plain:
        u["PIN"] = plain["NewPIN"]
        _set_account(req, u["UserName"], plain["NewPIN"])
    return {}


def delete_user(req):
    doc = req.json() or {}
    users = req.state["users"]
    u = _find(users, doc.get("UserName"))
    if u is None:
        return Envelope(NO_USER)
    users.remove(u)
    return {}


def modify_password(req):
    doc = req.json()
    plain = _secrets(req, doc, ("NewPIN", "CurrentPIN"))
    if plain is None:
        return Envelope(KEY_REFUSED)
    u = _find(req.state["users"], doc.get("UserName"))
    if u is None:
        return Envelope(NO_USER)
    if plain["CurrentPIN"] != u["PIN"]:
        return Envelope(WRONG_PIN)
    u["PIN"] = plain["NewPIN"]
    _set_account(req, u["UserName"], plain["NewPIN"])
    return {}


def current_rights(req):
    return req.state["rights"]


# ---- roles ----

def add_role(req):
    doc = req.json()
    rid = req.state["next_role"]
    req.state["next_role"] = rid + 1
    role = dict(doc)
    role["ID"] = rid
    req.state["roles"][str(rid)] = role
    return {"CreatedID": rid}


def get_role(req):
    role = req.state["roles"].get(req.group(1))
    return role if role is not None else Envelope(NO_USER)


def modify_role(req):
    rid = req.group(1)
    if rid not in req.state["roles"]:
        return Envelope(NO_USER)
    role = dict(req.json())
    role["ID"] = int(rid)
    req.state["roles"][rid] = role
    return {}


def delete_role(req):
    if req.state["roles"].pop(req.group(1), None) is None:
        return Envelope(NO_USER)
    return {}


def batch_delete_roles(req):
    doc = req.json()
    for rid in doc.get("IDs") or []:
        req.state["roles"].pop(str(rid), None)
    return {}


def role_list(req):
    roles = sorted(req.state["roles"].values(), key=lambda r: r["ID"])
    return {"Num": len(roles),
            "Roles": [{k: r[k] for k in ("ID", "Level", "Name", "Desc", "OrgID") if k in r}
                      for r in roles]}


def set_lock(req):
    req.state["locks"][req.group(1)] = int(req.json().get("Locked"))
    return {}


def get_lock(req):
    return {"Locked": req.state["locks"].get(req.group(1), 0)}


def set_user_roles(req):
    req.state["user_roles"][req.group(1)] = list(req.json().get("RoleIDList") or [])
    return {}


def get_user_roles(req):
    ids = req.state["user_roles"].get(req.group(1), [])
    infos = []
    for rid in ids:
        role = req.state["roles"].get(str(rid), {})
        infos.append({"ID": rid, "RoleName": role.get("Name", "")})
    return {"RoleNum": len(infos), "RoleInfoList": infos}


# ---- V1.1 users, current PIN, reset contacts ----

def _public_v30(u, by_org):
    out = {k: copy.deepcopy(v) for k, v in u.items() if k != "PIN"}
    if not by_org:
        out.pop("OrgID", None)
    return out


def modify_current_pin(req):
    doc = req.json()
    plain = _secrets(req, doc, ("OldPIN", "NewPIN"))
    if plain is None:
        return Envelope(KEY_REFUSED)
    if plain["OldPIN"] != req.settings.get("password"):
        return Envelope(WRONG_PIN)
    user = req.settings.get("user")
    for u in req.state["users"] + req.state["users_v30"]:
        if u.get("UserName") == user:
            u["PIN"] = plain["NewPIN"]
    _set_account(req, user, plain["NewPIN"])
    return {}


V30_MEMBERS = ("OrgID", "Level", "UserName", "TimeTemplateID", "BeginTime", "EndTime",
               "UserExtendInfo")


def get_users_v30(req):
    users = req.state["users_v30"]
    name = req.query.get("UserName")
    if name is not None:
        u = _find(users, name)
        return _public_v30(u, True) if u else Envelope(NO_USER)
    return {"Num": len(users), "UserDetailInfoList": [_public_v30(u, False) for u in users]}


def users_v30_by_org(req):
    org = int(req.group(1))
    users = [_public_v30(u, True) for u in req.state["users_v30"] if u.get("OrgID") == org]
    return {"Num": len(users), "UserDetailInfoList": users}


def add_user_v30(req):
    doc = req.json()
    plain = _secrets(req, doc, ("PIN",))
    if plain is None:
        return Envelope(KEY_REFUSED)
    uid = req.state["next_user_id"]
    req.state["next_user_id"] = uid + 1
    user = {"UerID": uid}
    user.update({k: copy.deepcopy(doc[k]) for k in V30_MEMBERS if k in doc})
    user["PIN"] = plain["PIN"]
    req.state["users_v30"].append(user)
    return {"CreatedID": uid}


def modify_user_v30(req):
    doc = req.json()
    plain = _secrets(req, doc, ("NewPIN", "OldPIN"))
    if plain is None:
        return Envelope(KEY_REFUSED)
    u = _find(req.state["users_v30"], doc.get("UerID"), key="UerID")
    if u is None:
        return Envelope(NO_USER)
    if plain["OldPIN"] != u["PIN"]:
        return Envelope(WRONG_PIN)
    u.update({k: copy.deepcopy(doc[k]) for k in V30_MEMBERS if k in doc and k != "OrgID"})
    u["PIN"] = plain["NewPIN"]
    _set_account(req, u["UserName"], plain["NewPIN"])
    return {}


def delete_users_v30(req):
    doc = req.json()
    users = req.state["users_v30"]
    results = []
    for name in doc.get("UserNameList") or []:
        u = _find(users, name)
        if u is None:
            results.append({"ID": 0, "ResultCode": NO_USER})
        else:
            users.remove(u)
            results.append({"ID": u["UerID"], "ResultCode": 0})
    extra = req.state.get("delete_extra") or []
    results += extra
    return {"Num": len(results), "Result": results}


def get_contacts(req):
    return req.state["reset_contacts"]


def set_contacts(req):
    doc = req.json()
    plain = _secrets(req, doc, ("E-Mail", "Phone"), optional=("E-Mail", "Phone"))
    if plain is None:
        return Envelope(KEY_REFUSED)
    req.state["reset_contacts"].update(plain)
    return {}


USER = V0 + "/System/Security/User"
ROUTES = [
    Route("GET", USER, get_users, counts=("Num",)),
    Route("POST", USER, add_user, required=("UserName", "PIN", "RSAPublicKey")),
    Route("PUT", USER, modify_user, required=("UserName", "RSAPublicKey")),
    Route("DELETE", USER, delete_user, required=("UserName",)),
    Route("PUT", USER + "/PIN", modify_password,
          required=("UserName", "NewPIN", "CurrentPIN", "RSAPublicKey")),
    Route("GET", USER + "/PIN/VertifyInfo", get_contacts),
    Route("PUT", USER + "/PIN/VertifyInfo", set_contacts, required=("RSAPublicKey",)),
    Route("GET", V0 + "/System/Private/User/CurrentUser", current_rights),
    Route("POST", V0 + "/System/Role", add_role, required=("Level", "Name", "Num")),
    Route("DELETE", V0 + "/System/Role", batch_delete_roles, required=("Num",)),
    Route("GET", V0 + "/System/Role/RoleList", role_list, counts=("Num",)),
    Route("GET", V0 + "/System/Role/(\\d+)", get_role, counts=("Num", "OrgNum", "ChannelNum")),
    Route("PUT", V0 + "/System/Role/(\\d+)", modify_role, required=("ID", "Level", "Name", "Num")),
    Route("DELETE", V0 + "/System/Role/(\\d+)", delete_role),
    Route("PUT", V0 + "/System/User/(-?\\d+)/LockStatus", set_lock, required=("Locked",)),
    Route("GET", V0 + "/System/User/(-?\\d+)/LockStatus", get_lock, flags=("Locked",)),
    Route("PUT", V0 + "/System/User/(-?\\d+)/Role", set_user_roles, required=("RoleNum",)),
    Route("GET", V0 + "/System/User/(-?\\d+)/Role", get_user_roles, counts=("RoleNum",)),
    Route("PUT", V0 + "/System/User/CurrentPIN", modify_current_pin,
          required=("OldPIN", "NewPIN", "RSAPublicKey")),
    Route("GET", V1 + "/System/Security/User", get_users_v30, counts=("Num",)),
    Route("GET", V1 + "/System/Security/User/(\\d+)", users_v30_by_org, counts=("Num",)),
    Route("POST", V1 + "/System/Security/User", add_user_v30,
          required=("UserName", "PIN", "RSAPublicKey")),
    Route("PUT", V1 + "/System/Security/User", modify_user_v30,
          required=("UerID", "NewPIN", "OldPIN", "RSAPublicKey")),
    Route("DELETE", V1 + "/System/Security/User", delete_users_v30, required=("Num",),
          counts=("Num",)),
]
