#!/usr/bin/python3
"""Generates the device-operation code from the catalogue tables.

Usage: generate.py CATALOGUE_DIR OUT_DIR

Reads device_ops.tsv, family_ops.tsv, family_extra.tsv, served.tsv,
handwritten.tsv and signatures/*.tsv; writes only for rows that have a
signature. Fails with a message naming the file and line on any
inconsistency.

- signatures/*.tsv: owner, name, return type, parameter list. The owner is
  the family class (manager and device operations of that name share the
  signature; the same line in two files counts once) or CZevAdoice (a
  device operation without a same-named manager operation, or with other
  parameters; the k-th such line of a name is the k-th slot of that name
  that no line pins), or CZevAdoice@SLOT (pins the line to that slot).
  One file per group of families, read in name order (core.tsv first),
  which fixes what "the k-th line" means.
- dispositions.tsv: what CNetZEZE does in each slot (see its header); every
  slot not listed forwards to the same-named manager operation, or answers
  203 when device_ops.tsv marks it "a".
- family_extra.tsv: family-side signatures that differ from the manager's
  (the manager maps a channel into them), and operations only a second try
  calls.
- served.tsv: family operations with hand-written bodies.
- handwritten.tsv: CNetOnvif operations with hand-written bodies.
- A slot both device objects forward to the same-named manager operation
  gets its body once, in their common base CZezeDeviceObject
  (sdk/zeze/zeze_device_object.h); a slot marked "shared" in
  dispositions.tsv is written by hand there, for both.
- sdk/zeze/family_members/<Class>.inc, when present, is included inside the
  generated family class (members of the family's own).

A forwarding device operation forwards to the manager when a manager
operation of that name takes the same parameter types (const aside);
otherwise it answers through zezeUnserved until it is written by hand.

Besides the code, writes slot_calls_*.cpp for the tests: every slot 0-1012
with its disposition and, where it can be called with made-up arguments, a
call of it (see slot_calls.h)."""

import glob
import os
import re
import sys

FAMILIES = ["CAlarmZEZE", "CDisplayZEZE", "CEventZEZE", "CImageZEZE", "CIOZEZE", "CMediaZEZE",
            "CNetworkZEZE", "CPACSZEZE", "CPeopleLibZEZE", "CPTZZEZE", "CSecurityZEZE",
            "CSmartZEZE", "CStorageZEZE", "CSystemZEZE", "CWanAlarm", "CUnfiledZEZE",
            "CPOSZEZE", "CIPMZEZE"]
# Manager operations written by hand that device operations forward to.
MANAGER_OWN = {"getDevChnList", "init", "setLoginInfo", "getLoginInfo"}
# Manager forwarders written by hand (they do more than forward).
MANAGER_HAND_MARKS = {"rec", "alt", "tvwall"}
KNOWN_CLASSES = {"CLoginInfo", "CBaseQuery", "CDevChnQryList", "CZevAdoice", "CZezeBase"}
# Record names that are typedefs of another record (catalogue_types.h brings
# their headers in): a forward declaration as a struct would clash.
ALIASED_RECORDS = {"tagTALVEXXWStreamInfo", "tagTALVEXXWSceneInfo", "tagTALVEXPageResult",
                   "tagTALVEXQueryCond"}
NOT_SUPPORTED = 203
ONVIF_FIXED = {"getCustomLayoutInfo": 112, "setCustomLayoutInfo": 112, "generateRSAKey": 113}
DEVICE_CHUNK = 256
SLOT_COUNT = 1013
DISPOSITIONS = {"dtor", "hand", "shared", "noop", "null", "fwdto", "fwdextra", "self", "dispatch",
                "later"}
INT_RETURNS = ("int32_t", "int", "uint32_t")
kZezeInvalidParam = 102


def fail(where, msg):
    sys.stderr.write(f"generate.py: {where}: {msg}\n")
    sys.exit(1)


def rows(path, ncols_min):
    out = []
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) < ncols_min:
                fail(f"{path}:{no}", f"expected at least {ncols_min} tab-separated columns")
            out.append((f"{path}:{no}", cols))
    return out


def split_params(text):
    text = text.strip()
    if not text or text == "void":
        return []
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    out = []
    for p in parts:
        p = p.strip()
        m = re.match(r"^(.*?)([A-Za-z_]\w*)$", p)
        if not m or not m.group(1).strip():
            return None
        out.append((m.group(1).strip(), m.group(2)))
    return out


class Sig:
    def __init__(self, where, ret, params_text):
        self.where = where
        self.ret = ret.strip()
        self.params_text = params_text.strip()
        self.params = split_params(params_text)
        if self.params is None:
            fail(where, f"cannot read parameter list '{params_text}' (each needs a type and a name)")

    def decl(self, name, prefix=""):
        return f"{self.ret} {prefix}{name}({self.params_text})"

    def args(self):
        return ", ".join(n for _, n in self.params)

    def types_key(self):
        return [re.sub(r"\bconst\b", "", t).replace(" ", "") for t, _ in self.params]

    def addr_list(self):
        return "{" + ", ".join(f"&{n}" for _, n in self.params) + "}"


def member(cls):
    return "m_o" + cls[1:]


def main():
    cat, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    dev = []
    for where, c in rows(os.path.join(cat, "device_ops.tsv"), 3):
        dev.append({"slot": int(c[0]), "name": c[1], "group": int(c[2]),
                    "marks": c[3] if len(c) > 3 else ""})
    fam = []
    for where, c in rows(os.path.join(cat, "family_ops.tsv"), 2):
        if c[0] not in FAMILIES:
            fail(where, f"unknown family class {c[0]}")
        fam.append({"cls": c[0], "name": c[1], "marks": set(filter(None, (c[2] if len(c) > 2 else "").split(",")))})
    served = {(c[0], c[1]) for _, c in rows(os.path.join(cat, "served.tsv"), 2)}
    hand = {(c[0], c[1]) for _, c in rows(os.path.join(cat, "handwritten.tsv"), 2)}
    disp = {}
    for where, c in rows(os.path.join(cat, "dispositions.tsv"), 2):
        slot, kind = int(c[0]), c[1]
        if kind not in DISPOSITIONS:
            fail(where, f"unknown disposition '{kind}'")
        if slot in disp:
            fail(where, f"slot {slot} listed twice")
        if kind in ("fwdto", "self", "dispatch", "later") and (len(c) < 3 or not c[2].strip()):
            fail(where, f"'{kind}' needs an argument")
        disp[slot] = (kind, c[2].strip() if len(c) > 2 else "", where)

    dev_names = {}
    for d in dev:
        dev_names.setdefault(d["name"], []).append(d)
    fam_occ = {}
    for f in fam:
        fam_occ.setdefault((f["cls"], f["name"]), []).append(f)

    # ---- signatures ----
    dev_lines, fam_lines, dev_pinned = {}, {}, {}
    for path in sorted(glob.glob(os.path.join(cat, "signatures", "*.tsv"))):
        for where, c in rows(path, 3):
            owner, name, ret = c[0], c[1], c[2]
            params = c[3] if len(c) > 3 else ""
            sig = Sig(where, ret, params)
            if owner.startswith("CZevAdoice@"):
                if name not in dev_names:
                    fail(where, f"'{name}' is not a device operation of the catalogue")
                slot = int(owner.split("@", 1)[1])
                if not any(d["slot"] == slot for d in dev_names[name]):
                    fail(where, f"slot {slot} is not '{name}'")
                if slot in dev_pinned:
                    fail(where, f"slot {slot} has two pinned signatures")
                dev_pinned[slot] = sig
            elif owner == "CZevAdoice":
                if name not in dev_names:
                    fail(where, f"'{name}' is not a device operation of the catalogue")
                dev_lines.setdefault(name, []).append(sig)
                if len(dev_lines[name]) > len(dev_names[name]):
                    fail(where, f"more CZevAdoice lines for '{name}' than the catalogue's "
                                f"{len(dev_names[name])} slot(s)")
            elif owner in FAMILIES:
                if (owner, name) not in fam_occ:
                    fail(where, f"'{owner}::{name}' is not a manager operation of the catalogue")
                # Two files may carry the same line while a family changes
                # hands; the same parameter types count once.
                if any(o.types_key() == sig.types_key() and o.ret == sig.ret
                       for o in fam_lines.get((owner, name), [])):
                    continue
                fam_lines.setdefault((owner, name), []).append(sig)
                if len(fam_lines[(owner, name)]) > len(fam_occ[(owner, name)]):
                    fail(where, f"more lines for '{owner}::{name}' than the catalogue's "
                                f"{len(fam_occ[(owner, name)])} occurrence(s)")
            else:
                fail(where, f"unknown owner '{owner}'")
    for (cls, name), lst in fam_occ.items():
        for k, f in enumerate(lst):
            sl = fam_lines.get((cls, name), [])
            f["sig"] = sl[k] if k < len(sl) else None
    # family-side signatures that differ, and extra family operations
    extra = []
    for where, c in rows(os.path.join(cat, "family_extra.tsv"), 3):
        if c[0] not in FAMILIES:
            fail(where, f"unknown family class {c[0]}")
        sig = Sig(where, c[2], c[3] if len(c) > 3 else "")
        if (c[0], c[1]) in fam_occ:
            for f in fam_occ[(c[0], c[1])]:
                f["famsig"] = sig
        else:
            extra.append({"cls": c[0], "name": c[1], "marks": set(), "sig": None, "famsig": sig,
                          "extra": True})
    for (cls, name) in served:
        if (cls, name) not in fam_occ and not any(e["cls"] == cls and e["name"] == name for e in extra):
            fail("served.tsv", f"'{cls}::{name}' is not a family operation")

    # manager operations by name (for device forwarding)
    mgr_by_name = {}
    for f in fam:
        if f["sig"]:
            mgr_by_name.setdefault(f["name"], []).append(f["sig"])
    for d in dev:
        if d["slot"] in dev_pinned:
            d["sig"] = dev_pinned[d["slot"]]
            continue
        # the k-th line of a name goes to the k-th slot of that name not pinned
        k = [o for o in dev_names[d["name"]] if o["slot"] not in dev_pinned].index(d)
        sigs = dev_lines.get(d["name"])
        if sigs:
            d["sig"] = sigs[k] if k < len(sigs) else None
        else:
            fs = mgr_by_name.get(d["name"], [])
            d["sig"] = fs[k] if k < len(fs) else None

    def manager_has(d):
        if d["name"] in MANAGER_OWN:
            return True
        for s in mgr_by_name.get(d["name"], []):
            if s.types_key() == d["sig"].types_key():
                return True
        return False

    # ---- what CNetZEZE does in each slot ----
    dev_by_slot = {d["slot"]: d for d in dev}
    for slot, (kind, arg, where) in disp.items():
        if (slot in (0, 1)) != (kind == "dtor"):
            fail(where, "slots 0 and 1, and only they, are the destructors")
        if slot in (0, 1):
            continue
        if slot not in dev_by_slot:
            fail(where, f"slot {slot} is not in device_ops.tsv")
        if "a" in dev_by_slot[slot]["marks"]:
            fail(where, f"slot {slot} is marked 'a' (answers 203) in device_ops.tsv")
    for slot in (0, 1):
        if slot not in disp:
            fail("dispositions.tsv", f"slot {slot} (a destructor) is missing")
    for cls, name in hand:
        if cls == "CNetZEZE":
            fail("handwritten.tsv", f"CNetZEZE::{name}: CNetZEZE's bodies are chosen in dispositions.tsv")

    def manager_family_op(name, types):
        for f in fam:
            if f["name"] == name and f["sig"] and f["sig"].types_key() == types:
                return f
        return None

    def zeze_plan(d):
        s = d["sig"]
        kind, arg, where = disp.get(d["slot"], ("fwd", "", f"device_ops.tsv slot {d['slot']}"))
        if "a" in d["marks"]:
            return {"kind": "203"}
        if kind in ("hand", "shared", "noop", "null", "later"):
            return {"kind": kind}
        if kind in ("fwd", "fwdto"):
            target = arg if kind == "fwdto" else d["name"]
            if target in MANAGER_OWN:
                return {"kind": "fwd", "target": target, "fam": None}
            f = manager_family_op(target, s.types_key())
            if f is None:
                if kind == "fwdto":
                    fail(where, f"no manager operation '{target}' with the parameters of slot {d['slot']}")
                return {"kind": "unserved"}
            return {"kind": "fwd", "target": target, "fam": f}
        if kind == "fwdextra":
            f = manager_family_op(d["name"], s.types_key() + ["uint32_t*"])
            if f is None:
                fail(where, f"no manager operation '{d['name']}' taking slot {d['slot']}'s parameters "
                            "and a uint32_t *")
            return {"kind": "fwdextra", "target": d["name"], "fam": f}
        if kind == "self":
            other = dev_by_slot.get(int(arg))
            if other is None or not other["sig"] or len(other["sig"].params) != len(s.params):
                fail(where, f"slot {arg} cannot take slot {d['slot']}'s arguments")
            return {"kind": "self", "other": other}
        if kind == "dispatch":
            if len(s.params) < 2 or s.types_key()[1] not in ("int32_t", "uint32_t"):
                fail(where, "a dispatching slot takes a channel, then an integer command code")
            rest = s.types_key()[:1] + s.types_key()[2:]
            fams = []
            for n in arg.split(","):
                f = manager_family_op(n.strip(), rest)
                if f is None:
                    fail(where, f"no manager operation '{n.strip()}' taking {rest}")
                fams.append(f)
            return {"kind": "dispatch", "fams": fams}
        fail(where, f"disposition '{kind}' does not apply to slot {d['slot']}")

    for d in dev:
        d["plan"] = zeze_plan(d) if d["sig"] else None

    # ---- op ids for the unserved path ----
    all_fam = fam + extra
    for i, f in enumerate(all_fam):
        f["id"] = i
        f["body_sig"] = f.get("famsig") or f["sig"]
    DEV_BASE = 10000
    ONVIF_BASE = 20000

    def unserved_expr(op_id, op_name, s):
        # The number is what the unserved hook and the logs see; the comment
        # names the operation so that a reader of the generated code need not
        # look it up (the same name as in kCatalogueUnservedOps).
        return f"zezeUnserved({op_id} /* {op_name} */, {s.addr_list()})"

    # ---- forward declarations ----
    used = set()
    sig_objs = [d["sig"] for d in dev if d["sig"]] + [f["body_sig"] for f in all_fam if f["body_sig"]]
    for s in sig_objs:
        for t in [s.ret] + [t for t, _ in s.params]:
            used.update(re.findall(r"\b[A-Za-z_]\w*\b", t))
    records = sorted(u for u in used if re.match(r"^(tag\w+|TALVEX_\w+|st[A-Z]\w*)$", u)
                     and u not in ALIASED_RECORDS)
    classes = sorted(u for u in used if re.match(r"^C[A-Z]\w*$", u) and u not in KNOWN_CLASSES
                     and u not in FAMILIES)

    W = {}

    def w(name, text):
        W[name] = text

    hdr = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.", "#pragma once", "",
           '#include "sdk/zeze/catalogue/catalogue_types.h"', ""]
    hdr += [f"struct {r};" for r in records]
    hdr += ["", "namespace ns_RirIRE {"] + [f"class {c};" for c in classes] + ["}  // namespace ns_RirIRE", ""]
    w("catalogue_decls.h", "\n".join(hdr))

    # CZevAdoice pure virtuals
    lines = ["// Generated; included inside class CZevAdoice."]
    for d in dev:
        if d["sig"]:
            lines.append(f"  virtual {d['sig'].decl(d['name'])} = 0;  // {d['slot']}")
    w("zev_adoice_ops.inc", "\n".join(lines) + "\n")

    # family classes
    fh = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.", "#pragma once", "",
          '#include "gen/sdk/zeze/catalogue/catalogue_decls.h"', '#include "sdk/zeze/engine/zeze_base.h"',
          '#include "sdk/zeze/zeze_unserved.h"', "", "namespace ns_RirIRE {", ""]
    for cls in FAMILIES:
        fh.append(f"class {cls} : public CZezeBase {{\n public:")
        if os.path.exists(os.path.join(cat, "..", "family_members", cls + ".inc")):
            fh.append(f'#include "sdk/zeze/family_members/{cls}.inc"')
        for f in all_fam:
            if f["cls"] == cls and f["body_sig"]:
                fh.append(f"  {f['body_sig'].decl(f['name'])};")
        fh.append("};\n")
    fh.append("}  // namespace ns_RirIRE\n")
    w("zeze_families.h", "\n".join(fh))

    # manager declarations
    ml = ["// Generated; included inside class CZezeManager."]
    for f in fam:
        if f["sig"]:
            ml.append(f"  {f['sig'].decl(f['name'])};")
    w("zeze_manager_ops.inc", "\n".join(ml) + "\n")

    # per-family sources: unserved bodies + manager forwarders
    for cls in FAMILIES:
        src = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.",
               '#include "sdk/zeze/zeze_manager.h"', "", "namespace ns_RirIRE {", ""]
        for f in all_fam:
            if f["cls"] != cls or not f["body_sig"] or (cls, f["name"]) in served:
                continue
            s = f["body_sig"]
            src.append(s.decl(f["name"], cls + "::") + " {")
            call = unserved_expr(f["id"], f"{cls}::{f['name']}", s)
            if s.ret in INT_RETURNS:
                src.append(f"  return {call};")
            elif s.ret == "void":
                src.append(f"  (void){call};")
            else:
                src.append(f"  (void){call};\n  return {{}};")
            src.append("}\n")
        for f in fam:
            if f["cls"] != cls or not f["sig"] or (f["marks"] & MANAGER_HAND_MARKS):
                continue
            s = f["sig"]
            args = [n for _, n in s.params]
            if "ch" in f["marks"]:
                if not args:
                    fail(s.where, f"'{f['name']}' maps its first argument but has none")
                args[0] = f"convertToZezeChnID({args[0]})"
            src.append(s.decl(f["name"], "CZezeManager::") + " {")
            src.append(f"  return {member(cls)}.{f['name']}({', '.join(args)});\n}}\n")
        src.append("}  // namespace ns_RirIRE")
        w(f"zeze_family_{cls[1:].lower()}.cpp", "\n".join(src) + "\n")

    # device classes
    def unused_params(s, body):
        used_names = " ".join(body)
        if s.params and not any(re.search(rf"\b{n}\b", used_names) for _, n in s.params):
            return ", ".join(f"{t} /*{n}*/" for t, n in s.params)
        return s.params_text

    def unserved_call(s, op_id, op_name):
        call = unserved_expr(op_id, op_name, s)
        if s.ret in INT_RETURNS:
            return [f"  return {call};"]
        if s.ret == "void":
            return [f"  (void){call};"]
        return [f"  (void){call};", "  return {};"]

    def zeze_body(d):
        s, plan = d["sig"], d["plan"]
        k = plan["kind"]
        if k in ("hand", "shared"):
            return None
        if k in ("203", "noop", "null"):
            if s.ret == "void":
                return []
            if k == "null":
                return ["  return nullptr;"]
            if s.ret in INT_RETURNS:
                return [f"  return {NOT_SUPPORTED if k == '203' else 0};"]
            return ["  return {};"]
        if k in ("later", "unserved"):
            return unserved_call(s, DEV_BASE + d["slot"], f"CNetZEZE::{d['name']}")
        if k == "fwd":
            return [f"  return m_oZezeManager.{plan['target']}({s.args()});"]
        if k == "fwdextra":
            return ["  uint32_t udwScratch = 0;",
                    f"  return m_oZezeManager.{plan['target']}({s.args()}, &udwScratch);"]
        if k == "self":
            o = plan["other"]["sig"]
            args = []
            for (t, n), (ot, _) in zip(s.params, o.params):
                args.append(n if t.replace(" ", "") == ot.replace(" ", "") else f"const_cast<{ot}>({n})")
            return [f"  return this->{d['name']}({', '.join(args)});"]
        if k == "dispatch":
            names = [n for _, n in s.params]
            rest = ", ".join(names[:1] + names[2:])
            body = [f"  switch ({names[1]}) {{"]
            for code, f in enumerate(plan["fams"]):
                body.append(f"    case {code}: return m_oZezeManager.{f['name']}({rest});")
            body += [f"    default: return {kZezeInvalidParam};", "  }"]
            return body
        fail(s.where, f"no body for '{k}'")

    def onvif_forwards(d):
        if (("CNetOnvif", d["name"]) in hand or "o" in d["marks"]
                or ONVIF_FIXED.get(d["name"]) is not None):
            return False
        return "m" in d["marks"] and manager_has(d)

    # Slots both objects forward alike: their body lives once, in the base.
    for d in dev:
        plan = d["plan"]
        if plan and plan["kind"] == "shared" and ("CNetOnvif", d["name"]) in hand:
            fail("handwritten.tsv", f"CNetOnvif::{d['name']}: slot {d['slot']} is written in the "
                                    "shared base (dispositions.tsv)")
        d["common"] = bool(plan and plan["kind"] == "fwd" and plan["target"] == d["name"]
                           and onvif_forwards(d))

    def device_class(cls, kind):
        decl = [f"// Generated; included inside class {cls}."]
        chunks = {}
        for d in dev:
            s = d["sig"]
            if not s:
                continue
            if kind == "base":
                if not d["common"]:
                    continue
                decl.append(f"  {s.decl(d['name'])} override;")
                chunks.setdefault(d["slot"] // DEVICE_CHUNK, []).append(
                    f"{s.ret} {cls}::{d['name']}({s.params_text}) {{\n"
                    f"  return m_oZezeManager.{d['name']}({s.args()});\n}}\n")
                continue
            if d["common"] or (d["plan"] and d["plan"]["kind"] == "shared"):
                continue
            decl.append(f"  {s.decl(d['name'])} override;")
            if kind == "zeze":
                body = zeze_body(d)
                if body is None:
                    continue
                chunks.setdefault(d["slot"] // DEVICE_CHUNK, []).append(
                    f"{s.ret} {cls}::{d['name']}({unused_params(s, body)}) {{\n" + "\n".join(body) + "\n}\n")
                continue
            if (cls, d["name"]) in hand:
                continue
            body = []
            refuse = "o" in d["marks"]
            fixed = ONVIF_FIXED.get(d["name"])
            fwd = not refuse and "m" in d["marks"] and manager_has(d)
            own = not refuse and not fwd and fixed is None
            if own:
                # An ONVIF-own operation whose body is not written yet goes
                # through the unserved path and onto the unserved list.
                d["onvif_unserved"] = True
                body += unserved_call(s, ONVIF_BASE + d["slot"], f"CNetOnvif::{d['name']}")
            elif fixed is not None and s.ret in ("int32_t", "int"):
                body.append(f"  return {fixed};")
            elif refuse or fixed is not None:
                if s.ret in ("int32_t", "int"):
                    body.append(f"  return {NOT_SUPPORTED};")
                elif s.ret == "void":
                    pass
                else:
                    body.append("  return {};")
            elif fwd:
                body.append(f"  return m_oZezeManager.{d['name']}({s.args()});")
            else:
                call = unserved_expr(DEV_BASE + d["slot"], f"CNetZEZE::{d['name']}", s)
                if s.ret in ("int32_t", "int"):
                    body.append(f"  return {call};")
                elif s.ret == "void":
                    body.append(f"  (void){call};")
                else:
                    body.append(f"  (void){call};\n  return {{}};")
            used_names = " ".join(body)
            params = s.params_text
            if s.params and not any(re.search(rf"\b{n}\b", used_names) for _, n in s.params):
                params = ", ".join(f"{t} /*{n}*/" for t, n in s.params)
            text = f"{s.ret} {cls}::{d['name']}({params}) {{\n" + "\n".join(body) + "\n}\n"
            chunks.setdefault(d["slot"] // DEVICE_CHUNK, []).append(text)
        return decl, chunks

    for cls, kind, header, stem in [("CZezeDeviceObject", "base", "sdk/zeze/zeze_device_object.h",
                                     "zeze_device_object_ops"),
                                    ("CNetZEZE", "zeze", "sdk/zeze/net_zeze.h", "net_zeze_ops"),
                                    ("CNetOnvif", "onvif", "sdk/onvif/net_onvif.h", "net_onvif_ops")]:
        decl, chunks = device_class(cls, kind)
        w(f"{stem}.inc", "\n".join(decl) + "\n")
        for i in range(0, 1013 // DEVICE_CHUNK + 1):
            src = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.",
                   f'#include "{header}"', "", "namespace ns_RirIRE {", ""]
            src += chunks.get(i, [])
            src.append("}  // namespace ns_RirIRE")
            w(f"{stem}_{i}.cpp", "\n".join(src) + "\n")

    # tables for the tests
    t = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.",
         '#include "sdk/zeze/catalogue/catalogue_table.h"', "", "#include <cstring>", "", "namespace ns_RirIRE {", "",
         "const CatalogueDeviceOp kCatalogueDeviceOps[] = {"]
    for d in dev:
        t.append(f'  {{{d["slot"]}, "{d["name"]}", {d["group"]}, "{d["marks"]}", {str(bool(d["sig"])).lower()}}},')
    t.append("};\nconst size_t kCatalogueDeviceOpCount = sizeof(kCatalogueDeviceOps) / sizeof(kCatalogueDeviceOps[0]);\n")
    t.append("const CatalogueFamilyOp kCatalogueFamilyOps[] = {")
    for f in fam:
        t.append(f'  {{{f["id"]}, "{f["cls"]}", "{f["name"]}", "{",".join(sorted(f["marks"]))}", {str(bool(f["sig"])).lower()}}},')
    t.append("};\nconst size_t kCatalogueFamilyOpCount = sizeof(kCatalogueFamilyOps) / sizeof(kCatalogueFamilyOps[0]);\n")
    t.append("const CatalogueUnservedOp kCatalogueUnservedOps[] = {")
    n_unserved = 0
    for f in all_fam:
        if f["body_sig"] and (f["cls"], f["name"]) not in served:
            t.append(f'  {{{f["id"]}, "{f["cls"]}::{f["name"]}"}},')
            n_unserved += 1
    for d in dev:
        if d["plan"] and d["plan"]["kind"] in ("later", "unserved"):
            t.append(f'  {{{DEV_BASE + d["slot"]}, "CNetZEZE::{d["name"]}"}},')
            n_unserved += 1
    for d in dev:
        if d.get("onvif_unserved"):
            t.append(f'  {{{ONVIF_BASE + d["slot"]}, "CNetOnvif::{d["name"]}"}},')
            n_unserved += 1
    if n_unserved == 0:
        t.append("  {-1, \"\"},")
    t.append("};")
    t.append(f"const size_t kCatalogueUnservedOpCount = {n_unserved};\n")
    # The current list, for updating unserved_expected.txt by hand.
    unserved_names = re.findall(r'^  \{-?\d+, "([^"]+)"\},$', "\n".join(t), re.M)
    w("unserved_current.txt", "\n".join(unserved_names) + "\n")
    t.append("namespace {\nstruct OpKey {\n  const char *cls;\n  const char *name;\n};\nconst OpKey kOpKeys[] = {")
    for f in all_fam:
        t.append(f'  {{"{f["cls"]}", "{f["name"]}"}},')
    t.append("};\n}  // namespace\n")
    t.append("int catalogueFamilyOpId(const char *cls, const char *name) {")
    t.append("  for (size_t i = 0; i < sizeof(kOpKeys) / sizeof(kOpKeys[0]); ++i) {")
    t.append("    if (std::strcmp(kOpKeys[i].cls, cls) == 0 && std::strcmp(kOpKeys[i].name, name) == 0)")
    t.append("      return static_cast<int>(i);")
    t.append("  }\n  return -1;\n}\n")
    t.append("}  // namespace ns_RirIRE")
    w("catalogue_table.cpp", "\n".join(t) + "\n")

    # refusal calls for the tests: every [a] op on CNetZEZE, every [o] op on CNetOnvif
    c = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.",
         '#include "sdk/zeze/catalogue/refusal_calls.h"', '#include "sdk/zeze/net_zeze.h"',
         '#include "sdk/onvif/net_onvif.h"', "", "namespace ns_RirIRE {", ""]
    entries = []
    for cls, mark in [("CNetZEZE", "a"), ("CNetOnvif", "o")]:
        for d in dev:
            s = d["sig"]
            if not s or mark not in d["marks"]:
                continue
            fn = f"refuse_{cls}_{d['slot']}"
            body, ok = [], True
            args = []
            for i, (typ, nm) in enumerate(s.params):
                tt = typ.replace(" ", "")
                if tt.endswith("&") and "std::string" in tt:
                    body.append(f"  std::string a{i}(k.text);")
                    body.append(f"  k.strings.push_back(&a{i});")
                elif tt.endswith("&") and "CLoginInfo" in tt:
                    body.append(f"  CLoginInfo a{i}; a{i}.m_strServerIP = k.text;")
                    body.append(f"  k.logins.push_back(&a{i});")
                elif tt.endswith("&"):
                    ok = False
                    break
                elif tt.endswith("*"):
                    base = typ[:-1].strip()
                    body.append(f"  auto a{i} = reinterpret_cast<{base} *>(k.buffer({i}));")
                elif tt == "std::string":
                    body.append(f"  std::string a{i}(k.text);")
                else:
                    body.append(f"  {typ} a{i}{{}};")
                args.append(f"a{i}")
            if not ok:
                continue
            call = f"static_cast<{cls} *>(dev)->{d['name']}({', '.join(args)})"
            if s.ret in ("int32_t", "int"):
                body.append(f"  k.result = {call};")
            else:
                body.append(f"  (void){call};\n  k.result = {NOT_SUPPORTED};")
            body.append("  k.check();")
            c.append(f"static void {fn}(CZevAdoice *dev, RefusalCanary &k) {{\n" + "\n".join(body) + "\n}\n")
            entries.append(f'  {{"{cls}", {d["slot"]}, "{d["name"]}", {fn}}},')
    c.append("const RefusalCall kRefusalCalls[] = {\n" + "\n".join(entries) + "\n};")
    c.append(f"const size_t kRefusalCallCount = {len(entries)};\n")
    c.append("}  // namespace ns_RirIRE")
    w("refusal_calls.cpp", "\n".join(c) + "\n")

    # every slot of CNetZEZE with a call of it, for the tests
    def probe_call(d, code_param):
        s = d["sig"]
        body, expect, args, keep = [], [], [], []
        for i, (typ, nm) in enumerate(s.params):
            tt = typ.replace(" ", "")
            a = f"a{i}"
            if i == code_param:
                body.append(f"  {typ} {a} = static_cast<{typ}>(code);")
                args.append(a)
                continue
            if tt.endswith("&"):
                base = typ[:-1].strip()
                bare = re.sub(r"^const\s+", "", base)
                if bare == "std::string":
                    body.append(f'  std::string {a}("keep");')
                    keep.append(a)
                elif bare == "CLoginInfo":
                    body.append(f"  CLoginInfo {a};")
                else:
                    body.append(f"  auto &{a} = *reinterpret_cast<{bare} *>(p.slot({i}));")
                expect.append(f"{{&{a}, 0, SlotArg::kSameObject}}")
            elif tt.endswith("*"):
                body.append(f"  {typ} {a} = reinterpret_cast<{typ}>(p.slot({i}));")
                expect.append(f"{{&{a}, sizeof {a}, SlotArg::kValue}}")
            elif tt == "std::string":
                body.append(f'  std::string {a}("value{i}");')
                expect.append(f"{{&{a}, 0, SlotArg::kString}}")
            elif re.match(r"^TALVEX\w*CallBack\w*$", tt):
                body.append(f"  {typ} {a} = reinterpret_cast<{typ}>(reinterpret_cast<uintptr_t>(p.slot({i})));")
                expect.append(f"{{&{a}, sizeof {a}, SlotArg::kValue}}")
            elif tt == "bool":
                body.append(f"  bool {a} = true;")
                expect.append(f"{{&{a}, sizeof {a}, SlotArg::kValue}}")
            else:
                body.append(f"  {typ} {a} = static_cast<{typ}>({11 + i});")
                expect.append(f"{{&{a}, sizeof {a}, SlotArg::kValue}}")
            args.append(a)
        if d["plan"]["kind"] == "fwdextra":
            expect.append("{nullptr, 0, SlotArg::kAny}")
        body.append(f"  p.expect({{{', '.join(expect)}}});")
        call = f"dev->{d['name']}({', '.join(args)})"
        if s.ret in INT_RETURNS or s.ret == "bool":
            body.append(f"  const int64_t r = static_cast<int64_t>({call});")
        elif s.ret.endswith("*") or re.match(r"^TALVEX\w*CallBack\w*$", s.ret):
            body.append(f"  const int64_t r = static_cast<int64_t>(reinterpret_cast<intptr_t>({call}));")
        else:
            body.append(f"  (void){call};\n  const int64_t r = 0;")
        if keep:
            body.append("  p.stringsKept = " + " && ".join(f'{k} == "keep"' for k in keep) + ";")
        body.append("  return r;")
        return body

    sc_chunks, entries, fns = {}, [], []
    code_tables = []
    plan_of = {d["slot"]: d for d in dev}
    for slot in range(SLOT_COUNT):
        if slot in (0, 1):
            entries.append(f'  {{{slot}, "~CNetZEZE", SlotKind::kDestructor, -1, nullptr, 0, false, nullptr}},')
            continue
        d = plan_of.get(slot)
        if d is None:
            fail("device_ops.tsv", f"slot {slot} is missing")
        if not d["sig"]:
            entries.append(f'  {{{slot}, "{d["name"]}", SlotKind::kNoSignature, -1, nullptr, 0, false, nullptr}},')
            continue
        plan, s = d["plan"], d["sig"]
        k = plan["kind"]
        target, kind, code_param, codes = -1, None, -1, "nullptr, 0"

        def fam_target(f):
            if f is None or (f["cls"], f["name"]) in served or (f["marks"] & MANAGER_HAND_MARKS) \
                    or f.get("famsig"):
                return None
            return f["id"]
        if k == "203":
            kind = "kNotSupported"
        elif k == "noop":
            kind = "kNoOp"
        elif k == "null":
            kind = "kNull"
        elif k in ("hand", "shared"):
            kind = "kHand"
        elif k in ("later", "unserved"):
            kind, target = "kUnserved", DEV_BASE + slot
        elif k == "self":
            kind, target = "kUnserved", DEV_BASE + plan["other"]["slot"]
            if plan["other"]["plan"]["kind"] not in ("later", "unserved"):
                kind, target = "kForwardOpaque", -1
        elif k in ("fwd", "fwdextra"):
            t = fam_target(plan["fam"])
            kind, target = ("kForward", t) if t is not None else ("kForwardOpaque", -1)
        elif k == "dispatch":
            kind, code_param = "kDispatch", 1
            ids = [fam_target(f) for f in plan["fams"]]
            code_tables.append(f"const int kCodes{slot}[] = {{{', '.join(str(-1 if i is None else i) for i in ids)}}};")
            codes = f"kCodes{slot}, {len(ids)}"
        callable_ = kind not in ("kHand", "kForwardOpaque")
        fn = "nullptr"
        if callable_:
            fn = f"slotCall{slot}"
            sc_chunks.setdefault(slot // DEVICE_CHUNK, []).append(
                f"int64_t {fn}(CZevAdoice *dev, SlotProbe &p, int64_t code) {{\n"
                + ("  (void)code;\n" if code_param < 0 else "")
                + "\n".join(probe_call(d, code_param)) + "\n}\n")
            fns.append(fn)
        int_result = "true" if s.ret in INT_RETURNS else "false"
        entries.append(f'  {{{slot}, "{d["name"]}", SlotKind::{kind}, {target}, {codes}, {int_result}, {fn}}},')
    for i in range(0, SLOT_COUNT // DEVICE_CHUNK + 1):
        src = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.",
               '#include "sdk/zeze/catalogue/slot_calls.h"', '#include "sdk/device/zev_adoice.h"', "",
               "namespace ns_RirIRE {", ""]
        src += sc_chunks.get(i, [])
        src.append("}  // namespace ns_RirIRE")
        w(f"slot_calls_{i}.cpp", "\n".join(src) + "\n")
    t = ["// Generated by sdk/zeze/catalogue/generate.py; do not edit.",
         '#include "sdk/zeze/catalogue/slot_calls.h"', "", "namespace ns_RirIRE {", ""]
    t += [f"int64_t {fn}(CZevAdoice *dev, SlotProbe &p, int64_t code);" for fn in fns]
    t += [""] + code_tables + ["", "const SlotCall kSlotCalls[] = {"] + entries + ["};"]
    t.append("const size_t kSlotCallCount = sizeof(kSlotCalls) / sizeof(kSlotCalls[0]);\n")
    t.append("}  // namespace ns_RirIRE")
    w("slot_calls_table.cpp", "\n".join(t) + "\n")

    for name, text in W.items():
        path = os.path.join(out, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    with open(os.path.join(out, "generated.stamp"), "w") as f:
        f.write("\n".join(sorted(W)) + "\n")


if __name__ == "__main__":
    main()
