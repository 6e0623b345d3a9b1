// The ZEZE alarm listener: the TCP server that devices on the LAN post their
// alarm notifications to (as HTTP requests, once an event subscription told
// them the port). At most one per process, created on first use by the
// device objects' alarm registration, released by TALVEX_Cleanup.
//
// The listener thread only accepts; each connection goes to the SDK's worker
// pool, where a worker reads one request and closes the connection. The
// listener is open to the whole LAN, so what one peer can take is bounded:
// a peer's connections not yet handed on are counted, and those above its
// share (or above all peers' share) are closed at once, unread; only a few of
// a peer's are read at once, the rest wait unread for their turn, so that a
// flood of one peer holds neither the pool nor another device's alarm. A
// request's header must be in within a deadline, the whole of it within a
// longer one (both counted from its accept), and a body announced longer
// than a request can hold is refused before any of it is read. The
// requests reach the process-wide alarm-message handler with the peer's
// address one at a time and in the order their connections were accepted,
// whichever worker finished its read first: a device posts "motion set" and
// "motion cleared" on two connections, and the second is often read before
// the first one's worker gets to hand it on. A connection that sends nothing
// is not handed on. No HTTP answer is ever written.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/base/thread.h"
#include "sdk/service/ordered_hand_over.h"

namespace ns_RirIRE {

// (peer IPv4 address as dotted text, port (0: any port of the device),
// request text: request line, headers and body, zero-terminated; valid only
// during the call). Never runs on two workers at once.
using fZezeAlarmMsgCallBack = void (*)(const std::string &peer, int port, char *text);

// Ports the listener tries, in order; the first that binds wins.
constexpr uint32_t kZezeAlarmPortFirst = 55000;
constexpr uint32_t kZezeAlarmPortLast = 55998;
// Room for one request: at most this less one byte is kept, so the text
// always ends with a zero byte. The buffer grows with what arrives.
constexpr int kZezeAlarmRequestBuffer = 4 * 1024 * 1024;
// One receive waits at most this long for data.
constexpr int kZezeAlarmRecvTimeoutSec = 5;
// Default for the whole read of one connection, so that senders trickling
// bytes cannot hold the pool's workers.
constexpr int kZezeAlarmReadDeadlineMs = 10000;
// Default for the request's header to be in (within the read deadline).
constexpr int kZezeAlarmHeaderDeadlineMs = 5000;
// A peer's connections accepted and not yet handed on (read, waiting to be
// read, or read and waiting their turn): more are closed unread.
constexpr int kZezeAlarmPeerConnections = 32;
// The same over all peers.
constexpr int kZezeAlarmConnections = 128;
// A peer's connections read at once; the others wait unread, in the order
// they came.
constexpr int kZezeAlarmPeerReaders = 4;
// ZezeAlarmContentLength's answer for a length more than a request can hold.
constexpr int64_t kZezeAlarmLengthTooLarge = -2;

// The readers of a request's head, as its bytes come in.
// Offset just past the blank line that ends the headers of [text, text +
// len), or -1 when it has not come yet.
int64_t ZezeAlarmHeaderEnd(const char *text, size_t len);
// The value of a "Content-Length:" header line inside the header block
// [text, text + headerLen); -1 when there is none or it is no usable length
// (not a plain decimal number), kZezeAlarmLengthTooLarge when it is more
// than a request can hold.
int64_t ZezeAlarmContentLength(const char *text, size_t headerLen);

class CAlarmServerThreadZEZE_Old;

// The order the listener's requests are handed on in: each accepted
// connection takes a ticket, and its worker completes it with the hand-over
// to the handler or with none (nothing came, or the read could not be
// made). Process-wide, so that a worker still busy when its listener is
// released never reaches a freed one.
class CZezeAlarmOrder : public COrderedHandOver {
 public:
  static CZezeAlarmOrder &Instance();
};

// What the listener hands the pool per accepted connection (the pool copies
// it byte for byte); the ticket is the connection's place in
// CZezeAlarmOrder.
struct CAlarmServerZezeTaskInfo {
  CAlarmServerZezeTaskInfo(CAlarmServerThreadZEZE_Old *pListener, int sock, uint64_t addr,
                           uint64_t orderTicket, int64_t acceptedMs = 0)
      : listener(pListener),
        socket(sock),
        peerAddr(addr),
        ticket(orderTicket),
        acceptedAtMs(acceptedMs) {}
  CAlarmServerThreadZEZE_Old *listener;
  int socket;
  uint64_t peerAddr;  // IPv4 address, network byte order
  uint64_t ticket;
  int64_t acceptedAtMs;  // monotonic; the read's deadlines count from it
};

class CAlarmServerThreadZEZE_Old : public JThread {
 public:
  ~CAlarmServerThreadZEZE_Old() override;

  // The listener, bound, listening and running; null when no port of
  // 55000..55998 binds or the socket, its wake-up pipe or its thread cannot
  // be had. A failed creation keeps nothing, so the next call tries again;
  // a listener that has stopped on a failed wait is replaced by a new one.
  static CAlarmServerThreadZEZE_Old *GetInstance();
  // Wakes the thread through its pipe, stops and deletes it; true when no
  // listener is left.
  static bool ReleaseInstance();
  // The handler of every request read (replaces the earlier one); 0.
  static int setAlarmMsgCallBack(fZezeAlarmMsgCallBack callBack);
  static fZezeAlarmMsgCallBack getAlarmMsgCallBack() { return s_callBack.load(); }
  // The port the listener last bound; 55000 before any bind.
  static uint32_t GetZezeAlarmReportPort() { return s_reportPort.load(); }
  // The whole-connection read deadline (a setting; default 10 s).
  static void setReadDeadlineMs(int milliseconds) { s_readDeadlineMs.store(milliseconds); }
  static int getReadDeadlineMs() { return s_readDeadlineMs.load(); }
  // The header deadline (a setting; default 5 s).
  static void setHeaderDeadlineMs(int milliseconds) { s_headerDeadlineMs.store(milliseconds); }
  static int getHeaderDeadlineMs() { return s_headerDeadlineMs.load(); }

  // Pool entry for one connection; then reads the connections of the same
  // peer that waited for a reader, one after the other.
  static void CAlarmServerZezeTaskEntry(void *arg);
  // Reads one request from the task's connection, closes the connection and
  // completes the task's ticket with the hand-over of what was read to the
  // handler (none when nothing was). Uses only the task record, the order
  // and the handler.
  static void alarmProcess(CAlarmServerThreadZEZE_Old *listener,
                           const CAlarmServerZezeTaskInfo &task);

  // Called by the release before the stop: writes into the wake-up pipe.
  void wakeForStop();

 protected:
  void *Thread() override;

 private:
  CAlarmServerThreadZEZE_Old() = default;
  static CAlarmServerThreadZEZE_Old *create();
  int bindPort();

  int m_listenFd = -1;
  int m_pipe[2] = {-1, -1};

  static std::atomic<fZezeAlarmMsgCallBack> s_callBack;
  static std::atomic<uint32_t> s_reportPort;
  static std::atomic<int> s_readDeadlineMs;
  static std::atomic<int> s_headerDeadlineMs;
};

}  // namespace ns_RirIRE
