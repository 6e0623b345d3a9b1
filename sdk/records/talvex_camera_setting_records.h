// Records of the camera settings an ONVIF login reaches: network protocol
// ports, focus, IR-cut filter, defogging, and the cross-line and intrusion
// rules of the analytics service.
//
// Fixed layout shared with C callers in natural alignment; the sizes the
// flat interface's buffers are checked against are asserted below.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_records.h"

// ---- network protocol ports -------------------------------------------------

#define TALVEX_MAX_UPNP_PORTS 16

// ---- imaging ------------------------------------------------------------------

struct tagTALVEXFocusInfo {
  int32_t dwFocusMode;  // 1 automatic, 2 manual
  uint8_t byRes[16];
};

struct tagTALVEXIrCutFilterInfo {
  int32_t dwIrCutFilterMode;  // 0 on, 1 off, 2 auto
  uint8_t byRes[16];
};

struct tagTALVEXDefoggingInfo {
  int32_t dwDefoggingMode;  // 0 on, 1 off
  float fDefoggingLevel;
  uint8_t byRes[64];
};

// ---- cross-line and intrusion rules --------------------------------------------

// A point in the device's own coordinates, passed through unscaled.
struct tagTALVEXPoint {
  int32_t dwX;
  int32_t dwY;
};

#define TALVEX_MAX_CROSS_LINES 4
#define TALVEX_MAX_INTRUSION_AREAS 4
#define TALVEX_MAX_AREA_POINTS 14

struct tagTALVEXCrossLineInfo {
  int32_t bEnable;  // lowest byte counts
  int32_t dwSensitivity;
  int32_t dwTriggerDirection;
  tagTALVEXPoint stStartPoint;
  tagTALVEXPoint stEndPoint;
};

struct tagTALVEXCrossLineAlarmInfo {
  int32_t bEnable;
  tagTALVEXCrossLineInfo astLines[TALVEX_MAX_CROSS_LINES];
  uint8_t byRes[64];
};

struct tagTALVEXIntrusionAreaInfo {
  int32_t bEnable;
  int32_t dwSensitivity;
  int32_t dwThreshold;  // seconds
  int32_t dwPercent;
  int32_t dwPointNum;
  tagTALVEXPoint astPoints[TALVEX_MAX_AREA_POINTS];
};

struct tagTALVEXIntrusionAlarmInfo {
  int32_t bEnable;
  tagTALVEXIntrusionAreaInfo astAreas[TALVEX_MAX_INTRUSION_AREAS];
  uint8_t byRes[64];
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXFocusInfo) == 20, "focus record size");
static_assert(sizeof(tagTALVEXIrCutFilterInfo) == 20, "IR-cut record size");
static_assert(sizeof(tagTALVEXDefoggingInfo) == 72, "defogging record size");
static_assert(sizeof(tagTALVEXCrossLineAlarmInfo) == 180, "cross-line record size");
static_assert(sizeof(tagTALVEXIntrusionAlarmInfo) == 596, "intrusion record size");
#endif

#ifdef __cplusplus
#include <list>

#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_records.h"

namespace ns_RirIRE {

// Find object of the relay outputs: the query appends in reply order.
class CAlarmOutputQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXAlarmOutputInfo> m_lstAlarmOutput;
};

}  // namespace ns_RirIRE
#endif
