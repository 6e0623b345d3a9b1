// The ONVIF device object's pan-tilt-zoom control: moves, stops, focus,
// auxiliary switches, presets, preset tours, area positioning, home
// position, absolute move and status; the maker's commands go to its ZEZE
// manager.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_ptz_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kCodeInvalid = 102;
constexpr int32_t kCodeNotSupported = 203;
constexpr int32_t kAreaZoomIn = 0x1101;
constexpr int32_t kAreaZoomOut = 0x1102;
// Characters of a created track's name copied back to the caller.
constexpr int32_t kTrackNameCopy = 7;

// The flat records these operations take through untyped pointers.
struct PTZArea {
  int32_t beginX;
  int32_t beginY;
  int32_t endX;
  int32_t endY;
};
struct PTZPosition {
  float pan;
  float tilt;
  float zoom;
};
struct PTZStatusRecord {
  float pan;
  float tilt;
  float zoom;
  int32_t panTiltState;
  int32_t zoomState;
};

// Continuous moves: command, pan sign, tilt sign, zoom sign.
struct MoveRow {
  int32_t command;
  int8_t pan;
  int8_t tilt;
  int8_t zoom;
};
constexpr MoveRow kMoves[] = {
    {0x0302, 0, 0, 1}, {0x0304, 0, 0, -1}, {0x0402, 0, 1, 0},  {0x0404, 0, -1, 0},
    {0x0502, 1, 0, 0}, {0x0504, -1, 0, 0}, {0x0702, -1, 1, 0}, {0x0704, -1, -1, 0},
    {0x0802, 1, 1, 0}, {0x0804, 1, -1, 0},
};

const MoveRow *findMove(int32_t command) {
  for (const MoveRow &row : kMoves) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

// Auxiliary switches and the texts a device may announce for them; the
// heater-off text comes in either form.
struct AuxRow {
  int32_t command;
  const char *text;
  const char *otherText;
};
constexpr AuxRow kAux[] = {
    {0x0A01, "tt:Wiper|On", nullptr},        {0x0A02, "tt:Wiper|Off", nullptr},
    {0x0B01, "tt:Lamp|On", nullptr},         {0x0B02, "tt:Lamp|Off", nullptr},
    {0x0C01, "tt:Heater|On", nullptr},       {0x0C02, "Heater|Off", "tt:Heater|Off"},
    {0x0E01, "tt:SnowRemoving|On", nullptr}, {0x0E02, "tt:SnowRemoving|Off", nullptr},
};

const AuxRow *findAux(int32_t command) {
  for (const AuxRow &row : kAux) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

bool isStop(int32_t command) {
  return command == 0x0301 || command == 0x0303 || command == 0x0901 || command == 0x0908 ||
         command == 0x0909;
}
bool isZezeOnly(int32_t command) {
  return (command >= 0x0101 && command <= 0x0104) || command == 0x1801;
}

// A preset or tour token read as its number: its leading digits, 0 without.
int32_t tokenNumber(const std::string &token) {
  if (token.empty() || token[0] < '0' || token[0] > '9') return 0;
  return static_cast<int32_t>(std::strtoul(token.c_str(), nullptr, 10));
}

std::string numberToken(int32_t number) { return std::to_string(static_cast<uint32_t>(number)); }

}  // namespace

// A command the ONVIF services refuse falls back to the maker's request; a
// command only that request knows goes there directly. Either way the
// request goes out once: a device that refused it is not asked again.
int32_t CNetOnvif::ctrlPTZMove(int32_t dwChannel, int32_t dwPTZCmd, int32_t dwSpeed) {
  // A command only the maker's request knows starts as one the ONVIF side
  // did not take.
  int32_t rc = kCodeInvalid;
  if (findMove(dwPTZCmd) != nullptr) {
    rc = ptzContinusMove(dwChannel, dwPTZCmd, dwSpeed);
  } else if (isStop(dwPTZCmd)) {
    rc = stopPTZ(dwChannel, dwPTZCmd);
  } else if (dwPTZCmd == 0x0202 || dwPTZCmd == 0x0204) {
    rc = ptzFocusIn(dwChannel, dwPTZCmd, dwSpeed);
  } else if (dwPTZCmd == 0x0201 || dwPTZCmd == 0x0203 || dwPTZCmd == 0x0907) {
    rc = stopFocus(dwChannel);
  } else if (findAux(dwPTZCmd) != nullptr) {
    rc = ctrlPTZAuxCmd(dwChannel, dwPTZCmd);
  } else if (!isZezeOnly(dwPTZCmd)) {
    return kCodeInvalid;
  }
  if (rc == 0) return 0;
  rc = m_oZezeManager.ctrlPTZMove(dwChannel, dwPTZCmd, dwSpeed);
  if (rc == 0) return 0;
  SDK_LOG(4, "PTZ control fail, retcode : %d, %s", rc,
          channelLogContext(dwChannel, ", Command Type : %d", dwPTZCmd).c_str());
  return rc;
}

int32_t CNetOnvif::ptzProfileToken(int32_t channel, const char *line, const char *function,
                                   std::string &token) {
  const int32_t rc = getProfileToken(channel, 0, token);
  if (rc != 0) SDK_LOG_AS(4, function, "%s", line);
  return rc;
}

int32_t CNetOnvif::focusSource(int32_t channel, const char *what, const char *function,
                               std::string &source) {
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoIn *in = getChnVideoIn(channel);
    if (in == nullptr) return kCodeInvalid;
    source = in->videoSourceToken;
  }
  if (source.empty()) {
    SDK_LOG_AS(4, function, "%s. Can not find the res, video source token is empty, %s", what,
               channelLogContext(channel, ", stream type : %d", 0).c_str());
    return kCodeInvalid;
  }
  return 0;
}

int32_t CNetOnvif::ptzContinusMove(int32_t channel, int32_t command, int32_t speed) {
  std::string token;
  int32_t rc = ptzProfileToken(channel, "PTZ move fail, get profile token fail", __func__, token);
  if (rc != 0) return rc;
  const MoveRow *row = findMove(command);
  const float v = static_cast<float>(speed) / 9.0f;
  COnvifPTZVector velocity;
  velocity.panX = row->pan * v;
  velocity.tiltY = row->tilt * v;
  velocity.zoomX = row->zoom * v;
  rc = m_onvifManager.continuousMovePTZ(token, velocity);
  if (rc != 0) {
    SDK_LOG(4, "Continus move PTZ fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", Command Type : %d", command).c_str());
  }
  return rc;
}

int32_t CNetOnvif::stopPTZ(int32_t channel, int32_t command) {
  std::string token;
  int32_t rc = ptzProfileToken(channel, "Stop PTZ. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  COnvifPTZStop stop;
  stop.panTilt = command != 0x0909;
  stop.zoom = command != 0x0908;
  return m_onvifManager.stopPTZ(token, stop);
}

int32_t CNetOnvif::ptzFocusIn(int32_t channel, int32_t command, int32_t speed) {
  std::string source;
  if (int32_t rc = focusSource(channel, "PTZ focus in", __func__, source)) return rc;
  const float v = static_cast<float>(speed) / 9.0f;
  COnvifFocusMove move;
  move.continuousSpeed = command == 0x0204 ? v : -v;
  const int32_t rc = m_onvifManager.moveImagingFocus(source, move);
  if (rc != 0) {
    SDK_LOG(4, "PTZ focus in. Move imaging focus fail, retcode : %d, %s", rc,
            logContext(channel).c_str());
  }
  return rc;
}

int32_t CNetOnvif::stopFocus(int32_t channel) {
  std::string source;
  if (int32_t rc = focusSource(channel, "Stop imaging focus", __func__, source)) return rc;
  const int32_t rc = m_onvifManager.stopImagingFocus(source);
  if (rc != 0) {
    SDK_LOG(4, "Stop imaging focus fail, retcode : %d, %s", rc, logContext(channel).c_str());
  }
  return rc;
}

std::string CNetOnvif::checkPTZAux(int32_t channel, int32_t command) {
  const AuxRow *row = findAux(command);
  if (row == nullptr) {
    SDK_LOG(4, "Not find this PTZ AuxCmd, %s",
            channelLogContext(channel, ", Command Type : %d", command).c_str());
    return std::string();
  }
  CReadLockGuard guard(m_videoInLock);
  auto it = m_mapVideoIn.find(channel);
  CVideoInParam *param = nullptr;
  if (it != m_mapVideoIn.end()) {
    for (CVideoInParam &p : it->second.streams) {
      if (p.streamType == 0) param = &p;
    }
  }
  if (param == nullptr) return row->text;
  const COnvifPTZNode &node = param->ptzNode;
  const int32_t names = std::min(node.auxCommandCount, COnvifPTZNode::kMaxAuxCommands);
  for (int32_t i = 0; i < names; ++i) {
    const char *name = node.auxCommands[i];
    if (std::strcmp(name, row->text) == 0) return row->text;
    if (row->otherText != nullptr && std::strcmp(name, row->otherText) == 0) return row->otherText;
  }
  SDK_LOG(4, "No find this PTZ AuxCmd, %s",
          channelLogContext(channel, ", Command Type : %d", command).c_str());
  return std::string();
}

int32_t CNetOnvif::ctrlPTZAuxCmd(int32_t channel, int32_t command) {
  std::string profile;
  std::string nodeToken;
  COnvifPTZNode node;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(channel), 0);
    if (param == nullptr) return kCodeInvalid;
    profile = param->profileToken;
    if (profile.empty()) {
      SDK_LOG(4, "PTZ auxiliary. Can not find the res, profile token is empty, %s",
              channelLogContext(channel, ", stream type : %d", 0).c_str());
      return kCodeInvalid;
    }
    node = param->ptzNode;
    nodeToken = param->ptz.nodeToken;
  }
  if (node.nodeRead == 0) {
    int32_t rc = m_onvifManager.getPTZNode(nodeToken, node);
    if (rc != 0) {
      SDK_LOG(4, "PTZ auxiliary. Get PTZ Node fail, retcode : %d, %s", rc,
              channelLogContext(channel, ", Command Type : %d", command).c_str());
      return rc;
    }
    node.nodeRead = 1;
    if (node.auxCommandCount <= 0) {
      SDK_LOG(4, "PTZ auxiliary. Not support any PTZ auxiliary commonds, %s",
              logContext(channel).c_str());
      return kCodeNotSupported;
    }
    CWriteLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(channel), 0);
    if (param == nullptr) return kCodeInvalid;
    param->ptzNode = node;
  }
  const std::string text = checkPTZAux(channel, command);
  if (text.empty()) {
    SDK_LOG(4, "PTZ auxiliary. Not support this PTZ auxiliary commonds, %s",
            channelLogContext(channel, ", commond type : %d", command).c_str());
    return kCodeNotSupported;
  }
  const int32_t rc = m_onvifManager.sendPTZAuxiliaryCommond(profile, text);
  if (rc != 0) {
    SDK_LOG(4, "Send ptz auxiliary commond fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", commond type : %d", command).c_str());
  }
  return rc;
}

int32_t CNetOnvif::getPTZPresetList(int32_t dwChannel, tagTALVEXPTZPresetList *pstPresetList) {
  if (pstPresetList == nullptr) return kCodeInvalid;
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "Get PTZ preset list. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  auto list = std::make_unique<COnvifPTZPresetList>();
  rc = m_onvifManager.getPTZPresets(token, *list);
  if (rc != 0) {
    SDK_LOG(4, "Get PTZ preset list fail, retcode : %d, %s", rc, logContext(dwChannel).c_str());
    return rc;
  }
  // The count says what the device has; the array holds the first 256.
  pstPresetList->dwSize = std::max(list->total, list->count);
  const int32_t filled = std::min(list->count, kTalvexPTZPresetMax);
  for (int32_t i = 0; i < filled; ++i) {
    tagTALVEXPTZPresetInfo &out = pstPresetList->astPreset[i];
    out.dwPresetID = tokenNumber(list->presets[i].token);
    CopyText(list->presets[i].name.c_str(), sizeof out.szPresetName, out.szPresetName);
  }
  return 0;
}

int32_t CNetOnvif::ctrlPTZPreset(int32_t dwChannel, uint32_t udwPresetCmd,
                                 tagTALVEXPTZPresetInfo *pstPresetInfo) {
  if (pstPresetInfo == nullptr) return kCodeInvalid;
  // Only set, remove and go exist; anything else is the caller's mistake.
  if (udwPresetCmd > 2) return kCodeInvalid;
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "PTZ preset control. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  const std::string preset = numberToken(pstPresetInfo->dwPresetID);
  const std::string name(pstPresetInfo->szPresetName,
                         strnlen(pstPresetInfo->szPresetName, sizeof pstPresetInfo->szPresetName));
  if (udwPresetCmd == 0) {
    rc = m_onvifManager.setPTZPreset(token, name, preset);
  } else if (udwPresetCmd == 1) {
    rc = m_onvifManager.removePTZPreset(token, preset);
  } else {
    rc = m_onvifManager.gotoPTZPreset(token, preset);
  }
  if (rc != 0) {
    SDK_LOG(4, "PTZ Preset fail, retcode : %d, %s", rc,
            channelLogContext(dwChannel, ", Command Type : %d", static_cast<int32_t>(udwPresetCmd))
                .c_str());
  }
  return rc;
}

int32_t CNetOnvif::getPTZCruiseList(int32_t dwChannel, tagTALVEXPTZCruiseList *pstCruiseList) {
  if (pstCruiseList == nullptr) return kCodeInvalid;
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "Get PTZ curise list. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  auto list = std::make_unique<COnvifPTZPresetTourList>();
  rc = m_onvifManager.getPTZPresetTours(token, *list);
  if (rc != 0) {
    SDK_LOG(4, "Get PTZ preset tour fail, retcode : %d, %s", rc, logContext(dwChannel).c_str());
    return rc;
  }
  const int32_t count =
      std::min({list->count, COnvifPTZPresetTourList::kMaxTours, kTalvexPTZCruiseMax});
  pstCruiseList->dwSize = count;
  for (int32_t i = 0; i < count; ++i) {
    const COnvifPTZPresetTour &tour = list->tours[i];
    tagTALVEXPTZCruiseInfo &out = pstCruiseList->astCruiseInfo[i];
    out.dwCruiseID = tokenNumber(tour.token);
    CopyText(tour.name.c_str(), sizeof out.szCruiseName, out.szCruiseName);
    const int32_t steps =
        std::min({tour.spotCount, COnvifPTZPresetTour::kMaxSpots, kTalvexPTZCruiseActionMax});
    out.dwActionNum = steps;
    for (int32_t j = 0; j < steps; ++j) {
      out.astActions[j].dwPresetID = tokenNumber(tour.spots[j].presetToken);
      out.astActions[j].dwDuration = tour.spots[j].stayTime;
      out.astActions[j].dwPara1 = tour.spots[j].speed;
    }
  }
  return 0;
}

int32_t CNetOnvif::ctrlPTZCruise(int32_t dwChannel, uint32_t udwCruiseCmd,
                                 tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (pstCruiseInfo == nullptr) return kCodeInvalid;
  // Create, modify, delete, start and stop exist; anything else is the
  // caller's mistake.
  if (udwCruiseCmd > 4) return kCodeInvalid;
  std::string token;
  int32_t rc = ptzProfileToken(dwChannel, "PTZ curise. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  auto tour = std::make_unique<COnvifPTZPresetTour>();
  tour->token = numberToken(pstCruiseInfo->dwCruiseID);
  tour->name.assign(pstCruiseInfo->szCruiseName,
                    strnlen(pstCruiseInfo->szCruiseName, sizeof pstCruiseInfo->szCruiseName));
  const int32_t steps =
      std::max(0, std::min({pstCruiseInfo->dwActionNum, COnvifPTZPresetTour::kMaxSpots,
                            kTalvexPTZCruiseActionMax}));
  tour->spotCount = steps;
  for (int32_t j = 0; j < steps; ++j) {
    tour->spots[j].presetToken = numberToken(pstCruiseInfo->astActions[j].dwPresetID);
    tour->spots[j].stayTime = pstCruiseInfo->astActions[j].dwDuration;
    tour->spots[j].speed = pstCruiseInfo->astActions[j].dwPara1;
  }
  switch (udwCruiseCmd) {
    case 0: {
      std::string created;
      rc = m_onvifManager.createPTZPresetTour(token, created);
      if (rc != 0) {
        SDK_LOG(4, "Create ptz preset tour fail, retcode : %d, %s", rc,
                logContext(dwChannel).c_str());
        return rc;
      }
      tour->token = created;
      rc = m_onvifManager.modifyPTZTour(token, *tour);
      break;
    }
    case 1: rc = m_onvifManager.modifyPTZTour(token, *tour); break;
    case 2: rc = m_onvifManager.removePTZPresetTour(token, tour->token); break;
    case 3: rc = m_onvifManager.startPTZPresetTour(token, tour->token); break;
    default: rc = m_onvifManager.stopPTZPresetTour(token, tour->token); break;
  }
  if (rc != 0) {
    SDK_LOG(4, "PTZ preset tour fail, retcode : %d, %s", rc,
            channelLogContext(dwChannel, ", commond type : %d", static_cast<int32_t>(udwCruiseCmd))
                .c_str());
  }
  return rc;
}

// The channel's main profile token and its track cruise capacity, asked of
// the device while unknown and kept, so that a device offering none is not
// asked again; 203 when it offers none.
int32_t CNetOnvif::trackCruiseToken(int32_t channel, const TrackCruiseLines &lines,
                                    const char *function, std::string &token) {
  int32_t cap = -1;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoIn *in = getChnVideoIn(channel);
    CVideoInParam *param = getVideoInParam(in, 0);
    if (param == nullptr) return kCodeInvalid;
    token = param->profileToken;
    if (token.empty()) {
      SDK_LOG_AS(4, function, "%s. Can not find the res, profile token is empty, %s", lines.what,
                 channelLogContext(channel, ", stream type : %d", 0).c_str());
      return kCodeInvalid;
    }
    cap = in->trackCruiseCap;
  }
  if (cap == -1) {
    const int32_t rc = m_onvifManager.getTrackOptions(token, cap);
    if (rc != 0) {
      SDK_LOG_AS(4, function, "Get PTZ curise %s options fail, retcode : %d, %s", lines.options, rc,
                 logContext(channel).c_str());
      return rc;
    }
    CWriteLockGuard guard(m_videoInLock);
    CVideoIn *in = getChnVideoIn(channel);
    if (in == nullptr) return kCodeInvalid;
    in->trackCruiseCap = cap;
  }
  if (cap <= 0) {
    SDK_LOG_AS(4, function, "Not support %strack cruise, track curise cap count : %d", lines.none,
               cap);
    return kCodeNotSupported;
  }
  return 0;
}

int32_t CNetOnvif::getPTZTrackCruiseList(int32_t dwChannel, void *pstTrackList) {
  if (pstTrackList == nullptr) return kCodeInvalid;
  std::string token;
  int32_t rc =
      trackCruiseToken(dwChannel, {"Get PTZ track curise list", "track", ""}, __func__, token);
  if (rc != 0) return rc;
  rc = m_onvifManager.getTracks(token, *static_cast<COnvifTrackNameList *>(pstTrackList));
  if (rc != 0) {
    SDK_LOG(4, "Get PTZ curise tracks fail, retcode : %d, %s", rc, logContext(dwChannel).c_str());
  }
  return rc;
}

int32_t CNetOnvif::ptzTrackCruise(int32_t dwChannel, int32_t dwTrackCmd, char *pszTrackName) {
  if (pszTrackName == nullptr) return kCodeInvalid;
  // Only start, stop, record, stop recording, create and delete exist.
  if (dwTrackCmd < 0x1001 || dwTrackCmd > 0x1006) return kCodeInvalid;
  std::string token;
  int32_t rc = trackCruiseToken(dwChannel, {"PTZ track curise", "tour", "PTZ "}, __func__, token);
  if (rc != 0) return rc;
  const std::string name = pszTrackName;
  switch (dwTrackCmd) {
    case 0x1001: return m_onvifManager.operateTrack(token, name, 1);
    case 0x1002: return m_onvifManager.operateTrack(token, name, 2);
    case 0x1003: return m_onvifManager.recordTrack(token, name, 1);
    case 0x1004: return m_onvifManager.recordTrack(token, name, 2);
    case 0x1005: {
      std::string created;
      rc = m_onvifManager.createTrack(token, created);
      if (rc == 0) CopyText(created.c_str(), kTrackNameCopy + 1, pszTrackName);
      return rc;
    }
    default: return m_onvifManager.deleteTrack(token, name);
  }
}

// The ZEZE form by number: ONVIF devices have none.
int32_t CNetOnvif::ptzTrackCruise(int32_t /*dwChannel*/, int32_t /*dwTrackCmd*/,
                                  tagTALVEXPTZTrackInfo * /*pstTrackInfo*/) {
  return kCodeNotSupported;
}

int32_t CNetOnvif::operatePTZArea(int32_t dwChannel, void *pstArea) {
  if (pstArea == nullptr) return kCodeInvalid;
  const PTZArea *in = static_cast<const PTZArea *>(pstArea);
  // From the picture grid (origin top left) to a centred one, y upwards.
  const int32_t area[4] = {in->beginX - 5000, 5000 - in->beginY, in->endX - 5000, 5000 - in->endY};
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "Operate PTZ area. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  const int32_t command = area[0] < area[2] ? kAreaZoomIn : kAreaZoomOut;
  return m_onvifManager.operatePTZArea(token, area, command);
}

int32_t CNetOnvif::areaByCentre(int32_t channel, const tagTALVEXPTZAreaInfo *area, bool zoomOut) {
  if (area == nullptr) return kCodeInvalid;
  const int32_t x = static_cast<int32_t>(area->udwCenterPointX);
  const int32_t y = static_cast<int32_t>(area->udwCenterPointY);
  const int32_t halfW = static_cast<int32_t>(area->udwLengthX / 2);
  const int32_t halfH = static_cast<int32_t>(area->udwLengthY / 2);
  PTZArea rect = {x - halfW, y - halfH, x + halfW, y + halfH};
  // A zoom-out is the rectangle dragged right to left, which the device
  // reads as the zoom-out command.
  if (zoomOut) std::swap(rect.beginX, rect.endX);
  return operatePTZArea(channel, &rect);
}

int32_t CNetOnvif::ptz3DPosition(int32_t dwChannel, tagTALVEXPTZAreaInfo *pstAreaInfo) {
  return areaByCentre(dwChannel, pstAreaInfo, false);
}

int32_t CNetOnvif::ptzAreaZoomIn(int32_t dwChannel, tagTALVEXPTZAreaInfo *pstAreaInfo) {
  return areaByCentre(dwChannel, pstAreaInfo, false);
}

int32_t CNetOnvif::ptzAreaZoomOut(int32_t dwChannel, tagTALVEXPTZAreaInfo *pstAreaInfo) {
  return areaByCentre(dwChannel, pstAreaInfo, true);
}

int32_t CNetOnvif::ctrlPTZHomePosition(int32_t dwChannel, int32_t dwCommand) {
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "PTZ home position. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  if (dwCommand == 0) {
    rc = m_onvifManager.setPTZHomePosition(token);
  } else if (dwCommand == 1) {
    rc = m_onvifManager.gotoPTZHomePosition(token, COnvifPTZVector());
  } else {
    return 0;
  }
  if (rc != 0) {
    SDK_LOG(4, "PTZ home position fail, retcode : %d, %s", rc,
            channelLogContext(dwChannel, ", Command Type : %d", dwCommand).c_str());
  }
  return rc;
}

int32_t CNetOnvif::absoluteMovePTZ(int32_t dwChannel, void *pstPosition) {
  if (pstPosition == nullptr) return kCodeInvalid;
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "Absolute Move PTZ. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  const PTZPosition *pos = static_cast<const PTZPosition *>(pstPosition);
  COnvifPTZAbsoluteMove move;
  move.position.panX = pos->pan;
  move.position.tiltY = pos->tilt;
  move.position.zoomX = pos->zoom;
  return m_onvifManager.absoluteMovePTZ(token, move);
}

int32_t CNetOnvif::getPTZStatus(int32_t dwChannel, void *pstStatus) {
  if (pstStatus == nullptr) return kCodeInvalid;
  std::string token;
  int32_t rc =
      ptzProfileToken(dwChannel, "Get PTZ status. Get profile token fail.", __func__, token);
  if (rc != 0) return rc;
  COnvifPTZStatus status;
  rc = m_onvifManager.getPTZStatus(token, status);
  if (rc != 0) {
    SDK_LOG(4, "Get PTZ status fail.retcode : %d, %s", rc, logContext(dwChannel).c_str());
    return rc;
  }
  PTZStatusRecord *out = static_cast<PTZStatusRecord *>(pstStatus);
  out->pan = status.position.panX;
  out->tilt = status.position.tiltY;
  out->zoom = status.position.zoomX;
  out->panTiltState = status.panTiltMoveState;
  out->zoomState = status.zoomMoveState;
  return 0;
}

int32_t CNetOnvif::ctrlPTZGuardInfo(int32_t dwChannel, int32_t dwCommand,
                                    tagTALVEXPTZHomePosInfo *pstHomePosInfo) {
  if (dwCommand == 0) return m_oZezeManager.getPTZGuardInfo(dwChannel, pstHomePosInfo);
  if (dwCommand == 1) return m_oZezeManager.setPTZGuardInfo(dwChannel, pstHomePosInfo);
  return kCodeInvalid;
}

}  // namespace ns_RirIRE
