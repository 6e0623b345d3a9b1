// The PTZ family's control operations: moves and their stops, area and 3D
// positioning, absolute pan/tilt and zoom, calibration, home position, lens
// angle and capability.
#include <cstring>
#include <string>

#include "sdk/records/talvex_ptz_records.h"
#include "sdk/zeze/ptz_zeze_request.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using ptz_zeze::kNoBody;
using ptz_zeze::send;
using ptz_zeze::sendOnly;
using ptz_zeze::Verb;
using zeze_av::Reply;

namespace {

// Where a command's speed goes: which of "Para1".."Para3" carry it.
struct SpeedSlots {
  bool para1;
  bool para2;
  bool para3;
};

SpeedSlots speedSlotsOf(int32_t cmd) {
  switch (cmd) {
    case 0x0202:  // focus -
    case 0x0204:  // focus +
    case 0x0302:  // zoom in
    case 0x0304:  // zoom out
      return {false, false, true};
    case 0x0402:  // tilt up
    case 0x0404:  // tilt down
      return {false, true, false};
    case 0x0502:  // pan right
    case 0x0504:  // pan left
    case 0x1801:  // the device's own command
      return {true, false, false};
    case 0x0702:  // the diagonals
    case 0x0704:
    case 0x0802:
    case 0x0804: return {true, true, false};
    default:  // stops, switches and codes we do not know: the device judges
      return {false, false, false};
  }
}

struct MoveBody {
  int32_t cmd;
  int32_t para1;
  int32_t para2;
  int32_t para3;
};
constexpr ZezeField kMoveFields[] = {
    ZEZE_FIELD(MoveBody, cmd, "PTZCmd", Int32),
    ZEZE_FIELD(MoveBody, para1, "Para1", Int32),
    ZEZE_FIELD(MoveBody, para2, "Para2", Int32),
    ZEZE_FIELD(MoveBody, para3, "Para3", Int32),
};
constexpr ZezeTable kMove{kMoveFields, sizeof(MoveBody)};

using Area = tagTALVEXPTZAreaInfo;
constexpr ZezeField kAreaFields[] = {
    ZEZE_FIELD(Area, udwCenterPointX, "CenterPointX", UInt32),
    ZEZE_FIELD(Area, udwCenterPointY, "CenterPointY", UInt32),
    ZEZE_FIELD(Area, udwLengthX, "LengthX", UInt32),
    ZEZE_FIELD(Area, udwLengthY, "LengthY", UInt32),
    ZEZE_FIELD(Area, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Area, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kArea{kAreaFields, sizeof(Area)};

using AbsolutePT = tagTALVEXPTZAbsolutePTInfo;
constexpr ZezeField kAbsolutePTFields[] = {
    ZEZE_FIELD(AbsolutePT, fLongitude, "Longitude", Float),
    ZEZE_FIELD(AbsolutePT, fLatitude, "Latitude", Float),
};
constexpr ZezeTable kAbsolutePT{kAbsolutePTFields, sizeof(AbsolutePT)};

struct Zoom {
  float ratio;
};
constexpr ZezeField kZoomFields[] = {ZEZE_FIELD(Zoom, ratio, "ZoomRatio", Float)};
constexpr ZezeTable kZoom{kZoomFields, sizeof(Zoom)};

struct Orientation {
  int32_t direction;
};
constexpr ZezeField kOrientationFields[] = {ZEZE_FIELD(Orientation, direction, "Direction", Int32)};
constexpr ZezeTable kOrientation{kOrientationFields, sizeof(Orientation)};

using Guard = tagTALVEXPTZHomePosInfo;
constexpr ZezeField kGuardFields[] = {
    ZEZE_FIELD(Guard, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Guard, udwMode, "Mode", UInt32),
    ZEZE_FIELD(Guard, udwParam, "Param", UInt32),
    ZEZE_FIELD(Guard, udwTime, "Time", UInt32),
};
constexpr ZezeTable kGuard{kGuardFields, sizeof(Guard)};

using LensAngle = tagTALVEXPTZLensAngle;
constexpr ZezeField kLensAngleFields[] = {
    ZEZE_FIELD(LensAngle, fHorizontalAngle, "HorizontalAngle", Float),
    ZEZE_FIELD(LensAngle, fVerticalAngle, "VerticalAngle", Float),
};
constexpr ZezeTable kLensAngle{kLensAngleFields, sizeof(LensAngle)};

using PTZCap = tagTALVEXPTZCapInfo;
constexpr ZezeField kPTZCapFields[] = {
    ZEZE_FIELD(PTZCap, bIsSupportPTZ, "IsSupportPTZ", Flag),
    ZEZE_FIELD(PTZCap, bIsSupportRecordPatrol, "IsSupportRecordPatrol", Flag),
};
constexpr ZezeTable kPTZCap{kPTZCapFields, sizeof(PTZCap)};

template <class R>
std::string printed(const ZezeTable &table, const R &record) {
  return zezePrint(zezeWrite(table, record), true);
}

std::string areaBody(const tagTALVEXPTZAreaInfo &a) { return printed(kArea, a); }

}  // namespace

int32_t CPTZZEZE::ctrlPTZMove(int32_t dwChannel, int32_t dwPTZCmd, int32_t dwSpeed) {
  const SpeedSlots slots = speedSlotsOf(dwPTZCmd);
  const MoveBody move{dwPTZCmd, slots.para1 ? dwSpeed : 0, slots.para2 ? dwSpeed : 0,
                      slots.para3 ? dwSpeed : 0};
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/PTZCtrl", dwChannel),
                  printed(kMove, move));
}

int32_t CPTZZEZE::ptz3DPosition(int32_t dwChannel, tagTALVEXPTZAreaInfo *pstAreaInfo) {
  if (!pstAreaInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Position3D", dwChannel),
                  areaBody(*pstAreaInfo));
}

int32_t CPTZZEZE::ptzAreaZoomIn(int32_t dwChannel, tagTALVEXPTZAreaInfo *pstAreaInfo) {
  if (!pstAreaInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/AreaZoomIn", dwChannel),
                  areaBody(*pstAreaInfo));
}

int32_t CPTZZEZE::ptzAreaZoomOut(int32_t dwChannel, tagTALVEXPTZAreaInfo *pstAreaInfo) {
  if (!pstAreaInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/AreaZoomOut", dwChannel),
                  areaBody(*pstAreaInfo));
}

int32_t CPTZZEZE::getPTZAbsolutePTInfo(int32_t dwChannel,
                                       tagTALVEXPTZAbsolutePTInfo *pstAbsolutePTInfo) {
  if (!pstAbsolutePTInfo) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%d/PTZ/AbsoluteMove", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kAbsolutePT, *pstAbsolutePTInfo);
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZAbsolutePTInfo(int32_t dwChannel,
                                       tagTALVEXPTZAbsolutePTInfo *pstAbsolutePTInfo) {
  if (!pstAbsolutePTInfo) return kZezeInvalidParam;
  return sendOnly(
      *this, __func__, Verb::Put,
      formatText("/ZEZE/V1.0/Channels/%u/PTZ/AbsoluteMove", static_cast<unsigned>(dwChannel)),
      printed(kAbsolutePT, *pstAbsolutePTInfo));
}

int32_t CPTZZEZE::getPTZAbsoluteZoomInfo(int32_t dwChannel, float *pfZoomRatio) {
  if (!pfZoomRatio) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%d/PTZ/AbsoluteZoom", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  Zoom zoom{*pfZoomRatio};
  zezeRead(reply.data, kZoom, zoom);
  *pfZoomRatio = zoom.ratio;
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZAbsoluteZoomInfo(int32_t dwChannel, float fZoomRatio) {
  return sendOnly(
      *this, __func__, Verb::Put,
      formatText("/ZEZE/V1.0/Channels/%u/PTZ/AbsoluteZoom", static_cast<unsigned>(dwChannel)),
      printed(kZoom, Zoom{fZoomRatio}));
}

int32_t CPTZZEZE::PTZCalibrate(int32_t dwChannel, int32_t *pdwDirection) {
  if (!pdwDirection) return kZezeInvalidParam;
  return sendOnly(
      *this, __func__, Verb::Put,
      formatText("/ZEZE/V1.0/Channels/%u/PTZ/Orientation", static_cast<unsigned>(dwChannel)),
      printed(kOrientation, Orientation{*pdwDirection}));
}

int32_t CPTZZEZE::getPTZGuardInfo(int32_t dwChannel, tagTALVEXPTZHomePosInfo *pstHomePosInfo) {
  if (!pstHomePosInfo) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Guard", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kGuard, *pstHomePosInfo);
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZGuardInfo(int32_t dwChannel, tagTALVEXPTZHomePosInfo *pstHomePosInfo) {
  if (!pstHomePosInfo) return kZezeInvalidParam;
  // A caller's BOOL may hold any byte; the device knows 0 and 1, and only
  // the low bit has ever counted.
  Guard guard;
  std::memcpy(&guard, pstHomePosInfo, sizeof guard);
  unsigned char enabled = 0;
  std::memcpy(&enabled, &guard.bEnabled, 1);
  enabled &= 1;
  std::memcpy(&guard.bEnabled, &enabled, 1);
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Guard", dwChannel),
                  printed(kGuard, guard));
}

int32_t CPTZZEZE::getPTZLensangle(int32_t dwChannel, tagTALVEXPTZLensAngle *pstLensAngle) {
  if (!pstLensAngle) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%d/PTZ/LensAngle", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLensAngle, *pstLensAngle);
  return kZezeOk;
}

int32_t CPTZZEZE::getPTZCapability(int32_t dwChannel, tagTALVEXPTZCapInfo *pstPTZCapInfo) {
  if (!pstPTZCapInfo) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%u/PTZ/Capabilities", static_cast<unsigned>(dwChannel)),
           kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPTZCap, *pstPTZCapInfo);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfPtzZeze() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kMove", &kMove},
      {"kArea", &kArea},
      {"kAbsolutePT", &kAbsolutePT},
      {"kZoom", &kZoom},
      {"kOrientation", &kOrientation},
      {"kGuard", &kGuard},
      {"kLensAngle", &kLensAngle},
      {"kPTZCap", &kPTZCap},
  };
  return kAll;
}

}  // namespace ns_RirIRE
