/*
 * Drives the transport at three levels: raw sends over a socket pair, message handlers fed
 * hand-built bytes, and the real receive thread reading loopback connections. Messages come from
 * one builder and are then patched by offset, and the callbacks store what they receive in globals
 * that the tests compare. The connection table, the callbacks and the receive thread belong to the
 * whole process, so a test that opens connections closes them again, and the thread tests first
 * drain signals left by earlier ones.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/tucl.h"
#include "vextal/vmp/vmp_cls.h"
#include "vextal/vmp/vmp_msg.h"

using namespace vextal;
using namespace vextal::vmp;

namespace {

// The SDK has no clean-up: it stays up for the rest of the process once
// started, so each test starts it only when no earlier test has.
bool SdkUp() { return SDK_Client() != nullptr || SDK_Init() == 1; }

// The table test's sockets belong to no registered user, so the receive loop never visits them and
// this handler has nothing to do.
void ignore(const uint8_t *, size_t, void *) {}

// Each pair in `ies` is an element id and its value length. The tests patch values by offset,
// counting a 36-byte header and 4 bytes before each value.
std::vector<uint8_t> deviceMsg(uint16_t code, uint8_t type, uint32_t id,
                               std::initializer_list<std::pair<uint16_t, uint16_t>> ies) {
  Msg m = createMsg();
  m.data()[kOffType] = type;
  wr16(m.data() + kOffCode, code);
  wr32(m.data() + kOffMsgId, id);
  for (auto [ie, len] : ies) addIE(m, ie, len);
  return m.buf;
}

uint32_t g_exceptionType;
int32_t g_exceptionValue;
std::vector<uint8_t> g_alarm;
uint32_t g_alarmChannel;
void onException(uint32_t type, int32_t, int32_t value, void *) {
  g_exceptionType = type;
  g_exceptionValue = value;
}
// Posted last in onAlarm, so a test that has waited on it can read the globals above even when the
// callback ran on the receive thread.
SdkSema g_alarmSeen;
void onAlarm(int32_t, uint32_t channel, void *data, uint32_t len) {
  g_alarmChannel = channel;
  auto *p = static_cast<uint8_t *>(data);
  // The record is a local array of SDK_AlarmHandler, so it has to be copied before the callback
  // returns.
  g_alarm.assign(p, p + len);
  g_alarmSeen.post();
}

// A listening socket on 127.0.0.1; its port through `port`.
int listenLoopback(uint16_t *port) {
  int lst = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(lst, reinterpret_cast<sockaddr *>(&a), sizeof a);
  // The table test opens its connections without accepting one, so they all have to fit in this
  // backlog.
  listen(lst, 256);
  socklen_t len = sizeof a;
  getsockname(lst, reinterpret_cast<sockaddr *>(&a), &len);
  *port = ntohs(a.sin_port);
  return lst;
}

}  // namespace

TEST(VmpTransport, SendWaitsForRoomInsteadOfGivingUp) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  // Without O_NONBLOCK the kernel itself would block in send, and the EAGAIN and poll path under
  // test would not run.
  fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL) | O_NONBLOCK);
  const std::vector<uint8_t> data(8 << 20, 0x5A);
  size_t got = 0;
  std::thread reader([&] {
    std::vector<uint8_t> buf(65536);
    ssize_t n;
    while (got < data.size() && (n = read(sv[1], buf.data(), buf.size())) > 0) got += n;
  });
  size_t written = 0;
  EXPECT_EQ(TUCL_SendData(sv[0], data.data(), data.size(), &written), 0);
  reader.join();
  EXPECT_EQ(written, data.size());
  EXPECT_EQ(got, data.size());
  close(sv[1]);
  // MSG_NOSIGNAL turns the write to a closed peer into an error return; a SIGPIPE would end the
  // test process.
  EXPECT_EQ(TUCL_SendData(sv[0], data.data(), 16, &written), 15);  // peer gone
  EXPECT_EQ(TUCL_SendData(sv[0], nullptr, 0, &written), 0);
  close(sv[0]);
}

// A peer that takes nothing holds a send no longer than what is left of a
// login's deadline, far short of the send's own 5 s without progress.
TEST(VmpTransport, ASendToAPeerTakingNothingEndsWithTheLoginsDeadline) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL) | O_NONBLOCK);
  const std::vector<uint8_t> data(8 << 20, 0x5A);
  constexpr uint32_t kDeadlineMs = 200;
  size_t written = 0;
  int rc = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    // While this object lives, clampMs cuts the 5000 ms wait for room to what is left of 200 ms.
    // The other end stays open but unread, so the send fills the buffer, times out in poll and
    // returns 15 with a partial count.
    const SdkDeadline deadline(kDeadlineMs);
    rc = TUCL_SendData(sv[0], data.data(), data.size(), &written);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  close(sv[0]);
  close(sv[1]);
  EXPECT_EQ(rc, 15);
  EXPECT_LT(written, data.size());
  // The deadline is what is tested, with room for a loaded machine.
  EXPECT_LT(took, std::chrono::milliseconds(kDeadlineMs) + std::chrono::milliseconds(3000));
}

TEST(VmpTransport, TableHolds128Connections) {
  uint16_t port = 0;
  int lst = listenLoopback(&port);
  std::vector<int> socks;
  for (int i = 0; i < kTuclEntries; ++i) {
    int s = 0;
    ASSERT_EQ(TUCL_Connect("127.0.0.1", port, ignore, nullptr, &s), 0) << i;
    socks.push_back(s);
  }
  int extra = 0;
  // This TCP connect succeeds; it is the search for a free entry that fails, after which the new
  // socket is closed. The malformed address below gives the same code before a socket is even
  // created.
  EXPECT_EQ(TUCL_Connect("127.0.0.1", port, ignore, nullptr, &extra), 9);
  EXPECT_EQ(TUCL_Connect("not-dotted", port, ignore, nullptr, &extra), 9);
  EXPECT_EQ(TUCL_CloseConnect(123456), 0);
  EXPECT_EQ(TUCL_HandleMsg(0, 123456), 24);
  // Entries are freed only by closing, and a table left full would make later tests' connects
  // return 9.
  for (int s : socks) TUCL_CloseConnect(s);
  close(lst);
}

TEST(VmpTransport, RequestHandlerCarriesPartsAndDropsGarbage) {
  PendingMsg msg;
  // giveUp calls shutdown on this descriptor, and -1 keeps such a call from reaching a real one.
  msg.sock = -1;
  msg.msgId = 9;
  msg.cls = newMsgCls(2);
  auto reply = deviceMsg(2, kTypeRspOk, 9, {{2, 44}});
  const uint8_t junk[] = {1, 2, 3};
  SDK_RequestHandler(junk, sizeof junk, msg);
  EXPECT_TRUE(msg.carry.empty());
  // The reply is 36 + 4 + 44 = 84 bytes, fed as 20, 30 and 34: first less than a header, then a
  // header with part of its body, then the rest.
  SDK_RequestHandler(reply.data(), 20, msg);
  SDK_RequestHandler(reply.data() + 20, 30, msg);
  EXPECT_FALSE(msg.cls->hasRsp);
  SDK_RequestHandler(reply.data() + 50, reply.size() - 50, msg);
  EXPECT_TRUE(msg.cls->hasRsp);
  EXPECT_TRUE(msg.carry.empty());
  EXPECT_EQ(msg.sema.timedWait(0), 0);
  // Only SDK_DelMsg frees the class along with its message; a PendingMsg on the stack leaves that
  // to the test.
  freeMsgCls(msg.cls);

  // A read that ends on the first byte of the sync, after garbage: the
  // reply still arrives whole with the next read.
  PendingMsg split;
  split.sock = -1;
  split.msgId = 9;
  split.cls = newMsgCls(2);
  // The two 7s are skipped, but the last byte may begin a message, so it has to stay in the carry
  // buffer.
  std::vector<uint8_t> first = {7, 7, reply[0]};
  SDK_RequestHandler(first.data(), first.size(), split);
  SDK_RequestHandler(reply.data() + 1, reply.size() - 1, split);
  EXPECT_TRUE(split.cls->hasRsp);
  EXPECT_TRUE(split.carry.empty());
  freeMsgCls(split.cls);
}

TEST(VmpTransport, AlarmConnectionDispatchesNoticesAndAlarms) {
  ASSERT_TRUE(SdkUp());
  ASSERT_EQ(VEXTAL_SetExceptionCallBack(0, nullptr, onException, nullptr), 1);
  ASSERT_EQ(VEXTAL_SetAlarmCallBack(onAlarm), 1);
  g_alarm.clear();
  SdkUser user;
  user.userId = 100000003;
  auto notice = deviceMsg(5, kTypeReq, 1, {{5, 8}, {505, 8}});
  notice[36 + 4 + 7] = 3;                   // channel byte of the resource code
  wr32(notice.data() + 36 + 12 + 4, 0x44);  // exception type
  auto alarm = deviceMsg(7, kTypeNotify, 2, {{5, 8}, {644, 20}});
  alarm[36 + 4 + 7] = 6;
  const size_t info = 36 + 12 + 4;
  for (int i = 0; i < 20; ++i) alarm[info + i] = static_cast<uint8_t>(0x10 + i);
  std::vector<uint8_t> stream = notice;
  stream.insert(stream.end(), alarm.begin(), alarm.end());
  // The notice takes 60 bytes and the alarm 72, so this call gets 127 of 132: the notice is
  // dispatched at once, while 67 bytes of the alarm wait in alarmCarry for the last 5.
  SDK_AlarmHandler(stream.data(), stream.size() - 5, user);
  EXPECT_EQ(g_exceptionType, 0x44u);
  EXPECT_EQ(g_exceptionValue, 3);
  EXPECT_TRUE(g_alarm.empty());
  SDK_AlarmHandler(stream.data() + stream.size() - 5, 5, user);
  ASSERT_EQ(g_alarm.size(), 16u);
  EXPECT_EQ(g_alarmChannel, 6u);
  // The handler puts info bytes 4 to 11 first, then bytes 0 and 1, and leaves the other six at
  // zero. As info byte i is 0x10 + i, the record starts at 0x14.
  const std::vector<uint8_t> want = {0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
                                     0x10, 0x11, 0,    0,    0,    0,    0,    0};
  EXPECT_EQ(g_alarm, want);
  EXPECT_TRUE(user.vmp.alarmCarry.empty());
}

TEST(VmpTransport, ReceiveThreadReadsTheAlarmConnection) {
  ASSERT_TRUE(SdkUp());
  ASSERT_EQ(VEXTAL_SetAlarmCallBack(onAlarm), 1);
  while (g_alarmSeen.timedWait(0) == 0) {
  }  // alarms of earlier tests are no sign of this one
  uint16_t port = 0;
  int lst = listenLoopback(&port);
  UserRef user;
  // The loop finds alarm sockets by walking the client's users, so the user must be registered for
  // its connection to be read.
  ASSERT_EQ(SDK_AddUserCB(&user), 0);
  user->userId = 100000011;
  int sock = 0;
  ASSERT_EQ(SDK_ConnectForAlarm("127.0.0.1", port, user, &sock), 0);
  EXPECT_EQ(user->vmp.alarmSock, sock);
  int device = accept(lst, nullptr, nullptr);
  ASSERT_GE(device, 0);
  auto alarm = deviceMsg(7, kTypeNotify, 2, {{5, 8}, {644, 20}});
  alarm[36 + 4 + 7] = 2;
  ASSERT_EQ(write(device, alarm.data(), alarm.size()), static_cast<ssize_t>(alarm.size()));
  ASSERT_EQ(g_alarmSeen.timedWait(10000), 0);
  EXPECT_EQ(g_alarmChannel, 2u);
  MsgCls *cls = newMsgCls(3);
  PendingMsg *msg = nullptr;
  ASSERT_EQ(SDK_AddMsgForAlarm(cls, user, &msg), 0);
  // A socket of 0 means the request has no connection of its own; the loop skips it, and its reply
  // is matched by message id on the alarm connection.
  EXPECT_EQ(msg->sock, 0);
  {
    std::lock_guard<std::mutex> lock(user->vmp.queueLock);
    // Cleared under the queue lock before the close, so that the user no longer names a descriptor
    // number the next connection may reuse.
    user->vmp.alarmSock = 0;
  }
  // Frees `cls` as well as `msg`; neither may be used afterwards.
  SDK_DelMsg(msg, *user);
  TUCL_CloseConnect(sock);
  close(device);
  close(lst);
}

// The receive loop runs only while there is a connection to read: it starts
// with the alarm connection, sleeps in its wait until bytes come (no rounds
// meanwhile), hands them over at once, and ends when the connection closes.
TEST(VmpTransport, ReceiveLoopRunsOnlyWhileAConnectionIsOpenAndWakesOnData) {
  ASSERT_TRUE(SdkUp());
  ASSERT_EQ(VEXTAL_SetAlarmCallBack(onAlarm), 1);
  while (g_alarmSeen.timedWait(0) == 0) {
  }
  auto waitRunning = [](bool running) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SDK_RecvThreadState().running != running && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return SDK_RecvThreadState().running == running;
  };
  // A loop ends some time after its last connection closes, so the test waits for that before
  // taking the baseline counts.
  ASSERT_TRUE(waitRunning(false)) << "a connection of an earlier test is still open";
  const TuclRecvState idle = SDK_RecvThreadState();

  uint16_t port = 0;
  int lst = listenLoopback(&port);
  UserRef user;
  ASSERT_EQ(SDK_AddUserCB(&user), 0);
  user->userId = 100000012;
  int sock = 0;
  ASSERT_EQ(SDK_ConnectForAlarm("127.0.0.1", port, user, &sock), 0);
  int device = accept(lst, nullptr, nullptr);
  ASSERT_GE(device, 0);
  const TuclRecvState open = SDK_RecvThreadState();
  // No waiting is needed here: wakeRecv sets `running` and counts the start before
  // SDK_ConnectForAlarm returns.
  EXPECT_TRUE(open.running);
  EXPECT_EQ(open.starts, idle.starts + 1);

  // Nothing arrives: the loop waits without looking again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Starting the loop also writes to its wake-up counter, which ends a wait; the pause lets that
  // round pass before the count is taken.
  const uint64_t rounds = SDK_RecvThreadState().rounds;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(SDK_RecvThreadState().rounds, rounds);

  auto alarm = deviceMsg(7, kTypeNotify, 3, {{5, 8}, {644, 20}});
  alarm[36 + 4 + 7] = 4;
  ASSERT_EQ(write(device, alarm.data(), alarm.size()), static_cast<ssize_t>(alarm.size()));
  ASSERT_EQ(g_alarmSeen.timedWait(10000), 0);
  EXPECT_EQ(g_alarmChannel, 4u);
  // The round is counted before the handlers run, so the alarm's signal implies the count has
  // already risen.
  EXPECT_GT(SDK_RecvThreadState().rounds, rounds);

  // The peer closing is read once; the loop then no longer waits on it.
  close(device);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Reading the close marks the entry closed, which leaves the loop no socket and ends it, though
  // the entry stays in the table.
  const uint64_t afterClose = SDK_RecvThreadState().rounds;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(SDK_RecvThreadState().rounds, afterClose);

  {
    std::lock_guard<std::mutex> lock(user->vmp.queueLock);
    user->vmp.alarmSock = 0;
  }
  TUCL_CloseConnect(sock);
  EXPECT_TRUE(waitRunning(false));
  // TUCL_CloseConnect wakes with `mayStart` false, so closing does not start another thread.
  EXPECT_EQ(SDK_RecvThreadState().starts, idle.starts + 1);
  SDK_DelUserCB(user);
  close(lst);
}
