// On-screen display of a device logged in over ONVIF: the fixed record
// (date and time, channel name, six text overlays) and the numbered list,
// both on the main stream's video source configuration.
#include <cstdio>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_osd_config_records.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;
constexpr int32_t kGridMax = 10000;
constexpr int32_t kMaxOverlays = 6;

bool onGrid(int32_t x, int32_t y) { return x >= 0 && x <= kGridMax && y >= 0 && y <= kGridMax; }

}  // namespace

uint32_t CNetOnvif::osdIdFromToken(const std::string &token) {
  auto digit = [](char c) { return c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0u; };
  if (token.size() == 1) return digit(token[0]) + 1;
  if (token.size() == 5) return digit(token[4]) + 1;
  return 0;
}

std::string CNetOnvif::osdTokenFromId(int32_t deviceType, int32_t channel, uint32_t id) {
  char text[32] = {};
  const int32_t index = static_cast<int32_t>(id) - 1;
  if (deviceType == kTypeMakerIPC || deviceType == kTypeFishEye ||
      deviceType == kTypeEconomicFishEye) {
    std::snprintf(text, sizeof text, "%d", index);
  } else if (deviceType == kTypeRecorder || deviceType == kTypeRecorder2) {
    std::snprintf(text, sizeof text, "00%d0%d", channel, index);
  }
  return text;
}

int32_t CNetOnvif::getOSDCfg(int32_t dwChannel, void *pstOSDCfg) {
  if (pstOSDCfg == nullptr) return kCodeNullArg;
  auto *cfg = static_cast<tagTALVEXOSDConfig *>(pstOSDCfg);
  std::string token;
  COnvifOSDTokenInfo tokens;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), 0);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoSourceCfgToken;
    tokens = param->osdTokens;
  }
  if (token.empty()) {
    SDK_LOG(4, "Get OSD cfgs. Can not find the res, video source token is empty, %s",
            channelLogContext(dwChannel, ", stream type : %d", 0).c_str());
    return kCodeInvalid;
  }
  const int32_t ret = m_onvifManager.getOSDCfg(token, *cfg, tokens);
  if (ret != 0) {
    SDK_LOG(4, "Get OSD cfgs fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
    return ret;
  }
  CWriteLockGuard guard(m_videoInLock);
  CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), 0);
  if (param == nullptr) return kCodeInvalid;
  param->osdTokens = tokens;
  return 0;
}

int32_t CNetOnvif::setOSDCfg(int32_t dwChannel, void *pstOSDCfg) {
  if (pstOSDCfg == nullptr) return kCodeNullArg;
  const auto *cfg = static_cast<const tagTALVEXOSDConfig *>(pstOSDCfg);
  if (!onGrid(cfg->timeOSD.locateX, cfg->timeOSD.locateY) ||
      !onGrid(cfg->nameOSD.locateX, cfg->nameOSD.locateY)) {
    SDK_LOG(4,
            "Set OSD cfg. Invalid param, time OSD area scope locate X : %d, area scope locate Y : "
            "%d, Name OSD area scope locate X : %d, area scope locate Y : %d",
            cfg->timeOSD.locateX, cfg->timeOSD.locateY, cfg->nameOSD.locateX, cfg->nameOSD.locateY);
    return kCodeInvalid;
  }
  const int32_t overlays = cfg->textNum < kMaxOverlays ? cfg->textNum : kMaxOverlays;
  for (int32_t i = 0; i < overlays; ++i) {
    const tagTALVEXOSDTextOverlay &o = cfg->textOverlay[i];
    if (!onGrid(o.locateX, o.locateY)) {
      SDK_LOG(4,
              "Set OSD cfg. Invalid param, text overlay [%d] area scope locate X : %d, area scope "
              "locate Y : %d",
              i, o.locateX, o.locateY);
      return kCodeInvalid;
    }
  }
  std::string token;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), 0);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoSourceCfgToken;
  }
  if (token.empty()) {
    SDK_LOG(4, "Set OSD cfgs. Can not find the res, video source token is empty, %s",
            logContext(dwChannel).c_str());
    return kCodeInvalid;
  }
  // The device's own OSDs decide which are changed, created or removed.
  tagTALVEXOSDConfig scratch;
  std::memset(&scratch, 0, sizeof scratch);
  COnvifOSDTokenInfo tokens;
  int32_t ret = m_onvifManager.getOSDCfg(token, scratch, tokens);
  if (ret != 0) {
    SDK_LOG(4, "Get OSD cfgs fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
    return ret;
  }
  ret = m_onvifManager.setOSDCfgs(token, *cfg, tokens);
  if (ret != 0) {
    SDK_LOG(4, "Set OSD cfgs fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
    return ret;
  }
  CWriteLockGuard guard(m_videoInLock);
  CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), 0);
  if (param == nullptr) return kCodeInvalid;
  param->osdTokens = tokens;
  return 0;
}

int32_t CNetOnvif::getOSDCfgEx(int32_t dwChannel, void *pstOSDTextList) {
  if (pstOSDTextList == nullptr) return kCodeNullArg;
  auto *list = static_cast<tagTALVEXOSDTextList *>(pstOSDTextList);
  std::string token;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), 0);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoSourceCfgToken;
  }
  if (token.empty()) {
    SDK_LOG(4, "Get OSD cfgs EX. Can not find the res, video source config token is empty, %s",
            logContext(dwChannel).c_str());
    return kCodeInvalid;
  }
  std::vector<COnvifOSDTextCfg> osds;
  const int32_t ret = m_onvifManager.getOsdCfgEx(token, osds);
  if (ret != 0) {
    SDK_LOG(4, "Get OSD cfg EX fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
    return ret;
  }
  const size_t count = osds.size() < TALVEX_MAX_OSD_TEXTS ? osds.size() : TALVEX_MAX_OSD_TEXTS;
  list->udwNum = static_cast<uint32_t>(count);
  for (size_t i = 0; i < count; ++i) {
    const COnvifOSDTextCfg &osd = osds[i];
    tagTALVEXOSDTextEntry &entry = list->astTexts[i];
    const uint32_t id = osdIdFromToken(osd.token);
    if (id != 0) entry.udwID = id;
    entry.dwType = osd.type;
    entry.dwLocateX = osd.position.min;
    entry.dwLocateY = osd.position.max;
    const size_t n =
        osd.text.size() < sizeof entry.szText - 1 ? osd.text.size() : sizeof entry.szText - 1;
    std::memcpy(entry.szText, osd.text.data(), n);
    entry.szText[n] = '\0';
  }
  return 0;
}

int32_t CNetOnvif::setOSDCfgEx(int32_t dwChannel, void *pstOSDTextList) {
  if (pstOSDTextList == nullptr) return kCodeNullArg;
  const auto *list = static_cast<const tagTALVEXOSDTextList *>(pstOSDTextList);
  const uint32_t count = list->udwNum < TALVEX_MAX_OSD_TEXTS
                             ? list->udwNum
                             : static_cast<uint32_t>(TALVEX_MAX_OSD_TEXTS);
  for (uint32_t i = 0; i < count; ++i) {
    const tagTALVEXOSDTextEntry &e = list->astTexts[i];
    if (e.udwID < 1 || e.udwID > TALVEX_MAX_OSD_TEXTS || !onGrid(e.dwLocateX, e.dwLocateY)) {
      SDK_LOG(4,
              "Set OSD cfg EX. Invalid param, channel OSD cfg [%d] ID : %d, area scope locate X : "
              "%d, area scope locate Y : %d",
              static_cast<int32_t>(i), static_cast<int32_t>(e.udwID), e.dwLocateX, e.dwLocateY);
      return kCodeInvalid;
    }
  }
  std::string token;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), 0);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoSourceCfgToken;
  }
  if (token.empty()) {
    SDK_LOG(4, "Set OSD cfgs EX. Can not find the res, video source token is empty, %s",
            logContext(dwChannel).c_str());
    return kCodeInvalid;
  }
  std::vector<COnvifOSDTextCfg> osds;
  for (uint32_t i = 0; i < count; ++i) {
    const tagTALVEXOSDTextEntry &e = list->astTexts[i];
    COnvifOSDTextCfg osd;
    osd.token = osdTokenFromId(m_dwDeviceType, dwChannel, e.udwID);
    osd.type = e.dwType;
    osd.position.min = e.dwLocateX;
    osd.position.max = e.dwLocateY;
    osd.text.assign(e.szText, strnlen(e.szText, sizeof e.szText));
    osds.push_back(osd);
  }
  return m_onvifManager.setOsdCfgEx(token, osds);
}

}  // namespace ns_RirIRE
