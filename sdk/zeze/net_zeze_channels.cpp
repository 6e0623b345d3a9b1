// CNetZEZE: the channel lists and one channel's device information.
#include <cstring>
#include <list>

#include "sdk/base/log.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

// Copies at most size - 1 bytes and always terminates.
template <size_t N>
void copyText(char (&dst)[N], const char *src) {
  size_t n = 0;
  while (n + 1 < N && src[n] != '\0') ++n;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}
template <size_t N, size_t M>
void copyBuf(char (&dst)[N], const char (&src)[M]) {
  size_t n = 0;
  while (n + 1 < N && n < M && src[n] != '\0') ++n;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Owns the system family's list: every extension record it carries is
// freed however the operation ends.
struct ChnDetailList {
  std::list<tagTALVEXVideoChlDetailInfoEx> items;
  ~ChnDetailList() {
    for (auto &item : items) {
      delete item.pstExtendInfo;
      item.pstExtendInfo = nullptr;
    }
  }
};

void copyExtension(tagTALVEXVideoChlDetailExtendInfo &dst,
                   const tagTALVEXVideoChlDetailExtendInfo &src) {
  dst.bIsPoEPort = src.bIsPoEPort;
  dst.dwPoEStatus = src.dwPoEStatus;
  copyBuf(dst.szExtText1, src.szExtText1);
  copyBuf(dst.szExtText2, src.szExtText2);
  copyBuf(dst.szExtText3, src.szExtText3);
  dst.dwOffReason = src.dwOffReason;
  dst.dwRemoteIndex = src.dwRemoteIndex;
  copyBuf(dst.szExtText4, src.szExtText4);
  dst.dwAddType = src.dwAddType;
  dst.dwOrgID = src.dwOrgID;
  dst.dwDevID = src.dwDevID;
  copyBuf(dst.szExtText5, src.szExtText5);
  dst.dwChlIndex = src.dwChlIndex;
  dst.dwAudioResID = src.dwAudioResID;
}

// Fills the caller's array of *pdwCount records, one `fill(record, channel)`
// per video channel of the device. -1, with *pdwCount set to the number of
// channels, when the list cannot be had or does not fit; the log line
// carries the public operation's name.
template <typename Out, typename Fill>
int32_t fillVideoChlList(CZezeManager &manager, const char *function, int32_t *pdwCount,
                         Out *pstInfo, Fill fill) {
  if (pdwCount == nullptr) return -1;
  ChnDetailList list;
  const int32_t rc = manager.getDevChnDetailList(list.items);
  const int32_t count = static_cast<int32_t>(list.items.size());
  if (rc != 0 || count > *pdwCount || (count > 0 && pstInfo == nullptr)) {
    *pdwCount = count;
    SDK_LOG_AS(4, function, "Query video chl info failed, Video Source Num : iRet=%d, pdwCount=%d",
               rc, count);
    return -1;
  }
  int32_t i = 0;
  for (auto &item : list.items) fill(pstInfo[i++], item);
  *pdwCount = count;
  return 0;
}

}  // namespace

int32_t CNetZEZE::queryVideoChlList(int32_t *pdwCount, tagTALVEXVideoChlDetailInfo *pstInfo) {
  auto fill = [](tagTALVEXVideoChlDetailInfo &out, const tagTALVEXVideoChlDetailInfoEx &item) {
    out.dwChannelID = item.dwChannelID;
    out.bPtzSupported = static_cast<uint8_t>(item.bPtzSupported & 1);
    out.enStatus = item.enStatus;
    out.dwStreamNum = item.dwStreamNum;
    copyBuf(out.szChnName, item.szChnName);
  };
  return fillVideoChlList(m_oZezeManager, __func__, pdwCount, pstInfo, fill);
}

int32_t CNetZEZE::queryVideoChlListEx(int32_t *pdwCount, tagTALVEXVideoChlDetailInfoEx *pstInfo) {
  auto fill = [](tagTALVEXVideoChlDetailInfoEx &out, const tagTALVEXVideoChlDetailInfoEx &item) {
    // The caller's extension record stays the caller's.
    tagTALVEXVideoChlDetailExtendInfo *callerExt = out.pstExtendInfo;
    out.dwChannelID = item.dwChannelID;
    out.bPtzSupported = item.dwDeviceType == 1 ? 1 : item.bPtzSupported;
    out.enStatus = item.enStatus;
    out.dwStreamNum = item.dwStreamNum;
    out.enChannelType = item.enChannelType;
    out.enVideoFormat = item.enVideoFormat;
    out.enAddressType = item.enAddressType;
    copyBuf(out.szAddress, item.szAddress);
    out.dwPort = item.dwPort;
    copyBuf(out.szChnName, item.szChnName);
    out.bAllowDistribution = item.bAllowDistribution;
    out.dwDeviceType = item.dwDeviceType;
    copyBuf(out.szManufacturer, item.szManufacturer);
    copyBuf(out.szDeviceModel, item.szDeviceModel);
    out.enAccessProtocol = item.enAccessProtocol;
    out.pstExtendInfo = callerExt;
    if (callerExt != nullptr && item.pstExtendInfo != nullptr)
      copyExtension(*callerExt, *item.pstExtendInfo);
  };
  return fillVideoChlList(m_oZezeManager, __func__, pdwCount, pstInfo, fill);
}

int32_t CNetZEZE::getDevChlBasicInfo(int32_t dwChannel, tagTALVEXChlDeviceInfo *pstInfo) {
  if (pstInfo == nullptr) return 102;
  CChlDeviceInfo info;
  const int32_t rc = m_oZezeManager.getDevChlBasicInfo(dwChannel, &info);
  if (rc != 0) {
    const CLoginInfo login = loginInfoCopy();
    SDK_LOG(4, "Get channel Device info fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  pstInfo->dwChannelID = info.dwChannelID;
  copyText(pstInfo->szDeviceModel, info.strDeviceModel.c_str());
  copyText(pstInfo->szSerialNumber, info.strSerialNumber.c_str());
  copyText(pstInfo->szFirmwareVersion, info.strFirmwareVersion.c_str());
  copyText(pstInfo->szHardwareID, info.strHardwareID.c_str());
  copyText(pstInfo->szUbootVersion, info.strUbootVersion.c_str());
  return 0;
}

}  // namespace ns_RirIRE
