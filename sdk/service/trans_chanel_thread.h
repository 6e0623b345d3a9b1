// Transparent (serial pass-through) channels and the thread that receives
// their datagrams.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/base/thread.h"

namespace ns_RirIRE {

// Receives a channel's data: (login handle, channel ID, bytes, length, user
// data). The bytes are valid only during the call.
using fTransChanelCallBack = void (*)(void *lpUserID, int32_t dwChanelID, char *pData,
                                      int64_t llLength, void *pUserData);

// One transparent channel of a device. Held in the singleton's
// transparent-channel registry; the receiver hands each datagram from the
// channel's peer to its callback.
class CNetTransChanel {
 public:
  explicit CNetTransChanel(void *deviceHandle = nullptr) : m_deviceHandle(deviceHandle) {}
  CNetTransChanel(void *deviceHandle, int32_t chanelID, const std::string &peerIP, int peerPort,
                  fTransChanelCallBack callBack, void *userData)
      : m_deviceHandle(deviceHandle),
        m_dwChanelID(chanelID),
        m_strPeerIP(peerIP),
        m_dwPeerPort(peerPort),
        m_pfnCallBack(callBack),
        m_pUserData(userData) {}
  virtual ~CNetTransChanel() = default;

  void *getDeviceHandle() const { return m_deviceHandle; }
  int32_t getTransChanelID() const { return m_dwChanelID; }
  fTransChanelCallBack getTransChanelCB() const { return m_pfnCallBack; }
  void *getTransChanelUD() const { return m_pUserData; }
  const std::string &getPeerIP() const { return m_strPeerIP; }
  int getPeerPort() const { return m_dwPeerPort; }

 private:
  void *m_deviceHandle;
  int32_t m_dwChanelID = 0;
  std::string m_strPeerIP;
  int m_dwPeerPort = 0;
  fTransChanelCallBack m_pfnCallBack = nullptr;
  void *m_pUserData = nullptr;
};

using TransChanelRegistry = std::map<CNetTransChanel *, CNetTransChanel *>;

// Receives the transparent-channel datagrams on the first free UDP port from
// 57000 and hands each to every channel of `registry` whose peer sent it.
class CNetTransChanelRevThread : public JThread {
 public:
  CNetTransChanelRevThread(JRWLock &registryLock, TransChanelRegistry &registry);
  ~CNetTransChanelRevThread() override;

  // The port the running receiver is bound to; 0 until it has bound one
  // and again once it has ended.
  static int GetTransChanelPort();

 protected:
  void *Thread() override;
  void onStop() override;

 private:
  void deliver(const char *data, int64_t length, const std::string &peerIP, int peerPort);

  JRWLock &m_registryLock;
  TransChanelRegistry &m_registry;
  // Readable once a stop is asked for: the body sleeps in its poll on the
  // socket and this until one of them has something (-1: not made, the body
  // looks at the running flag every 200 ms instead).
  int m_stopFd = -1;
};

}  // namespace ns_RirIRE
