// A wall's screens as a whole: zooming a window's split screen, one pane's
// decode state, the link that drives the wall's screens, and switching them
// on and off by hand, after a delay or by a timer.
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_caps.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

using Zoom = tagTALVEXXWScreenZoom;
constexpr ZezeField kZoomFields[] = {
    ZEZE_FIELD(Zoom, udwOperatedType, "OperatedType", UInt32),
    ZEZE_FIELD(Zoom, udwOperatedMode, "OperatedMode", UInt32),
    ZEZE_FIELD(Zoom, udwSplitScreenIndex, "SplitScreenIndex", UInt32),
};
constexpr ZezeTable kZoomTable{kZoomFields, sizeof(Zoom)};

using Ctrl = tagTALVEXXWSceenCtrlParam;
constexpr ZezeField kCtrlFields[] = {
    ZEZE_FIELD(Ctrl, udwControlType, "ControlType", UInt32),
    ZEZE_FIELD(Ctrl, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(Ctrl, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(Ctrl, szIPv6Address, "IPv6Address", Text),
    ZEZE_FIELD(Ctrl, szDomainName, "DomainName", Text),
    ZEZE_FIELD(Ctrl, udwPort, "Port", UInt32),
    ZEZE_FIELD(Ctrl, udwComID, "ComID", UInt32),
    ZEZE_FIELD(Ctrl, udwProtocol, "Protocol", UInt32),
};
constexpr ZezeTable kCtrlTable{kCtrlFields, sizeof(Ctrl)};

using Manual = tagTALVEXXWManualSwitchPower;
constexpr ZezeField kManualFields[] = {
    ZEZE_FIELD(Manual, udwOperateTYPE, "OperateTYPE", UInt32),
};
constexpr ZezeTable kManualTable{kManualFields, sizeof(Manual)};

using Delay = tagTALVEXXWDelaySwitchPower;
constexpr ZezeField kDelayFields[] = {
    ZEZE_FIELD(Delay, udwOperateTYPE, "OperateTYPE", UInt32),
    ZEZE_FIELD(Delay, udwDelayTime, "DelayTime", UInt32),
};
constexpr ZezeTable kDelayTable{kDelayFields, sizeof(Delay)};

using Timing = tagTALVEXXWTimingSwitchPower;
constexpr ZezeField kTimingFields[] = {
    ZEZE_FIELD(Timing, bPowerOnEnabled, "PowerOnEnabled", Flag),
    ZEZE_FIELD(Timing, bPowerOffEnabled, "PowerOffEnabled", Flag),
    ZEZE_FIELD(Timing, szPowerOnTime, "PowerOnTime", Text),
    ZEZE_FIELD(Timing, szPowerOffTime, "PowerOffTime", Text),
};
constexpr ZezeTable kTimingTable{kTimingFields, sizeof(Timing)};

// "/TVWalls/<code or ID><tail>"; a code the path cannot carry gives 102.
int wallPath(const char *name, const char *code, uint32_t id, const char *tail, std::string &path) {
  std::string wall;
  const int rc = xwWallSegment(code, id, wall);
  if (rc != kZezeOk) {
    SDK_LOG_AS(4, name, "Invalid param, TV wall code refused");
    return rc;
  }
  path = std::string(kWalls) + "/" + wall + tail;
  return kZezeOk;
}

}  // namespace

int32_t CDisplayZEZE::zoomXWScreen(uint32_t udwTVWallID, uint32_t udwWndID,
                                   tagTALVEXXWScreenZoom *pstScreenZoom) {
  if (pstScreenZoom == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("%s/%u/Scenes/Windows/%u/ScreenZoom", kWalls, udwTVWallID, udwWndID),
                  zezePrint(zezeWrite(kZoomTable, *pstScreenZoom))});
}

int32_t CDisplayZEZE::getXWDecodeInfo(tagTALVEXXWDecodeInfo *pstDecodeInfo) {
  if (pstDecodeInfo == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = wallPath(__func__, pstDecodeInfo->szTVWallCode, pstDecodeInfo->udwTVWallID,
                    formatText("/Scenes/Windows/%u/Panes/%u/DecodeInfo", pstDecodeInfo->udwWindowID,
                               pstDecodeInfo->udwSplitIndex)
                        .c_str(),
                    path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  rc = praseXWDecodeInfo(reply.data, pstDecodeInfo);
  if (rc != kZezeOk) {
    SDK_LOG(4, "praseXWDecodeInfo fail, retcode : %d", rc);
    return rc;
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSceenCtrlParam(uint32_t udwTVWallID,
                                          tagTALVEXXWSceenCtrlParam *pstSceenCtrlParam) {
  if (pstSceenCtrlParam == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = wallPath(__func__, pstSceenCtrlParam->szTVWallCode, udwTVWallID, "/SceenControl", path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCtrlTable, *pstSceenCtrlParam);
  return kZezeOk;
}

namespace {

// The change counter a wall's setters answer with.
struct LastChange {
  uint32_t value;
};
constexpr ZezeField kLastChangeFields[] = {ZEZE_FIELD(LastChange, value, "LastChange", UInt32)};
constexpr ZezeTable kLastChange{kLastChangeFields, sizeof(LastChange)};

}  // namespace

int32_t CDisplayZEZE::setXWSceenCtrlParam(uint32_t udwTVWallID,
                                          tagTALVEXXWSceenCtrlParam *pstSceenCtrlParam,
                                          uint32_t *pudwLastChange) {
  if (pstSceenCtrlParam == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = wallPath(__func__, pstSceenCtrlParam->szTVWallCode, udwTVWallID, "/SceenControl", path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, path, zezePrint(zezeWrite(kCtrlTable, *pstSceenCtrlParam))},
      reply);
  if (rc != kZezeOk) return rc;
  LastChange change{*pudwLastChange};
  zezeRead(reply.data, kLastChange, change);
  *pudwLastChange = change.value;
  return kZezeOk;
}

int32_t CDisplayZEZE::manualXWSwitchPower(uint32_t udwTVWallID,
                                          tagTALVEXXWManualSwitchPower *pstManualSwitchPower) {
  if (pstManualSwitchPower == nullptr) return kZezeInvalidParam;
  std::string path;
  const int rc = wallPath(__func__, pstManualSwitchPower->szTVWallCode, udwTVWallID,
                          "/ManualSwitchPower", path);
  if (rc != kZezeOk) return rc;
  return zezeRun(*this, {__func__, ZezeVerb::Put, path,
                         zezePrint(zezeWrite(kManualTable, *pstManualSwitchPower))});
}

int32_t CDisplayZEZE::delayXWSwitchPower(uint32_t udwTVWallID,
                                         tagTALVEXXWDelaySwitchPower *pstDelaySwitchPower) {
  if (pstDelaySwitchPower == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("%s/%u/DelaySwitchPower", kWalls, udwTVWallID),
              zezePrint(zezeWrite(kDelayTable, *pstDelaySwitchPower))});
}

int32_t CDisplayZEZE::delDelayXWSwitchPower(uint32_t udwTVWallID) {
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("%s/%u/DelaySwitchPower", kWalls, udwTVWallID), ""});
}

int32_t CDisplayZEZE::getXWTimingSwitchPower(uint32_t udwTVWallID,
                                             tagTALVEXXWTimingSwitchPower *pstTimingSwitchPower) {
  if (pstTimingSwitchPower == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = wallPath(__func__, pstTimingSwitchPower->szTVWallCode, udwTVWallID, "/TimingSwitchPower",
                    path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kTimingTable, *pstTimingSwitchPower);
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWTimingSwitchPower(uint32_t udwTVWallID,
                                             tagTALVEXXWTimingSwitchPower *pstTimingSwitchPower,
                                             uint32_t *pudwLastChange) {
  if (pstTimingSwitchPower == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = wallPath(__func__, pstTimingSwitchPower->szTVWallCode, udwTVWallID, "/TimingSwitchPower",
                    path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this,
               {__func__, ZezeVerb::Put, path,
                zezePrint(zezeWrite(kTimingTable, *pstTimingSwitchPower)), kZezePathShort},
               reply);
  if (rc != kZezeOk) return rc;
  LastChange change{*pudwLastChange};
  zezeRead(reply.data, kLastChange, change);
  *pudwLastChange = change.value;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeScreen() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kZoomTable", &kZoomTable},     {"kCtrlTable", &kCtrlTable},
      {"kManualTable", &kManualTable}, {"kDelayTable", &kDelayTable},
      {"kTimingTable", &kTimingTable}, {"kLastChange", &kLastChange},
  };
  return kAll;
}

}  // namespace ns_RirIRE
