// The ONVIF notification server: the TCP consumer endpoint that ONVIF devices
// push their WS-BaseNotification Notify messages to. At most one per
// process, created on first use, released by TALVEX_Cleanup.
//
// The server thread only accepts (on one socket that takes IPv4 and IPv6
// peers); each connection goes to the SDK's worker pool, where a worker
// reads one Notify and closes the connection. The Notifies reach the
// process-wide notify callback with the peer's address text one at a time
// and in the order their connections were accepted, whichever worker read
// its Notify first: a device sends "motion set" and "motion cleared" on two
// connections, and the second is often read before the first one's worker
// gets to hand it on (gSOAP closes the connection once the message is read,
// so the device may well have sent the next already). No final HTTP
// answer is written to a Notify. A sender that asks to be told before it
// sends its body ("Expect: 100-continue") gets "100 Continue", or, when the
// length it declares is over kEventServerMaxRequest or unreadable, a final
// 413 or 400 and the connection closed without its body being read.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "sdk/base/thread.h"
#include "sdk/service/ordered_hand_over.h"

struct soap;
struct _wsnt__Notify;

namespace ns_RirIRE {

// (peer's numeric address text as accepted: dotted decimal, or the IPv6
// form, "::ffff:a.b.c.d" for an IPv4 peer; the parsed Notify, valid only
// during the call). Never runs on two workers at once.
using fEventNotifyCallBack = void (*)(std::string &peer, struct _wsnt__Notify *notify);

constexpr int kEventServerPortFirst = 52000;
constexpr int kEventServerPortEnd = 52999;  // excluded
// Largest request a connection may send; a longer one is dropped.
constexpr long kEventServerMaxRequest = 4L * 1024 * 1024;
// Receive, send, connect and accept time-outs of the SOAP contexts.
constexpr int kEventServerSoapTimeoutMs = 50;
// Result of bindPort when no port of the range binds.
constexpr int kEventServerNoPort = 13;

class CEventServerThread;

// The order the server's Notifies are handed on in: each accepted
// connection takes a ticket, and its worker completes it with the hand-over
// to the callback or with none (nothing readable arrived). Process-wide, so
// that a worker still busy when its server is released never reaches a
// freed one.
class CEventNotifyOrder : public COrderedHandOver {
 public:
  static CEventNotifyOrder &Instance();
};

// What the server hands the pool per accepted connection (the pool copies
// it byte for byte); the context is the connection's own and the task owns
// it, and the ticket is the connection's place in CEventNotifyOrder.
struct CEventServerTaskInfo {
  CEventServerThread *server;
  struct soap *soap;
  uint64_t ticket;
};

class CEventServerThread : public JThread {
 public:
  ~CEventServerThread() override;

  // The server, bound, listening and running; null when no port binds or
  // its pipe or thread cannot be had. A failed server is not kept, so the
  // next call tries again.
  static CEventServerThread *GetInstance();
  // Wakes the thread through its pipe, stops and deletes it (clearing the
  // notify callback); true when no server is left.
  static bool ReleaseInstance();
  // The callback of every Notify read (replaces the earlier one).
  static void setNotifyCallBack(fEventNotifyCallBack callBack) { s_callBack.store(callBack); }
  static fEventNotifyCallBack getNotifyCallBack() { return s_callBack.load(); }
  // Port type 0: the port of the last successful bind (0 before any);
  // every other type: 0.
  static int getEventServerPort(int portType) { return portType == 0 ? s_port.load() : 0; }

  // Pool entry for one connection.
  static void CEventServerTaskEntry(void *arg);
  // Reads one Notify from the task's connection and completes the task's
  // ticket with its hand-over to the callback, which frees the connection's
  // context when it has run or been dropped.
  static void alarmProcess(CEventServerThread *server, CEventServerTaskInfo *task);

  // Called by the release before the stop: writes into the wake-up pipe.
  void wakeForStop();

 protected:
  void *Thread() override;

 private:
  CEventServerThread() = default;
  static CEventServerThread *create();
  int bindPort();
  int listenFd() const;

  struct soap *m_soap = nullptr;
  int m_pipe[2] = {-1, -1};

  static std::atomic<fEventNotifyCallBack> s_callBack;
  static std::atomic<int> s_port;
};

}  // namespace ns_RirIRE
