// Passive decode on a decoder logged in over ONVIF: the pane's live task is
// started and stopped over the decoder's ZEZE side, and the client's data
// channel goes through the runtime's transport stand-ins, which open, send
// and close nothing. Kept here is the bookkeeping by task number.
#include <cstdint>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/passive_decode.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kFail = -1;

}  // namespace

int32_t CNetOnvif::startPassiveDecode(tagTALVEXXWDisplayerID *pstDisplayerID,
                                      tagTALVEXXWStreamInfo *pstStreamInfo, uint32_t *pudwTaskNo) {
  if (pstDisplayerID == nullptr || pstStreamInfo == nullptr || pudwTaskNo == nullptr) {
    return kInvalidParam;
  }
  const std::string ip = addressForLog();
  // The address is judged before the decoder starts a task that could not
  // be fed and that nothing would stop.
  const char *url = pstStreamInfo->stVideoInSource.szURL;
  const size_t urlLen = strnlen(url, sizeof(pstStreamInfo->stVideoInSource.szURL));
  const std::string urlText(url, urlLen);
  int32_t port = 0;
  if (!PassiveRealplayPort(urlText.c_str(), port)) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(urlText).c_str());
    return kInvalidParam;
  }
  int32_t rc = m_oZezeManager.startXWRealPlay(pstDisplayerID, pstStreamInfo, pudwTaskNo);
  if (rc != 0) {
    SDK_LOG(4, "start XW RealPlay fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  const uint32_t task = *pudwTaskNo;
  {
    CWriteLockGuard guard(m_displayerIdLock);
    m_mapDisplayerId.emplace(task, *pstDisplayerID);
  }
  {
    CReadLockGuard guard(m_passiveSocketLock);
    if (m_mapPassiveSocket.count(task) != 0) return 0;
  }
  // The channel would be opened to the device's address, this port and the
  // source's transport mode.
  int32_t handle = 0;
  rc = StubReturnZero();
  if (rc != 0) {
    SDK_LOG(4, "create socket fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  CWriteLockGuard guard(m_passiveSocketLock);
  m_mapPassiveSocket.emplace(task, PassiveSocketInfo{handle, port});
  return 0;
}

int32_t CNetOnvif::sendPassiveData(uint32_t udwTaskNo, tagTALVEXXWPassiveData *pstData) {
  if (pstData == nullptr) return kInvalidParam;
  PassiveSocketInfo channel;
  {
    CReadLockGuard guard(m_passiveSocketLock);
    auto it = m_mapPassiveSocket.find(udwTaskNo);
    if (it == m_mapPassiveSocket.end()) return kFail;
    channel = it->second;
  }
  const std::string ip = addressForLog();
  const int rc = StubReturnZeroEx(channel.socket, reinterpret_cast<intptr_t>(ip.c_str()),
                                  channel.port, pstData->udwDataType, pstData->udwDataLen,
                                  reinterpret_cast<intptr_t>(pstData->pbyData));
  if (rc != 0) {
    SDK_LOG(4, "Send data fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  return 0;
}

int32_t CNetOnvif::stopPassiveDecode(uint32_t udwTaskNo) {
  tagTALVEXXWDisplayerID pane{};
  {
    CWriteLockGuard guard(m_displayerIdLock);
    auto it = m_mapDisplayerId.find(udwTaskNo);
    if (it == m_mapDisplayerId.end()) {
      SDK_LOG(4, "Stop passive decode fail, Not find ID info. taskno:%d",
              static_cast<int>(udwTaskNo));
      return kFail;
    }
    pane = it->second;
    m_mapDisplayerId.erase(it);
  }
  int32_t handle = -1;
  {
    CWriteLockGuard guard(m_passiveSocketLock);
    auto it = m_mapPassiveSocket.find(udwTaskNo);
    if (it == m_mapPassiveSocket.end()) {
      SDK_LOG(4, "Stop passive decode fail, Not find socket info. taskno:%d",
              static_cast<int>(udwTaskNo));
      return kFail;
    }
    handle = it->second.socket;
    m_mapPassiveSocket.erase(it);
  }
  const int32_t rc = m_oZezeManager.stopXWRealPlay(&pane, udwTaskNo);
  StubReturnArg(reinterpret_cast<void *>(static_cast<intptr_t>(handle)));
  if (rc != 0) {
    SDK_LOG(4, "Stop passive decode fail, iRet:%d, taskno:%d", rc, static_cast<int>(udwTaskNo));
  }
  return 0;
}

}  // namespace ns_RirIRE
