// The PTZ family's control operations: moves and their stops, area and 3D
// positioning, absolute pan/tilt and zoom, calibration, home position, lens
// angle and capability.
#include <cstring>
#include <string>

#include "sdk/records/talvex_ptz_records.h"
#include "sdk/zeze/ptz_zeze_request.h"

namespace ns_RirIRE {

using ptz_zeze::kNoBody;
using ptz_zeze::send;
using ptz_zeze::sendOnly;
using ptz_zeze::Verb;
using zeze_av::addNumber;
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

std::string printed(cJSON *obj) { return zeze_av::printBody(obj, true); }

std::string areaBody(const tagTALVEXPTZAreaInfo &a) {
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "CenterPointX", a.udwCenterPointX);
  addNumber(obj, "CenterPointY", a.udwCenterPointY);
  addNumber(obj, "LengthX", a.udwLengthX);
  addNumber(obj, "LengthY", a.udwLengthY);
  addNumber(obj, "Width", a.udwWidth);
  addNumber(obj, "Height", a.udwHeight);
  return printed(obj);
}

}  // namespace

int32_t CPTZZEZE::ctrlPTZMove(int32_t dwChannel, int32_t dwPTZCmd, int32_t dwSpeed) {
  const SpeedSlots slots = speedSlotsOf(dwPTZCmd);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "PTZCmd", dwPTZCmd);
  addNumber(obj, "Para1", slots.para1 ? dwSpeed : 0);
  addNumber(obj, "Para2", slots.para2 ? dwSpeed : 0);
  addNumber(obj, "Para3", slots.para3 ? dwSpeed : 0);
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/PTZCtrl", dwChannel), printed(obj));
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
  GetFloat(reply.data, "Longitude", pstAbsolutePTInfo->fLongitude);
  GetFloat(reply.data, "Latitude", pstAbsolutePTInfo->fLatitude);
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZAbsolutePTInfo(int32_t dwChannel,
                                       tagTALVEXPTZAbsolutePTInfo *pstAbsolutePTInfo) {
  if (!pstAbsolutePTInfo) return kZezeInvalidParam;
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Longitude", pstAbsolutePTInfo->fLongitude);
  addNumber(obj, "Latitude", pstAbsolutePTInfo->fLatitude);
  return sendOnly(
      *this, __func__, Verb::Put,
      formatText("/ZEZE/V1.0/Channels/%u/PTZ/AbsoluteMove", static_cast<unsigned>(dwChannel)),
      printed(obj));
}

int32_t CPTZZEZE::getPTZAbsoluteZoomInfo(int32_t dwChannel, float *pfZoomRatio) {
  if (!pfZoomRatio) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%d/PTZ/AbsoluteZoom", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  GetFloat(reply.data, "ZoomRatio", *pfZoomRatio);
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZAbsoluteZoomInfo(int32_t dwChannel, float fZoomRatio) {
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "ZoomRatio", fZoomRatio);
  return sendOnly(
      *this, __func__, Verb::Put,
      formatText("/ZEZE/V1.0/Channels/%u/PTZ/AbsoluteZoom", static_cast<unsigned>(dwChannel)),
      printed(obj));
}

int32_t CPTZZEZE::PTZCalibrate(int32_t dwChannel, int32_t *pdwDirection) {
  if (!pdwDirection) return kZezeInvalidParam;
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Direction", *pdwDirection);
  return sendOnly(
      *this, __func__, Verb::Put,
      formatText("/ZEZE/V1.0/Channels/%u/PTZ/Orientation", static_cast<unsigned>(dwChannel)),
      printed(obj));
}

int32_t CPTZZEZE::getPTZGuardInfo(int32_t dwChannel, tagTALVEXPTZHomePosInfo *pstHomePosInfo) {
  if (!pstHomePosInfo) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Guard", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "Enabled", pstHomePosInfo->bEnabled);
  GetUINT32(reply.data, "Mode", pstHomePosInfo->udwMode);
  GetUINT32(reply.data, "Param", pstHomePosInfo->udwParam);
  GetUINT32(reply.data, "Time", pstHomePosInfo->udwTime);
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZGuardInfo(int32_t dwChannel, tagTALVEXPTZHomePosInfo *pstHomePosInfo) {
  if (!pstHomePosInfo) return kZezeInvalidParam;
  // A caller's BOOL may hold any byte; the device knows 0 and 1.
  unsigned char enabled = 0;
  std::memcpy(&enabled, &pstHomePosInfo->bEnabled, 1);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Enabled", enabled & 1);
  addNumber(obj, "Mode", pstHomePosInfo->udwMode);
  addNumber(obj, "Param", pstHomePosInfo->udwParam);
  addNumber(obj, "Time", pstHomePosInfo->udwTime);
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Guard", dwChannel), printed(obj));
}

int32_t CPTZZEZE::getPTZLensangle(int32_t dwChannel, tagTALVEXPTZLensAngle *pstLensAngle) {
  if (!pstLensAngle) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%d/PTZ/LensAngle", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  GetFloat(reply.data, "HorizontalAngle", pstLensAngle->fHorizontalAngle);
  GetFloat(reply.data, "VerticalAngle", pstLensAngle->fVerticalAngle);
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
  GetBool(reply.data, "IsSupportPTZ", pstPTZCapInfo->bIsSupportPTZ);
  GetBool(reply.data, "IsSupportRecordPatrol", pstPTZCapInfo->bIsSupportRecordPatrol);
  return kZezeOk;
}

}  // namespace ns_RirIRE
