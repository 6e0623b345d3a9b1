// CSocket: the small IPv4 TCP client the persistent HTTP connections are
// built on. It owns no descriptor: every call takes the caller's.
#pragma once

#include <string>

namespace ns_RirIRE {

class CSocket {
 public:
  CSocket() = default;
  virtual ~CSocket() = default;
  CSocket(const CSocket &) = delete;
  CSocket &operator=(const CSocket &) = delete;

  // A new IPv4 stream socket with 5 s receive and send time-outs; -1 when
  // none can be had.
  int createSocket();
  // Sets both time-outs (whole seconds) and remembers them; 0.
  int setTimeOut(int fd, int recvSeconds, int sendSeconds);
  // Connects `fd` to a dotted IPv4 address (no name resolution) and the low
  // 16 bits of `port`. On failure logs "Connect fail", closes the descriptor
  // and sets `fd` to -1; -1.
  int connSocket(int &fd, const std::string &address, int port);
  // Sends all `length` bytes (nothing for 0 or less); -1 on the first failing
  // send, which is logged once. A peer that has closed gives -1, never a
  // broken-pipe signal.
  int socketSend(int fd, int length, const char *data);
  // Closes `fd`; 0 whatever close says.
  int closeSocket(int fd);

  std::string connectedAddress() const { return m_strAddress; }
  int connectedPort() const { return m_dwPort; }
  int recvTimeOut() const { return m_dwRecvTimeOut; }
  int sendTimeOut() const { return m_dwSendTimeOut; }

 private:
  std::string m_strAddress;
  int m_dwPort = 0;
  int m_dwRecvTimeOut = 15;
  int m_dwSendTimeOut = 15;
};

}  // namespace ns_RirIRE
