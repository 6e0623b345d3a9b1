// On-screen display through the Media service: the fixed OSD record of the
// flat interface mapped onto the device's list of OSD objects, and the
// extended list that mirrors that list entry by entry.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/onvif/media_onvif.h"
#include "sdk/onvif/onvif_osd.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr int kMaxOverlays = 6;
constexpr size_t kMaxOsdText = 67;
constexpr int kMaxPlainOsds = 7;
constexpr size_t kMaxExtendedOsds = 8;

const char *const kDateFormats[] = {"M/d/yyyy",      "MM/dd/yyyy",   "dd/MM/yyyy",
                                    "yyyy/MM/dd",    "yyyy-MM-dd",   "dddd, MMMM dd, yyyy",
                                    "MMMM dd, yyyy", "dd MMMM, yyyy"};
const struct {
  const char *text;
  int32_t code;
} kTimeFormats[] = {{"h:mm:ss tt", 1}, {"hh:mm:ss tt", 1}, {"H:mm:ss", 0}, {"HH:mm:ss", 0}};

bool startsWith(const char *text, const char *prefix) {
  return text != nullptr && strncmp(text, prefix, strlen(prefix)) == 0;
}

bool enabled(int32_t flag) { return (flag & 0xff) != 0; }

// The overlay's text, which need not be NUL-terminated within its 72 bytes.
std::string overlayText(const tagTALVEXOSDTextOverlay &o) {
  return std::string(o.text, strnlen(o.text, sizeof(o.text)));
}

void setOverlayText(tagTALVEXOSDTextOverlay &o, const char *text) {
  memset(o.text, 0, sizeof(o.text));
  if (text != nullptr) memcpy(o.text, text, std::min(strlen(text), kMaxOsdText));
}

// The request helpers: a fresh token on the call's context, then the call.
int getOSDs(COnvifCall &call, const std::string &sourceToken, _trt__GetOSDsResponse &rsp) {
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetOSDs req = {};
  req.ConfigurationToken = call.dup(sourceToken);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  return call.finish(call.invoke(soap_call___trt__GetOSDs, &req, &rsp), "Get OSD cfgs fail ");
}

int getOSD(COnvifCall &call, const std::string &token, tt__OSDConfiguration **osd) {
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetOSD req = {};
  req.OSDToken = call.dup(token);
  if (req.OSDToken == nullptr) return call.noMemory();
  _trt__GetOSDResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetOSD, &req, &rsp), "Get OSD Info fail");
  if (rc == 0) *osd = rsp.OSD;
  return rc;
}

int createOSD(COnvifCall &call, tt__OSDConfiguration *osd, std::string &token) {
  if (call.sign() != 0) return kOnvifFail;
  _trt__CreateOSD req = {};
  req.OSD = osd;
  _trt__CreateOSDResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trt__CreateOSD, &req, &rsp), "Create OSD fail");
  if (rc == 0 && rsp.OSDToken != nullptr) token = rsp.OSDToken;
  return rc;
}

int setOSD(COnvifCall &call, tt__OSDConfiguration *osd) {
  if (call.sign() != 0) return kOnvifFail;
  _trt__SetOSD req = {};
  req.OSD = osd;
  _trt__SetOSDResponse rsp = {};
  return call.finish(call.invoke(soap_call___trt__SetOSD, &req, &rsp), "Set OSD fail");
}

int deleteOSD(COnvifCall &call, const std::string &token) {
  if (call.sign() != 0) return kOnvifFail;
  _trt__DeleteOSD req = {};
  req.OSDToken = call.dup(token);
  if (req.OSDToken == nullptr) return call.noMemory();
  _trt__DeleteOSDResponse rsp = {};
  return call.finish(call.invoke(soap_call___trt__DeleteOSD, &req, &rsp), "Delete OSD fail");
}

// A Custom position at the grid point, allocated in the call's context.
tt__OSDPosConfiguration *customPosition(COnvifCall &call, tt__OSDPosConfiguration *position,
                                        int32_t locateX, int32_t locateY) {
  struct soap *soap = call.soap();
  if (position == nullptr) position = soap_new_tt__OSDPosConfiguration(soap);
  if (position == nullptr) return nullptr;
  position->Type = call.dup("Custom");
  position->Pos = soap_new_tt__Vector(soap);
  float *x = static_cast<float *>(soap_malloc(soap, sizeof(float)));
  float *y = static_cast<float *>(soap_malloc(soap, sizeof(float)));
  if (position->Type == nullptr || position->Pos == nullptr || x == nullptr || y == nullptr) {
    return nullptr;
  }
  _convertOSDPosition_(locateX, locateY, *x, *y);
  position->Pos->x = x;
  position->Pos->y = y;
  return position;
}

// What one part of the fixed record asks for.
struct OsdPart {
  bool isTime = false;
  bool on = false;
  int32_t locateX = 0;
  int32_t locateY = 0;
  int32_t timeFormat = 0;
  int32_t dateFormat = 0;
  std::string text;
};

// Sets the format texts of a date and time OSD; a code without text keeps
// what the OSD held.
int setFormats(COnvifCall &call, tt__OSDTextConfiguration *ts, const OsdPart &part) {
  std::string text;
  if (_convertDateFormat_(part.dateFormat, text) == 0) {
    ts->DateFormat = call.dup(text);
    if (ts->DateFormat == nullptr) return call.noMemory();
  }
  text.clear();
  if (_convertTimeFormat_(part.timeFormat, text) == 0) {
    ts->TimeFormat = call.dup(text);
    if (ts->TimeFormat == nullptr) return call.noMemory();
  }
  return 0;
}

// Creates, modifies or deletes the device OSD behind one part.
int setPart(COnvifCall &call, const std::string &sourceToken, const OsdPart &part,
            std::string &token) {
  struct soap *soap = call.soap();
  if (!part.on) return token.empty() ? 0 : deleteOSD(call, token);
  tt__OSDConfiguration *device = nullptr;
  if (!token.empty()) getOSD(call, token, &device);
  const bool modify = device != nullptr && (part.isTime || device->token != nullptr);
  const char *textType = part.isTime ? "DateAndTime" : "Plain";
  if (modify) {
    device->Position = customPosition(call, device->Position, part.locateX, part.locateY);
    if (device->Position == nullptr) return call.noMemory();
    if (device->TextString == nullptr) {
      device->TextString = soap_new_tt__OSDTextConfiguration(soap);
      if (device->TextString == nullptr) return call.noMemory();
      device->TextString->Type = call.dup(textType);
      if (device->TextString->Type == nullptr) return call.noMemory();
    }
    if (part.isTime) {
      if (int rc = setFormats(call, device->TextString, part)) return rc;
    } else {
      device->TextString->PlainText = call.dup(part.text);
      if (device->TextString->PlainText == nullptr) return call.noMemory();
    }
    return setOSD(call, device);
  }
  tt__OSDConfiguration *osd = soap_new_tt__OSDConfiguration(soap);
  if (osd == nullptr) return call.noMemory();
  osd->token = call.dup(token);
  osd->VideoSourceConfigurationToken = call.dup(sourceToken);
  osd->Type = tt__OSDType__Text;
  osd->Position = customPosition(call, nullptr, part.locateX, part.locateY);
  osd->TextString = soap_new_tt__OSDTextConfiguration(soap);
  if (osd->token == nullptr || osd->VideoSourceConfigurationToken == nullptr ||
      osd->Position == nullptr || osd->TextString == nullptr) {
    return call.noMemory();
  }
  osd->TextString->Type = call.dup(textType);
  if (osd->TextString->Type == nullptr) return call.noMemory();
  if (part.isTime) {
    if (int rc = setFormats(call, osd->TextString, part)) return rc;
  } else {
    osd->TextString->PlainText = call.dup(part.text);
    if (osd->TextString->PlainText == nullptr) return call.noMemory();
  }
  return createOSD(call, osd, token);
}

void placeOverlay(tagTALVEXOSDTextOverlay &o, const tt__OSDConfiguration &osd) {
  o.enable = 1;
  _getOSDPosition_(osd.Position, o.locateX, o.locateY);
  setOverlayText(o, osd.TextString->PlainText);
}

// The device's OSD list into the fixed record: the plain text OSD with token
// "1" (else the first plain text OSD) is the channel name, the first date
// and time OSD the clock, further plain text OSDs the overlays.
int osdListToConfig(const tt__OSDConfiguration *osds, int n, tagTALVEXOSDConfig &cfg,
                    COnvifOSDTokenInfo &tokens) {
  bool dateSeen = false;
  bool namePlaced = false;
  int plain = 0;
  int j = 0;
  tagTALVEXOSDTextOverlay pending = {};
  std::string pendingToken;
  for (int i = 0; i < n && osds != nullptr; ++i) {
    const tt__OSDConfiguration &osd = osds[i];
    if (osd.token == nullptr) {
      SDK_LOG_AS(4, "_getOSDCfgs_", "OSD token error.");
      return kOnvifFail;
    }
    const tt__OSDTextConfiguration *ts = osd.Type == tt__OSDType__Text ? osd.TextString : nullptr;
    const char *type = ts != nullptr ? ts->Type : nullptr;
    if (startsWith(type, "DateAndTime")) {
      if (dateSeen) continue;
      dateSeen = true;
      cfg.timeOSD.enable = 1;
      tokens.dateTimeToken = osd.token;
      _getOSDPosition_(osd.Position, cfg.timeOSD.locateX, cfg.timeOSD.locateY);
      _getOSDTimeFormat_(ts->TimeFormat, &cfg.timeOSD.timeFormat);
      _getOSDDateFormat_(ts->DateFormat, &cfg.timeOSD.dateFormat);
    } else if (startsWith(type, "Plain") && plain < kMaxPlainOsds) {
      if (strcmp(osd.token, "1") == 0) {
        placeOverlay(cfg.nameOSD, osd);
        tokens.nameToken = osd.token;
        namePlaced = true;
      } else if (!namePlaced) {
        placeOverlay(pending, osd);
        pendingToken = std::string(osd.token).substr(0, 63);
        namePlaced = true;
      } else {
        if (j < kMaxOverlays) {
          placeOverlay(cfg.textOverlay[j], osd);
          tokens.textTokens[j] = osd.token;
        }
        ++j;
      }
      ++plain;
    } else {
      SDK_LOG_AS(4, "_getOSDCfgs_", "The OSD token error : %s", osd.token);
    }
  }
  if (!enabled(cfg.nameOSD.enable)) {
    cfg.nameOSD = pending;
    tokens.nameToken = pendingToken;
  } else if (enabled(pending.enable)) {
    for (int k = 0; k < kMaxOverlays; ++k) {
      if (!enabled(cfg.textOverlay[k].enable)) {
        cfg.textOverlay[k] = pending;
        tokens.textTokens[k] = pendingToken;
        ++j;
        break;
      }
    }
  }
  if (!enabled(cfg.timeOSD.enable)) {
    cfg.timeOSD.locateX = 200;
    cfg.timeOSD.locateY = 200;
    cfg.timeOSD.timeFormat = 0;
    cfg.timeOSD.dateFormat = 4;
  }
  cfg.textNum = static_cast<int16_t>(std::min(j, kMaxOverlays));
  return 0;
}

}  // namespace

// ---- conversions ------------------------------------------------------------

int _getOSDPosition_(const tt__OSDPosConfiguration *position, int32_t &locateX, int32_t &locateY) {
  if (position == nullptr) {
    SDK_LOG(4, "Invalid OSD position : %p", static_cast<const void *>(position));
    return kOnvifInvalidArg;
  }
  float x = 0;
  float y = 0;
  if (position->Pos != nullptr && position->Pos->x != nullptr && position->Pos->y != nullptr) {
    x = *position->Pos->x;
    y = *position->Pos->y;
  } else if (startsWith(position->Type, "UpperLeft")) {
    x = -1, y = 1;
  } else if (startsWith(position->Type, "UpperRight")) {
    x = 1, y = 1;
  } else if (startsWith(position->Type, "LowerLeft")) {
    x = -1, y = -1;
  } else if (startsWith(position->Type, "LowerRight")) {
    x = 1, y = -1;
  } else {
    SDK_LOG(4, "Invalid OSD position, position type : %s",
            position->Type != nullptr ? position->Type : "");
    return kOnvifInvalidArg;
  }
  const auto tx = static_cast<int32_t>(x * 1000.0f);
  const auto ty = static_cast<int32_t>(y * 1000.0f);
  locateX = tx * 5000 / 1000 + 5000;
  locateY = 5000 - ty * 5000 / 1000;
  return 0;
}

int _convertOSDPosition_(int32_t locateX, int32_t locateY, float &x, float &y) {
  x = static_cast<float>(locateX - 5000) / 5000.0f;
  y = -static_cast<float>(locateY - 5000) / 5000.0f;
  return 0;
}

int _getOSDTimeFormat_(const char *text, int32_t *code) {
  if (text == nullptr || code == nullptr) return kOnvifInvalidArg;
  *code = 0;
  bool matched = false;
  for (const auto &row : kTimeFormats) {
    if (startsWith(text, row.text)) {
      *code = row.code;
      matched = true;
    }
  }
  if (!matched) {
    SDK_LOG(4, "Get OSD TimeFormat error, OSD TimeFormat type : %s", text);
    return kOnvifInvalidArg;
  }
  return 0;
}

int _getOSDDateFormat_(const char *text, int32_t *code) {
  if (code == nullptr) return 0;
  *code = 4;
  if (text == nullptr) return 0;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kDateFormats)); ++i) {
    if (startsWith(text, kDateFormats[i])) {
      *code = i;
      break;
    }
  }
  return 0;
}

int _convertTimeFormat_(int32_t code, std::string &text) {
  const char *found = nullptr;
  for (const auto &row : kTimeFormats) {
    if (row.code == code) found = row.text;
  }
  if (found == nullptr) {
    SDK_LOG(4, "Get OSD TimeFormat error, OSD TimeFormat type : %s", text.c_str());
    return kOnvifInvalidArg;
  }
  text = found;
  return 0;
}

int _convertDateFormat_(int32_t code, std::string &text) {
  if (code < 0 || code >= static_cast<int32_t>(std::size(kDateFormats))) {
    SDK_LOG(4, "Convert DateFormat error, DateFormat type : %d", code);
    return kOnvifInvalidArg;
  }
  text = kDateFormats[code];
  return 0;
}

// ---- the fixed record ---------------------------------------------------------

int CMediaOnvif::getOSDCfg(const std::string &sourceToken, tagTALVEXOSDConfig &cfg,
                           COnvifOSDTokenInfo &tokens) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getOSDCfg");
  if (int rc = call.open()) return rc;
  _trt__GetOSDsResponse rsp = {};
  if (getOSDs(call, sourceToken, rsp) != 0) return kOnvifFail;
  return osdListToConfig(rsp.OSDs, rsp.__sizeOSDs, cfg, tokens);
}

int CMediaOnvif::setOSDCfgs(const std::string &sourceToken, const tagTALVEXOSDConfig &cfg,
                            COnvifOSDTokenInfo &tokens) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "setOSDCfgs");
  if (int rc = call.open()) return rc;
  _trt__GetOSDsResponse probe = {};
  if (getOSDs(call, sourceToken, probe) != 0) return kOnvifFail;

  OsdPart time;
  time.isTime = true;
  time.on = enabled(cfg.timeOSD.enable);
  time.locateX = cfg.timeOSD.locateX;
  time.locateY = cfg.timeOSD.locateY;
  time.timeFormat = cfg.timeOSD.timeFormat;
  time.dateFormat = cfg.timeOSD.dateFormat;
  if (setPart(call, sourceToken, time, tokens.dateTimeToken) != 0) return kOnvifFail;

  auto textPart = [](const tagTALVEXOSDTextOverlay &o) {
    OsdPart part;
    part.on = enabled(o.enable);
    part.locateX = o.locateX;
    part.locateY = o.locateY;
    part.text = overlayText(o);
    return part;
  };
  if (setPart(call, sourceToken, textPart(cfg.nameOSD), tokens.nameToken) != 0) return kOnvifFail;
  // The record holds six overlays whatever its count says.
  const int count = std::clamp<int>(cfg.textNum, 0, kMaxOverlays);
  for (int k = 0; k < count; ++k) {
    if (setPart(call, sourceToken, textPart(cfg.textOverlay[k]), tokens.textTokens[k]) != 0) {
      return kOnvifFail;
    }
  }
  return 0;
}

// ---- the extended list ----------------------------------------------------------

int CMediaOnvif::getOsdCfgEx(const std::string &sourceToken, std::vector<COnvifOSDTextCfg> &list) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getOsdCfgEx");
  if (int rc = call.start()) return rc;
  _trt__GetOSDs req = {};
  req.ConfigurationToken = call.dup(sourceToken);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  _trt__GetOSDsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetOSDs, &req, &rsp),
                             "Failed to get OSD configurations ");
  if (rc != 0) return rc;
  const size_t n = std::min(static_cast<size_t>(std::max(rsp.__sizeOSDs, 0)), kMaxExtendedOsds);
  for (size_t i = 0; i < n && rsp.OSDs != nullptr; ++i) {
    const tt__OSDConfiguration &osd = rsp.OSDs[i];
    COnvifOSDTextCfg entry;
    if (osd.token == nullptr) {
      SDK_LOG(4, "OSD token error.");
      return kOnvifFail;
    }
    entry.token = osd.token;
    _getOSDPosition_(osd.Position, entry.position.min, entry.position.max);
    const tt__OSDTextConfiguration *ts = osd.Type == tt__OSDType__Text ? osd.TextString : nullptr;
    if (ts != nullptr && startsWith(ts->Type, "DateAndTime")) {
      entry.type = 0;
      if (ts->DateFormat != nullptr && ts->TimeFormat != nullptr) {
        char text[64] = {};
        snprintf(text, sizeof(text), "%s.%s", ts->DateFormat, ts->TimeFormat);
        entry.text = text;
      }
    } else if (ts != nullptr && startsWith(ts->Type, "Plain")) {
      entry.type = 1;
      if (ts->PlainText != nullptr) entry.text = ts->PlainText;
    }
    list.push_back(entry);
  }
  return 0;
}

int CMediaOnvif::setOsdCfgEx(const std::string &sourceToken,
                             const std::vector<COnvifOSDTextCfg> &list) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "setOsdCfgEx");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  for (const COnvifOSDTextCfg &entry : list) {
    tt__OSDConfiguration *osd = soap_new_tt__OSDConfiguration(soap);
    tt__OSDTextConfiguration *ts = soap_new_tt__OSDTextConfiguration(soap);
    if (osd == nullptr || ts == nullptr) return call.noMemory();
    osd->token = call.dup(entry.token);
    // The schema requires the configuration the OSD belongs to.
    osd->VideoSourceConfigurationToken = call.dup(sourceToken);
    osd->Type = tt__OSDType__Text;
    osd->Position = customPosition(call, nullptr, entry.position.min, entry.position.max);
    osd->TextString = ts;
    if (osd->token == nullptr || osd->VideoSourceConfigurationToken == nullptr ||
        osd->Position == nullptr) {
      return call.noMemory();
    }
    if (entry.type == 0) {
      const size_t dot = entry.text.find('.');
      ts->Type = call.dup("DateAndTime");
      ts->DateFormat = call.dup(dot == std::string::npos ? entry.text : entry.text.substr(0, dot));
      ts->TimeFormat = call.dup(dot == std::string::npos ? entry.text : entry.text.substr(dot + 1));
      if (ts->Type == nullptr || ts->DateFormat == nullptr || ts->TimeFormat == nullptr) {
        return call.noMemory();
      }
    } else if (entry.type == 1) {
      ts->Type = call.dup("Plain");
      ts->PlainText = call.dup(entry.text);
      if (ts->Type == nullptr || ts->PlainText == nullptr) return call.noMemory();
    } else {
      // A text configuration needs a type on the wire.
      ts->Type = call.dup("");
      if (ts->Type == nullptr) return call.noMemory();
    }
    if (int rc = setOSD(call, osd)) return rc;
  }
  return 0;
}

}  // namespace ns_RirIRE
