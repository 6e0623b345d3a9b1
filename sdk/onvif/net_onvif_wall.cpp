// Video-wall outputs of a decoder logged in over ONVIF: the output of a
// channel, the outputs' capability texts, pane layouts and output formats,
// and the receivers that feed the panes.
#include <climits>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_wall_xml.h"
#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/records/talvex_wall_output_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kFail = -1;
constexpr uint32_t kNoPaneTypes = 0xFFFF;
constexpr uint32_t kPaneTypeScale = 100;
// Marks the capability words a text did not fill.
constexpr int32_t kUnfilled = INT32_MIN;
constexpr size_t kReplayConfigSize = 1024;

void copyUri(char (&field)[TALVEX_XW_MEDIA_URI_LEN], const std::string &uri) {
  const size_t len = uri.size() < sizeof(field) - 1 ? uri.size() : sizeof(field) - 1;
  memcpy(field, uri.data(), len);
  field[len] = '\0';
}

}  // namespace

bool CNetOnvif::getChnVideoOut(int32_t channel, std::string &token) {
  {
    CReadLockGuard guard(m_videoOutLock);
    auto it = m_mapVideoOut.find(channel);
    if (it != m_mapVideoOut.end()) {
      token = it->second.token;
      return true;
    }
  }
  SDK_LOG(4, "Can not find the video out res, %s", logContext(channel).c_str());
  return false;
}

int32_t CNetOnvif::getXWCapability(tagTALVEXXWCapability *pstCapability) {
  if (pstCapability == nullptr) return kInvalidParam;
  int32_t rc = m_oZezeManager.getXWCapability(pstCapability);
  if (rc != 0) return rc;
  const bool zezePanes = pstCapability->pudwSupportPaneTypes == nullptr ||
                         pstCapability->pudwSupportPaneTypes[0] != kNoPaneTypes;
  if (pstCapability->udwMaxWindowsNumPerScreen != 0 && zezePanes) return 0;
  std::list<std::string> tokens, texts;
  rc = m_onvifManager.getVideoOutput(tokens, texts);
  if (rc != 0) {
    SDK_LOG(4, "Get vide output fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  // No output describes itself: the ZEZE answer stays as it was.
  if (texts.empty()) return 0;
  int32_t caps[kVideoOutCapWords];
  for (int32_t &word : caps) word = kUnfilled;
  rc = parseVideoOutCapabilities(texts.front().c_str(), caps);
  if (rc != 0) {
    SDK_LOG(4, "Get DC Profiles XML fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  pstCapability->udwMaxWindowsNumPerScreen = static_cast<uint32_t>(caps[kVideoOutSupportMaxPane]);
  if (pstCapability->pudwSupportPaneTypes == nullptr) return 0;
  uint32_t n = pstCapability->udwSupportPaneTypesNum;
  if (n > static_cast<uint32_t>(kVideoOutMaxValues)) n = kVideoOutMaxValues;
  for (uint32_t i = 0; i < n && caps[kVideoOutSupportPane + i] != kUnfilled; ++i) {
    pstCapability->pudwSupportPaneTypes[i] =
        static_cast<uint32_t>(caps[kVideoOutSupportPane + i]) * kPaneTypeScale;
  }
  return 0;
}

int32_t CNetOnvif::getXWChannelList(tagTALVEXXWChannelsInfo *pstChannelsInfo) {
  if (pstChannelsInfo == nullptr) return kInvalidParam;
  return m_oZezeManager.getXWChannelList(pstChannelsInfo);
}

int32_t CNetOnvif::getVideoOutProfiles(void *pstProfiles) {
  if (pstProfiles == nullptr) return kInvalidParam;
  auto *profiles = static_cast<tagTALVEXVideoOutProfiles *>(pstProfiles);
  std::list<std::string> tokens, texts;
  int32_t rc = m_onvifManager.getVideoOutput(tokens, texts);
  if (rc != 0) {
    SDK_LOG(4, "Get vide output fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  if (profiles->pstProfiles == nullptr) return profiles->dwCount > 0 ? kInvalidParam : 0;
  int32_t i = 0;
  for (const std::string &text : texts) {
    if (i >= profiles->dwCount) break;
    // The words a text does not list keep what the caller had.
    int32_t caps[kVideoOutCapWords];
    static_assert(sizeof(caps) == sizeof(tagTALVEXVideoOutProfile), "profile layout");
    memcpy(caps, &profiles->pstProfiles[i], sizeof(caps));
    rc = parseVideoOutCapabilities(text.c_str(), caps);
    if (rc != 0) {
      SDK_LOG(4, "Get DC Profiles XML fail, retcode : %d, %s", rc, logContext().c_str());
      return rc;
    }
    memcpy(&profiles->pstProfiles[i], caps, sizeof(caps));
    ++i;
  }
  return 0;
}

int32_t CNetOnvif::getTVWallChlPaneNum(int32_t dwChannel, int32_t *pdwPaneNum) {
  if (pdwPaneNum == nullptr) return kInvalidParam;
  std::string token;
  if (!getChnVideoOut(dwChannel, token)) return kInvalidParam;
  std::list<COnvifPaneLayoutInfo> panes;
  const int rc = m_onvifManager.getLayout(token, panes);
  if (rc != 0) {
    SDK_LOG(4, "Get TVWall layout fail, retcode : %d, %s", rc, logContext(dwChannel).c_str());
    return rc;
  }
  *pdwPaneNum = static_cast<int32_t>(panes.size());
  return 0;
}

int32_t CNetOnvif::setTVWallChlPaneNum(int32_t dwChannel, int32_t *pdwPaneNum) {
  if (pdwPaneNum == nullptr) return kInvalidParam;
  std::string token;
  if (!getChnVideoOut(dwChannel, token)) return kInvalidParam;
  std::list<COnvifPaneLayoutInfo> panes;
  for (int32_t i = 0; i < *pdwPaneNum; ++i) panes.emplace_back();
  return m_onvifManager.setLayout(token, panes);
}

int32_t CNetOnvif::getChlVideoFormat(int32_t dwChannel, int32_t *pdwFormat) {
  if (pdwFormat == nullptr) return kInvalidParam;
  std::string token;
  if (!getChnVideoOut(dwChannel, token)) return kInvalidParam;
  std::string text;
  const int rc = m_onvifManager.getVideoOutputCfg(token, text);
  if (rc != 0) {
    SDK_LOG(4, "Get channel video output cfg fail, retcode : %d, %s", rc,
            logContext(dwChannel).c_str());
    return rc;
  }
  if (text.empty()) {
    SDK_LOG(4, "Get channel video output format. Resolution is invalid, %s",
            logContext(dwChannel).c_str());
    return kFail;
  }
  const size_t open = text.find('>');
  const size_t begin = open == std::string::npos ? 0 : open + 1;
  size_t end = text.rfind('<');
  if (end == std::string::npos || (open != std::string::npos && end < open)) end = text.size();
  if (end < begin) end = begin;
  *pdwFormat = SafeAtoi(text.substr(begin, end - begin).c_str());
  return 0;
}

int32_t CNetOnvif::setChlVideoFormat(int32_t dwChannel, int32_t dwFormat) {
  std::string token;
  if (!getChnVideoOut(dwChannel, token)) return kInvalidParam;
  char text[64] = {};
  snprintf(text, sizeof(text), "<tt:SupportStandard>%d</tt:SupportStandard>", dwFormat);
  return m_onvifManager.setVideoOutputCfg(token, text);
}

// ---- receivers behind the panes ------------------------------------------------

uint32_t CNetOnvif::convertToDCServiceKey(uint16_t channel, uint16_t pane) {
  return (static_cast<uint32_t>(channel) << 16) | pane;
}

void CNetOnvif::saveDCServiceToken(uint16_t channel, uint16_t pane, const std::string &token) {
  CWriteLockGuard guard(m_dcServiceLock);
  m_mapDCService[convertToDCServiceKey(channel, pane)] = token;
}

int32_t CNetOnvif::playToTVWall(uint16_t channel, uint16_t pane, COnvifReceiverCfg &receiver) {
  std::string output;
  if (!getChnVideoOut(channel, output)) return kInvalidParam;
  std::list<COnvifPaneLayoutInfo> panes;
  int rc = m_onvifManager.getLayout(output, panes);
  if (rc != 0) {
    SDK_LOG(4, "Play to TVWall. Get layout fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return rc;
  }
  if (pane == 0 || pane > panes.size()) {
    SDK_LOG(4, "Play to TVWall. Invalid param, Pane Num : %d > %d, %s", pane,
            static_cast<int>(panes.size()),
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return kInvalidParam;
  }
  auto layout = panes.begin();
  std::advance(layout, pane - 1);
  std::string receiverToken;
  rc = m_onvifManager.getPaneCfg(output, layout->paneToken, receiverToken);
  if (rc != 0) {
    SDK_LOG(4, "Play to TVWall. Get pane cfg fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return rc;
  }
  receiver.token = receiverToken;
  return m_onvifManager.getReceiver(receiver);
}

int32_t CNetOnvif::realPlayToTVWall(tagTALVEXXWRealPlayToTVWall *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  const uint16_t channel = pstInfo->uwChannel;
  const uint16_t pane = pstInfo->uwPaneIndex;
  COnvifReceiverCfg receiver;
  int32_t rc = playToTVWall(channel, pane, receiver);
  if (rc != 0) {
    SDK_LOG(4, "Real play to TVWall fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return rc;
  }
  receiver.streamType = static_cast<int32_t>(pstInfo->udwStreamType);
  receiver.mediaUri =
      std::string(pstInfo->szMediaURI, strnlen(pstInfo->szMediaURI, sizeof(pstInfo->szMediaURI)));
  receiver.protocol = static_cast<int32_t>(pstInfo->udwProtocol);
  rc = m_onvifManager.setReceiverCfg(receiver);
  if (rc != 0) {
    SDK_LOG(4, "Real play to TVWall. Set receiver cfg fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return rc;
  }
  saveDCServiceToken(channel, pane, receiver.token);
  return 0;
}

int32_t CNetOnvif::playBackToTVWall(tagTALVEXXWPlayBackToTVWall *pstInfo, void * /*pOut*/) {
  if (pstInfo == nullptr) return kInvalidParam;
  const auto channel = static_cast<uint16_t>(pstInfo->udwChannel & 0xFFFF);
  const auto pane = static_cast<uint16_t>(pstInfo->udwPaneIndex & 0xFFFF);
  COnvifReceiverCfg receiver;
  int32_t rc = playToTVWall(channel, pane, receiver);
  if (rc != 0) {
    SDK_LOG(4, "Play back to TVWall fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return rc;
  }
  receiver.streamType = static_cast<int32_t>(pstInfo->udwStreamType);
  receiver.mediaUri =
      std::string(pstInfo->szMediaURI, strnlen(pstInfo->szMediaURI, sizeof(pstInfo->szMediaURI)));
  receiver.protocol = static_cast<int32_t>(pstInfo->udwProtocol);
  char replay[kReplayConfigSize] = {};
  buildReplayConfigXml(pstInfo->llBeginTime, pstInfo->llEndTime, sizeof(replay), replay);
  receiver.extension = replay;
  rc = m_onvifManager.setReceiverCfg(receiver);
  if (rc != 0) {
    SDK_LOG(4, "Play back to TVWall. Set receiver cfg fail, retcode : %d, %s", rc,
            channelLogContext(channel, ", pane index : %d", pane).c_str());
    return rc;
  }
  saveDCServiceToken(channel, pane, receiver.token);
  return 0;
}

int32_t CNetOnvif::stopPlayToTVWall(uint32_t udwChannel, uint32_t udwPaneIndex) {
  const auto channel = static_cast<uint16_t>(udwChannel & 0xFFFF);
  const auto pane = static_cast<uint16_t>(udwPaneIndex & 0xFFFF);
  std::string token;
  bool found = false;
  {
    CWriteLockGuard guard(m_dcServiceLock);
    auto it = m_mapDCService.find(convertToDCServiceKey(channel, pane));
    if (it != m_mapDCService.end()) {
      token = std::move(it->second);
      m_mapDCService.erase(it);
      found = true;
    }
  }
  if (!found) {
    SDK_LOG(4,
            "Stop Play to TVWall fail, not find the result, IP: %s, ChannelID: %d, PaneIndex: %d, "
            "userID: %p",
            addressForLog().c_str(), channel, pane, static_cast<void *>(this));
    return kInvalidParam;
  }
  return m_onvifManager.deleteReceiver(token);
}

int32_t CNetOnvif::getReceiverInfoList(uint32_t udwChannel, tagTALVEXXWReceiverInfoList *pstList) {
  if (pstList == nullptr) return kInvalidParam;
  const auto channel = static_cast<uint16_t>(udwChannel & 0xFFFF);
  std::string output;
  if (!getChnVideoOut(channel, output)) return kInvalidParam;
  std::list<COnvifPaneLayoutInfo> panes;
  int rc = m_onvifManager.getLayout(output, panes);
  if (rc != 0) {
    SDK_LOG(4, "Get Receiver Info List. Get layout fail, retcode: %d, IP: %s, chl : %d, userID: %p",
            rc, addressForLog().c_str(), channel, static_cast<void *>(this));
    return rc;
  }
  // The count says how many entries hold a pane, never more than the record
  // has room for.
  pstList->udwNum = 0;
  uint16_t pane = 0;
  for (const COnvifPaneLayoutInfo &layout : panes) {
    ++pane;
    if (pstList->udwNum >= TALVEX_XW_MAX_RECEIVERS) break;
    std::string receiverToken;
    rc = m_onvifManager.getPaneCfg(output, layout.paneToken, receiverToken);
    if (rc != 0) {
      SDK_LOG(4,
              "Get Receiver Info List. Get pane cfg fail, retcode: %d, IP: %s, chl : %d, "
              "pane index: %d, userID: %p",
              rc, addressForLog().c_str(), channel, pane, static_cast<void *>(this));
      return rc;
    }
    // A pane whose receiver reply lacks a value shows none, not the pane
    // before it.
    COnvifReceiverCfg receiver;
    receiver.token = receiverToken;
    rc = m_onvifManager.getReceiver(receiver);
    if (rc != 0) {
      SDK_LOG(4,
              "Get Receiver Info List. Get receiver fail, retcode: %d, IP: %s, chl : %d, "
              "pane index: %d, userID: %p",
              rc, addressForLog().c_str(), channel, pane, static_cast<void *>(this));
      return rc;
    }
    saveDCServiceToken(channel, pane, receiver.token);
    tagTALVEXXWReceiverInfo &entry = pstList->astReceiverInfo[pstList->udwNum];
    entry.uwPaneIndex = pane;
    entry.udwMode = static_cast<uint32_t>(receiver.mode);
    entry.udwStreamType = static_cast<uint32_t>(receiver.streamType);
    entry.udwProtocol = static_cast<uint32_t>(receiver.protocol);
    copyUri(entry.szMediaURI, receiver.mediaUri);
    ++pstList->udwNum;
  }
  return 0;
}

}  // namespace ns_RirIRE
