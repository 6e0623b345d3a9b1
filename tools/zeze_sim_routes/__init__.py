"""Route tables of the ZEZE families for zeze_sim.py.

Every family module here (listed in FAMILIES) holds:
  STATE   the family's start state: a dict of JSON values. PUT /__sim/config
          {"family_state": {"<family>": {...}}} replaces keys of it; requests
          that change settings (a PUT of a configuration) write it, so a
          later GET answers what was set. /__sim/reset brings it back.
  ROUTES  a list of Route: method, path pattern (a regular expression over
          the path, groups handed to the handler), the handler, the body
          members a request must carry, and which reply members are counts
          and flags (for the knobs below).

A handler gets a Request and returns the reply's "Data" (a dict), or Raw(http
status, text or bytes, headers, content_type) for a reply that is not an
envelope (an HTML error page, a non-JSON 200, a file, a redirect), or
Envelope(status, data, created) for a device status code of its own (and a
"CreatedID" beside "Data").

Knobs, in the settings under "knobs" (PUT /__sim/config {"knobs": {...}}),
applied to the replies of these routes whose path matches "knobs_path" (a
regular expression; all of them when it is absent):
  num_off        n: every count member of the reply is off its array by n
  missing        ["Member", ...]: those members are left out, at any depth
  true           true: flag members go out as JSON true/false, not 1/0
  strings        true: every number goes out as its decimal text
  status         n: the envelope carries StatusCode n together with "Data"
  refuse_key_once  true: the next request answers 60068 (the device refused
                 a secret), then the knob clears itself
A request whose JSON body lacks a required member is answered with StatusCode
MISSING_MEMBER and changes nothing.
"""

import copy
import json
import re
import urllib.parse

MISSING_MEMBER = 40001
KEY_REFUSED = 60068


def _literal_head(pattern):
    """The text every path the pattern matches starts with ("" when unsure):
    the characters before its first special one, less one that a quantifier
    after it makes optional, and nothing when it has a top-level "|"."""
    depth = 0
    for ch in pattern:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif ch == "|" and depth == 0:
            return ""
    head = []
    for ch in pattern:
        if ch in "?*{":
            return "".join(head[:-1])
        if ch in ".^$+[]\\|()":
            break
        head.append(ch)
    return "".join(head)


class Route:
    """A route's expression is compiled when a path first gets past its
    literal head: the tests start the simulator over a thousand times, and
    compiling all of its routes' expressions was a fifth of each start."""

    def __init__(self, method, pattern, handler, required=(), counts=(), flags=()):
        self.method = method
        self.source = "^" + pattern + "$"
        self.head = _literal_head(pattern)
        self._pattern = None
        self.handler = handler
        self.required = tuple(required)
        self.counts = tuple(counts)
        self.flags = tuple(flags)

    @property
    def pattern(self):
        if self._pattern is None:
            self._pattern = re.compile(self.source)
        return self._pattern

    def match(self, path):
        if not path.startswith(self.head):
            return None
        return self.pattern.match(path)


class Raw:
    def __init__(self, status, text, headers=None, content_type=None, close=False):
        self.status = status
        self.close = close                # the connection closes after the reply
        self.text = text                  # str, bytes or an iterable of bytes
        self.headers = list(headers or [])  # extra (name, value) reply headers
        self.content_type = content_type  # default text/plain


class Envelope:
    def __init__(self, status, data=None, created=None):
        self.status = status
        self.data = {} if data is None else data
        self.created = created  # "CreatedID" of the envelope, when not None


class Request:
    def __init__(self, method, path, query, body, match, state, device=None, settings=None):
        self.device = device    # the simulated device (its key; the lock is held)
        self.settings = settings  # the device's settings (the Digest account)
        self.method = method
        self.path = path
        self.query = query      # {"Name": "value"} of the query (last value wins)
        self.raw_query = ""     # the query as it was sent
        self.raw = body         # the request body's bytes
        self.match = match      # the path pattern's match
        self.state = state      # the family's state (changes persist)

    @property
    def key(self):
        """The device key, for routes that decrypt secrets (the lock is held)."""
        return self.device.key

    def json(self):
        try:
            doc = json.loads(self.raw.decode("utf-8") or "null")
        except (ValueError, UnicodeDecodeError):
            return None
        return doc

    def group(self, n):
        return self.match.group(n)


# The family modules use the classes above.
from . import system  # noqa: E402
from . import system_config  # noqa: E402
from . import upgrade_run  # noqa: E402
from . import system_devices  # noqa: E402
from . import audio_file  # noqa: E402
from . import security  # noqa: E402
from . import network  # noqa: E402
from . import org  # noqa: E402
from . import platform  # noqa: E402
from . import pos  # noqa: E402
from . import storage  # noqa: E402
from . import io  # noqa: E402
from . import netif  # noqa: E402
from . import image  # noqa: E402
from . import alarm  # noqa: E402
from . import platform_res  # noqa: E402
from . import event  # noqa: E402
from . import media_config  # noqa: E402
from . import pacs  # noqa: E402
from . import display  # noqa: E402
from . import display2  # noqa: E402
from . import platform_wall  # noqa: E402
from . import display_scenes  # noqa: E402
from . import smart  # noqa: E402
from . import ptz  # noqa: E402
from . import people_lib  # noqa: E402
from . import smart_flow  # noqa: E402
from . import smart_faces  # noqa: E402
from . import smart_parking  # noqa: E402
from . import ipm  # noqa: E402
from . import ipm2  # noqa: E402
from . import upgrade_info  # noqa: E402
from . import diagnosis  # noqa: E402
import zeze_sim_alarms  # noqa: E402
import zeze_sim_linkage  # noqa: E402

# The firmware versions come before the system families, whose stored
# paths and camera list they answer; a scripted upgrade run answers the
# upgrade paths before the system_config family (which it leaves them to
# when unscripted).
FAMILIES = {"upgrade_info": upgrade_info,
            "alarm_records": zeze_sim_alarms, "system": system,
            "upgrade_run": upgrade_run, "system_config": system_config,
            "audio_file": audio_file,
            # A scripted diagnosis run answers its paths before the system
            # devices family (which it leaves them to when unscripted).
            "diagnosis": diagnosis,
            "system_devices": system_devices, "security": security, "network": network,
            "org": org, "platform": platform, "pos": pos, "storage": storage, "io": io,
            "netif": netif, "image": image,
            # An alarm input's scripted linkage comes before the alarm store.
            "linkage": zeze_sim_linkage, "alarm": alarm,
            "platform_res": platform_res, "event": event,
            "media_config": media_config, "pacs": pacs,
            # The decoder's own settings and the platform's walls come before
            # the display family's wall routes, whose wall segment is any text.
            "display2": display2, "platform_wall": platform_wall, "display": display,
            "display_scenes": display_scenes, "smart": smart,
            "people_lib": people_lib, "smart_flow": smart_flow,
            "ptz": ptz, "smart_faces": smart_faces, "smart_parking": smart_parking,
            "ipm": ipm, "ipm2": ipm2}


def _envelope(status, data, created=None):
    response = {"ResponseCode": 0, "StatusCode": status,
                "StatusString": "OK" if status == 0 else "Failed", "Data": data}
    if created is not None:
        response["CreatedID"] = created
    return {"Response": response}


def _walk(value, fn):
    if isinstance(value, dict):
        return {k: _walk(v, fn) for k, v in fn(value).items()}
    if isinstance(value, list):
        return [_walk(v, fn) for v in value]
    return value


def _apply_knobs(route, data, knobs):
    num_off = int(knobs.get("num_off") or 0)
    missing = set(knobs.get("missing") or [])
    as_true = bool(knobs.get("true"))

    def per_object(obj):
        out = {}
        for key, value in obj.items():
            if key in missing:
                continue
            if num_off and key in route.counts and isinstance(value, int):
                value = value + num_off
            if as_true and key in route.flags and value in (0, 1) and not isinstance(value, bool):
                value = bool(value)
            out[key] = value
        return out

    data = _walk(data, per_object)
    if knobs.get("strings"):
        def strings(value):
            if isinstance(value, bool):
                return value
            if isinstance(value, (int, float)):
                return repr(value)
            if isinstance(value, dict):
                return {k: strings(v) for k, v in value.items()}
            if isinstance(value, list):
                return [strings(v) for v in value]
            return value
        data = strings(data)
    return data


def dispatch(handler, device, settings, path, body):
    """(http status, JSON object or text) for a family route, None when no
    route matches. Runs under the device's lock: the state is shared by all
    connections."""
    method = handler.command
    for name, module in FAMILIES.items():
        for route in module.ROUTES:
            if route.method != method:
                continue
            match = route.match(path)
            if match is None:
                continue
            return _serve(handler, device, name, module, route, match, path, body)
    return None


def _serve(handler, device, name, module, route, match, path, body):
    query = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(handler.path).query,
                                        keep_blank_values=True))
    with device.lock:
        settings = device.settings
        states = settings.setdefault("family_state", {})
        state = states.setdefault(name, {})
        for key, value in module.STATE.items():
            if key not in state:
                state[key] = copy.deepcopy(value)
        knobs = settings.get("knobs") or {}
        scoped = not knobs.get("knobs_path") or re.search(knobs["knobs_path"], path)
        if scoped and knobs.get("refuse_key_once"):
            knobs["refuse_key_once"] = False
            return 200, _envelope(KEY_REFUSED, {})
        request = Request(method=handler.command, path=path, query=query, body=body, match=match,
                          state=state, device=device, settings=settings)
        request.raw_query = urllib.parse.urlsplit(handler.path).query
        request.host = handler.headers.get("Host", "")
        if route.required:
            doc = request.json()
            if not isinstance(doc, dict) or any(m not in doc for m in route.required):
                return 200, _envelope(MISSING_MEMBER, {})
        answer = route.handler(request)
        if isinstance(answer, Raw):
            if answer.headers or answer.content_type or isinstance(answer.text, bytes):
                return answer.status, answer
            return answer.status, answer.text
        status, created = 0, None
        if isinstance(answer, Envelope):
            status, created, answer = answer.status, answer.created, answer.data
        data = copy.deepcopy(answer if answer is not None else {})
        if scoped and knobs:
            data = _apply_knobs(route, data, knobs)
            if knobs.get("status") is not None:
                status = int(knobs["status"])
        return 200, _envelope(status, data, created)
