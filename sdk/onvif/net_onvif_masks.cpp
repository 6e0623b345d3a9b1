// Privacy masks of a device logged in over ONVIF, through the maker's
// extension service. The caller names masks by the numbers the last read
// gave them; the object keeps number -> device token between calls.
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;
constexpr int32_t kCodeNotSupported = 203;
constexpr int32_t kGridMax = 10000;

bool onGrid(int32_t v) { return v >= 0 && v <= kGridMax; }

COnvifPrivacyMaskAreaInfo areaOf(const tagTALVEXPrivacyMaskArea &a) {
  COnvifPrivacyMaskAreaInfo info;
  info.enabled = a.dwEnable;
  info.topLeftX = a.dwTopLeftX;
  info.topLeftY = a.dwTopLeftY;
  info.bottomRightX = a.dwBottomRightX;
  info.bottomRightY = a.dwBottomRightY;
  return info;
}

}  // namespace

int32_t CNetOnvif::maskChannel(int32_t channel, std::string &token, int32_t *capacity) {
  CReadLockGuard guard(m_videoInLock);
  CVideoIn *in = getChnVideoIn(channel);
  CVideoInParam *param = getVideoInParam(in, 0);
  if (param == nullptr) return kCodeInvalid;
  token = param->videoSourceCfgToken;
  if (capacity != nullptr) *capacity = in->privacyMaskCapacity;
  return 0;
}

int32_t CNetOnvif::getPrivacyMaskCap(int32_t channel, int32_t *capacity) {
  std::string token;
  int32_t cached = 0;
  int32_t ret = maskChannel(channel, token, &cached);
  if (ret != 0) return ret;
  if (cached > 0) {
    *capacity = cached;
    return 0;
  }
  int32_t count = 0;
  ret = m_onvifManager.getPrivacyMaskCap(token, count);
  if (ret != 0) {
    SDK_LOG(4, "Get privacy mask cap fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  {
    CWriteLockGuard guard(m_videoInLock);
    CVideoIn *in = getChnVideoIn(channel);
    if (in == nullptr) return kCodeInvalid;
    in->privacyMaskCapacity = count;
  }
  *capacity = count;
  if (count > 0) return 0;
  SDK_LOG(4, "Not surport privacy mask, cap count : %d", count);
  return kCodeNotSupported;
}

int32_t CNetOnvif::getPrivacyMaskCfg(int32_t dwChannel, tagTALVEXPrivacyMaskCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  std::string token;
  if (maskChannel(dwChannel, token, nullptr) != 0) {
    SDK_LOG(4, "Get privacy mask info. Can not find the res, video source cfg token is empty, %s",
            channelLogContext(dwChannel, ", stream type : %d", 0).c_str());
    return kCodeInvalid;
  }
  COnvifPrivacyMaskList masks;
  const int32_t ret = m_onvifManager.getPrivacyMasksInfo(token, masks);
  if (ret != 0) {
    SDK_LOG(4, "Get privacy masks info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  // The record holds at most eight areas whatever the device lists.
  int32_t count = static_cast<int32_t>(masks.areas.size());
  if (count > TALVEX_MAX_PRIVACY_MASKS) count = TALVEX_MAX_PRIVACY_MASKS;
  pstCfg->dwCount = count;
  CWriteLockGuard guard(m_privacyMaskLock);
  m_mapPrivacyMask.clear();
  auto tokenIt = masks.tokens.begin();
  auto areaIt = masks.areas.begin();
  for (int32_t j = 0; j < count && tokenIt != masks.tokens.end(); ++j, ++tokenIt, ++areaIt) {
    const int32_t number = j + 1;
    m_mapPrivacyMask[number] = *tokenIt;
    tagTALVEXPrivacyMaskArea &area = pstCfg->astAreas[j];
    area.dwEnable = areaIt->enabled;
    area.dwTopLeftX = areaIt->topLeftX;
    area.dwTopLeftY = areaIt->topLeftY;
    area.dwBottomRightX = areaIt->bottomRightX;
    area.dwBottomRightY = areaIt->bottomRightY;
    area.dwIndex = number;
  }
  return 0;
}

int32_t CNetOnvif::setPrivacyMaskCfg(int32_t dwChannel, tagTALVEXPrivacyMaskCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  const int32_t count =
      pstCfg->dwCount < TALVEX_MAX_PRIVACY_MASKS ? pstCfg->dwCount : TALVEX_MAX_PRIVACY_MASKS;
  for (int32_t i = 0; i < count; ++i) {
    const tagTALVEXPrivacyMaskArea &a = pstCfg->astAreas[i];
    if (!onGrid(a.dwTopLeftX) || !onGrid(a.dwTopLeftY) || !onGrid(a.dwBottomRightX) ||
        !onGrid(a.dwBottomRightY) || a.dwBottomRightX < a.dwTopLeftX ||
        a.dwBottomRightY < a.dwTopLeftY) {
      SDK_LOG(4,
              "Invalid param, privacy mask area info [%d], dwBottomRightX: %d, dwBottomRightY : "
              "%d, dwTopLeftX : %d, dwTopLeftY : %d",
              i, a.dwBottomRightX, a.dwBottomRightY, a.dwTopLeftX, a.dwTopLeftY);
      return kCodeInvalid;
    }
  }
  int32_t capacity = 0;
  int32_t ret = getPrivacyMaskCap(dwChannel, &capacity);
  if (ret != 0) {
    SDK_LOG(4, "Get Privacy Mask fail, retcode : %d, chl : %d", ret, dwChannel);
    return ret;
  }
  std::string token;
  ret = maskChannel(dwChannel, token, &capacity);
  if (ret != 0) return ret;
  COnvifPrivacyMaskList current;
  ret = m_onvifManager.getPrivacyMasksInfo(token, current);
  if (ret != 0) {
    SDK_LOG(4, "Get privacy masks info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  const int32_t limit = capacity < TALVEX_MAX_PRIVACY_MASKS ? capacity : TALVEX_MAX_PRIVACY_MASKS;
  auto create = [&](const COnvifPrivacyMaskAreaInfo &area) {
    const int32_t rc = m_onvifManager.createPrivacyMasksInfo(token, area);
    if (rc != 0) {
      SDK_LOG(4, "Create privacy masks info fail, retcode : %d, %s", rc, logContext().c_str());
    }
    return rc;
  };
  for (int32_t i = 0; i < limit && i < count; ++i) {
    CWriteLockGuard guard(m_privacyMaskLock);
    const COnvifPrivacyMaskAreaInfo area = areaOf(pstCfg->astAreas[i]);
    auto known = m_mapPrivacyMask.find(pstCfg->astAreas[i].dwIndex);
    if (known == m_mapPrivacyMask.end()) {
      ret = create(area);
      if (ret != 0) return ret;
      continue;
    }
    const std::string maskToken = known->second;
    bool found = false;
    auto areaIt = current.areas.begin();
    for (auto tokenIt = current.tokens.begin();
         tokenIt != current.tokens.end() && areaIt != current.areas.end(); ++tokenIt, ++areaIt) {
      if (*tokenIt != maskToken) continue;
      found = true;
      if (!area.maskInfoCmp(*areaIt)) {
        ret = m_onvifManager.setPrivacyMasksInfo(token, area, maskToken);
        if (ret != 0) {
          SDK_LOG(4, "Set privacy masks info fail, retcode : %d, %s", ret, logContext().c_str());
          return ret;
        }
      }
      break;
    }
    if (!found) {
      // The mask went from the device since the last read.
      ret = create(area);
      if (ret != 0) return ret;
    }
  }
  tagTALVEXPrivacyMaskCfg scratch{};
  getPrivacyMaskCfg(dwChannel, &scratch);
  return 0;
}

int32_t CNetOnvif::deletePrivacyMaskCfg(int32_t dwChannel, int32_t dwNumber) {
  int32_t capacity = 0;
  int32_t ret = getPrivacyMaskCap(dwChannel, &capacity);
  if (ret != 0) {
    SDK_LOG(4, "Get Privacy Mask fail, retcode : %d, chl : %d", ret, dwChannel);
    return ret;
  }
  std::string token;
  ret = maskChannel(dwChannel, token, nullptr);
  if (ret != 0 || token.empty()) {
    SDK_LOG(4,
            "Delete privacy mask info. Can not find the res, video source cfg token is empty, %s",
            logContext(dwChannel).c_str());
    return kCodeInvalid;
  }
  std::string maskToken;
  {
    CReadLockGuard guard(m_privacyMaskLock);
    auto it = m_mapPrivacyMask.find(dwNumber);
    if (it == m_mapPrivacyMask.end()) {
      SDK_LOG(4, "Not find private mask token. index[%d]", dwNumber);
      return kCodeInvalid;
    }
    maskToken = it->second;
  }
  ret = m_onvifManager.deletePrivacyMasksInfo(token, maskToken);
  if (ret != 0) {
    SDK_LOG(4, "Delete privacy masks info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  CWriteLockGuard guard(m_privacyMaskLock);
  m_mapPrivacyMask.erase(dwNumber);
  return 0;
}

}  // namespace ns_RirIRE
