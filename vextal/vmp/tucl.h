// TUCL: non-blocking TCP connections to devices in a fixed table of 128,
// whole-buffer sends, and readable sockets turned into receive-handler
// calls; the message layer above opens one connection per VMP request and
// a single receive thread waits on them all (poll, no time limit), running
// only while there is a connection to read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vextal/base/sdk_client.h"

namespace vextal::vmp {

constexpr int kTuclEntries = 128;
constexpr size_t kTuclReadMax = 7168;
constexpr int kConnectWaitMs = 5000;
constexpr int kSendWaitMs = 5000;

// Called with the bytes read, or with none (length 0) when the peer closed.
using RecvHandler = void (*)(const uint8_t *data, size_t len, void *userData);

// 0 with the socket; 2 resolution or socket creation failed; 9 not
// connected within 5 s, or the table is full.
int TUCL_Connect(const char *addr, uint16_t port, RecvHandler handler, void *userData, int *sock);
int TUCL_CloseConnect(int sock);
// 0 handled (or nothing to read), 26 nothing ready in time, 10 poll error,
// 24 unknown socket.
int TUCL_HandleMsg(int timeoutMs, int sock);
// Writes the whole buffer, waiting for room up to 5 s without progress;
// 0, or 15 with `written` telling how far it got.
int TUCL_SendData(int sock, const uint8_t *data, size_t len, size_t *written);

// Message layer over TUCL.
int SDK_AddMsg(MsgCls *cls, const UserRef &user, PendingMsg **out);
// A pending request without a connection of its own: the alarm
// subscription's, whose reply comes on the user's alarm connection.
int SDK_AddMsgForAlarm(MsgCls *cls, const UserRef &user, PendingMsg **out);
// Opens the user's alarm connection; the receive thread reads it through
// SDK_AlarmHandler. 0, 5 or the TUCL code.
int SDK_ConnectForAlarm(const char *addr, uint16_t port, const UserRef &user, int *sock);
int SDK_DelMsg(PendingMsg *msg, SdkUser &user);
int SDK_Send(SdkUser &user, MsgCls &cls, PendingMsg &msg);
// Lets the receive thread run: it starts with the first request or alarm
// connection and ends when the last is done. 0, or 25 when its wake-up
// counter cannot be made.
int SDK_StartRecvThread();
// Tells the receive thread that the sockets it reads changed (a request
// added, a connection closed), starting it when it is not running.
void SDK_WakeRecvThread();
struct TuclRecvState {
  bool running;     // a receive thread runs now
  uint64_t starts;  // threads started so far
  uint64_t rounds;  // waits on the sockets that have ended so far
};
TuclRecvState SDK_RecvThreadState();
// Feeds bytes to a pending request as the receive thread does (also what
// the fuzzer drives).
void SDK_RequestHandler(const uint8_t *data, size_t len, PendingMsg &msg);
// Bytes of a user's alarm connection: replies go to the pending request of
// the same message id, device notices (code 5) to the exception callback,
// alarm reports (code 7) to the alarm callback.
void SDK_AlarmHandler(const uint8_t *data, size_t len, SdkUser &user);

}  // namespace vextal::vmp
