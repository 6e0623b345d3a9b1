// CNetZEZE: passive decode. The decoder is told to show a stream on a pane
// from an address of ours, and the stream data would go to it over a
// channel of our own. That channel is not offered by this SDK: the stand-ins
// of sdk/base/address.h open, send and close nothing. What is kept is the
// bookkeeping by task number and the pane's start and stop on the decoder.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/passive_decode.h"

namespace ns_RirIRE {

bool PassiveRealplayPort(const char *url, int32_t &port) {
  const char *colon = std::strrchr(url, ':');
  if (colon == nullptr && url[0] != '\0') return false;
  const long parsed = std::strtol(colon != nullptr ? colon + 1 : url, nullptr, 10);
  port = static_cast<int32_t>(std::clamp<long>(parsed, INT32_MIN, INT32_MAX));
  return true;
}

int32_t CNetZEZE::startPassiveDecode(tagTALVEXXWDisplayerID *pstDisplayerID,
                                     tagTALVEXXWStreamInfo *pstStreamInfo, uint32_t *pudwTaskNo) {
  if (pstDisplayerID == nullptr || pstStreamInfo == nullptr || pudwTaskNo == nullptr) {
    return 102;
  }
  const std::string ip = loginInfoCopy().m_strServerIP;
  int32_t rc = m_oZezeManager.startXWRealPlay(pstDisplayerID, pstStreamInfo, pudwTaskNo);
  if (rc != 0) {
    SDK_LOG(4, "start XW RealPlay fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  const uint32_t task = *pudwTaskNo;
  {
    CWriteLockGuard guard(m_oXWDisplayerLock);
    m_mapXWDisplayerID.emplace(task, *pstDisplayerID);
  }
  {
    CReadLockGuard guard(m_oPassiveSocketLock);
    if (m_mapPassiveSocket.count(task) != 0) return 0;
  }
  const char *url = pstStreamInfo->stVideoInSource.szURL;
  int32_t port = 0;
  if (!PassiveRealplayPort(url, port)) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(url).c_str());
    return 102;
  }
  // The channel would be opened to the device's address, this port and the
  // source's transport mode.
  int32_t handle = 0;
  rc = StubReturnZero();
  if (rc != 0) {
    SDK_LOG(4, "create socket fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  CWriteLockGuard guard(m_oPassiveSocketLock);
  m_dwPassivePort = port;
  m_mapPassiveSocket.emplace(task, CPassiveSocketInfo{handle, port});
  return 0;
}

int32_t CNetZEZE::sendPassiveData(uint32_t udwTaskNo, tagTALVEXXWPassiveData *pstData) {
  if (pstData == nullptr) return 102;
  CPassiveSocketInfo channel;
  {
    CReadLockGuard guard(m_oPassiveSocketLock);
    auto it = m_mapPassiveSocket.find(udwTaskNo);
    if (it == m_mapPassiveSocket.end()) return -1;
    channel = it->second;
  }
  const std::string ip = loginInfoCopy().m_strServerIP;
  const int rc = StubReturnZeroEx(channel.dwSocket, reinterpret_cast<intptr_t>(ip.c_str()),
                                  channel.dwPort, pstData->udwDataType, pstData->udwDataLen,
                                  reinterpret_cast<intptr_t>(pstData->pbyData));
  if (rc != 0) {
    SDK_LOG(4, "Send data fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  return 0;
}

int32_t CNetZEZE::stopPassiveDecode(uint32_t udwTaskNo) {
  tagTALVEXXWDisplayerID pane{};
  {
    CWriteLockGuard guard(m_oXWDisplayerLock);
    auto it = m_mapXWDisplayerID.find(udwTaskNo);
    if (it == m_mapXWDisplayerID.end()) {
      SDK_LOG(4, "Stop passive decode fail, Not find ID info. taskno:%d",
              static_cast<int>(udwTaskNo));
      return -1;
    }
    pane = it->second;
    m_mapXWDisplayerID.erase(it);
  }
  int32_t handle = -1;
  {
    CWriteLockGuard guard(m_oPassiveSocketLock);
    auto it = m_mapPassiveSocket.find(udwTaskNo);
    if (it == m_mapPassiveSocket.end()) {
      SDK_LOG(4, "Stop passive decode fail, Not find socket info. taskno:%d",
              static_cast<int>(udwTaskNo));
      return -1;
    }
    handle = it->second.dwSocket;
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
