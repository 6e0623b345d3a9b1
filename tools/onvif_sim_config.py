"""Stateful configuration operations of the simulated ONVIF device
(tools/onvif_sim.py mixes Ops into its handler ahead of the other modules).

Scenario keys (SCENARIO, merged into the simulator's scenario):
  masks_stateful  true: CreatePrivacyMask, SetPrivacyMask and
                  DeletePrivacyMask of the extension service change
                  "plus_masks" (created masks get the tokens Mask_1, Mask_2,
                  ... in order); false leaves them to tools/onvif_sim_plus.py
  mask_next       the number of the next created mask's token
"""

SCENARIO = {
    "masks_stateful": False,
    "mask_next": 1,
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


class Ops:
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
