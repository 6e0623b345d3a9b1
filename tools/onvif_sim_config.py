"""Stateful configuration operations of the simulated ONVIF device
(tools/onvif_sim.py mixes Ops into its handler ahead of the other modules).

Scenario keys (SCENARIO, merged into the simulator's scenario):
  masks_stateful  true: CreatePrivacyMask, SetPrivacyMask and
                  DeletePrivacyMask of the extension service change
                  "plus_masks" (created masks get the tokens Mask_1, Mask_2,
                  ... in order); false leaves them to tools/onvif_sim_plus.py
  mask_next       the number of the next created mask's token
  motion_cells    list of active [row, column] cells that "@cells" item
                  values of analytics rules stand for (see MotionOps)
"""

import base64
import copy

SCENARIO = {
    "masks_stateful": False,
    "mask_next": 1,
    "motion_cells": None,
}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def mask_points(req):
    """The [x, y] corners of the first mask area in a request."""
    points = []
    for el in req.iter():
        if local(el.tag) == "Point" and el.get("x") is not None and el.get("y") is not None:
            points.append([float(el.get("x")), float(el.get("y"))])
    return points


def mask_token(req):
    """The token a mask request names: the PrivacyMaskToken text or the
    token attribute of its PrivacyMask element."""
    for el in req.iter():
        if local(el.tag) == "PrivacyMaskToken" and el.text:
            return el.text.strip()
        if local(el.tag) == "PrivacyMask" and el.get("token"):
            return el.get("token")
    return None


class MaskOps:
    """Operation handlers; `self` is onvif_sim's request handler."""

    def config_flag(self, key):
        with self.dev.lock:
            return bool(self.dev.scn.get(key))

    def op_PlusCreatePrivacyMask(self, req, attachments):
        if not self.config_flag("masks_stateful"):
            return super().op_PlusCreatePrivacyMask(req, attachments)
        points = mask_points(req)
        with self.dev.lock:
            number = self.dev.scn.get("mask_next", 1)
            self.dev.scn["mask_next"] = number + 1
            token = "Mask_%d" % number
            self.dev.scn["plus_masks"] = self.dev.scn["plus_masks"] + [
                {"token": token, "points": points}]
        self.plus_reply("CreatePrivacyMask",
                        "<tpl:PrivacyMaskToken>%s</tpl:PrivacyMaskToken>" % token)

    def op_PlusSetPrivacyMask(self, req, attachments):
        if not self.config_flag("masks_stateful"):
            return super().op_PlusSetPrivacyMask(req, attachments)
        token = mask_token(req)
        points = mask_points(req)
        with self.dev.lock:
            masks = [dict(m) for m in self.dev.scn["plus_masks"]]
            for m in masks:
                if m.get("token") == token:
                    m["points"] = points
            self.dev.scn["plus_masks"] = masks
        self.plus_reply("SetPrivacyMask")

    def op_PlusDeletePrivacyMask(self, req, attachments):
        if not self.config_flag("masks_stateful"):
            return super().op_PlusDeletePrivacyMask(req, attachments)
        token = mask_token(req)
        with self.dev.lock:
            self.dev.scn["plus_masks"] = [m for m in self.dev.scn["plus_masks"]
                                          if m.get("token") != token]
        self.plus_reply("DeletePrivacyMask")


# ---- motion cells: the cell-motion text of a 22 x 18 grid, written from the
# ---- encoding's definition (one bit per cell, PackBits, Base64).
MOTION_COLUMNS = 22
MOTION_ROWS = 18


def packbits(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 128 and data[i + run] == data[i]:
            run += 1
        if run > 1:
            out += bytes([257 - run, data[i]])
            i += run
            continue
        start = i
        i += 1
        while i < len(data) and i - start < 128 and \
                not (i + 1 < len(data) and data[i + 1] == data[i]):
            i += 1
        out += bytes([i - start - 1]) + data[start:i]
    return bytes(out)


def unpackbits(data):
    out = bytearray()
    i = 0
    while i < len(data):
        n = data[i]
        i += 1
        if n < 128:
            out += data[i:i + n + 1]
            i += n + 1
        elif n > 128:
            out += bytes([data[i]]) * (257 - n)
            i += 1
    return bytes(out)


def encode_cells(cells):
    """Active [row, column] cells as the cell-motion text."""
    bits = bytearray(50)
    for row, col in cells:
        k = row * MOTION_COLUMNS + col
        bits[k // 8] |= 0x80 >> (k % 8)
    return base64.b64encode(packbits(bytes(bits))).decode()


def decode_cells(text):
    """The active [row, column] cells of a cell-motion text, sorted."""
    bits = unpackbits(base64.b64decode(text))
    cells = []
    for k in range(min(len(bits) * 8, MOTION_ROWS * MOTION_COLUMNS)):
        if bits[k // 8] & (0x80 >> (k % 8)):
            cells.append([k // MOTION_COLUMNS, k % MOTION_COLUMNS])
    return cells


class MotionOps:
    """Analytics rules whose "@cells" item values stand for "motion_cells"
    (a list of active [row, column] cells) in the cell-motion text; a
    ModifyRules stores the rules' items as received in "rules_written"
    ({rule name: {item: value}}) and the cells of every ActiveCell item,
    decoded, in "motion_cells_written"."""

    def op_GetRules(self, req, attachments):
        with self.dev.lock:
            rules = copy.deepcopy(self.dev.scn.get("analytics", {}).get("rules", []))
            cells = self.dev.scn.get("motion_cells")
        if cells is None:
            return super().op_GetRules(req, attachments)
        text = encode_cells(cells)
        for rule in rules:
            rule["simple"] = [[n, text if v == "@cells" else v] for n, v in rule.get("simple", [])]
        self.ev_reply("tan", "GetRules", self.configs_xml("Rule", rules))

    def op_ModifyRules(self, req, attachments):
        written = {}
        cells = None
        for rule in req.iter():
            if local(rule.tag) != "Rule":
                continue
            items = {}
            for item in rule.iter():
                if local(item.tag) == "SimpleItem":
                    items[item.get("Name")] = item.get("Value")
                    if "ActiveCell" in (item.get("Name") or ""):
                        cells = decode_cells(item.get("Value") or "")
            written[rule.get("Name")] = items
        with self.dev.lock:
            self.dev.scn["rules_written"] = written
            if cells is not None:
                self.dev.scn["motion_cells_written"] = cells
        super().op_ModifyRules(req, attachments)


class Ops(MotionOps, MaskOps):
    """Everything this module adds to the handler."""
