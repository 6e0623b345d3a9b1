// The SDK's process-wide client record and the user, VMP-user and
// pending-request records it owns.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vextal/base/sdk_runtime.h"
#include "vextal/base/vextal_sdk_api.h"

namespace vextal {

namespace vmp {
struct MsgCls;
}

constexpr uint32_t kMaxUsers = 288;
constexpr size_t kCarryMax = 1048576;  // a connection's carry-over buffer
constexpr uint32_t kUserIdBase = 100000000;
constexpr uint32_t kLiveIdBase = 200000000;
constexpr uint32_t kPlaybackIdBase = 300000000;
constexpr uint32_t kTalkIdBase = 400000000;
constexpr uint32_t kSearchIdBase = 500000000;

// One VMP request in flight: its own connection, its class, the wait object
// its requester sleeps on, the bytes carried between reads.
struct PendingMsg {
  int sock = 0;
  vmp::MsgCls *cls = nullptr;
  uint32_t msgId = 0;
  SdkSema sema;
  std::vector<uint8_t> carry;
  bool dead = false;  // the connection was given up; no reply will come
};

struct VmpUser {
  uint8_t session[48] = {};
  std::atomic<uint32_t> seq{0};
  std::mutex queueLock;
  std::list<PendingMsg *> pending;
  int alarmSock = 0;
  std::vector<uint8_t> alarmCarry;
  std::atomic<int> logout{0};
  std::atomic<int> keepAlive{0};
};

struct SdkUser {
  // 0 until the login has filled the record in: the keep-alive thread walks
  // the users while a login still runs, and takes a user from its id on
  // (the login stores it after the fields that thread reads).
  std::atomic<uint32_t> userId{0};
  uint8_t devInfo[45] = {};
  char devAddr[64] = {};
  int tunnel = 0;
  int authMethod = 0;
  int nat = 0;
  // Streams of this VMP recorder go over RTSP URLs (set by the last live or
  // playback start that asked for them).
  std::atomic<int> rtspUrl{0};
  void *tunnelClient = nullptr;
  uint16_t devPort = 0;
  uint16_t mediaPort = 0;
  uint16_t httpPort = 0;
  uint16_t rtspPort = 0;
  uint32_t localIp = 0;
  int protocol = -1;
  char user[20] = {};
  char password[64] = {};
  // Device-specific: send the per-character password cipher at login.
  // Whoever chose the key can reverse it, so it stays off unless asked.
  bool sendCipher = false;
  // Keep-alive state: consecutive failed rounds and the last attempt (s).
  std::atomic<uint32_t> keepAliveFailures{0};
  std::atomic<int64_t> lastKeepAlive{0};
  std::atomic<int> upgrading{0};  // a firmware upgrade thread runs for it
  // The "A" method texts of a cloud login: method, key, serial.
  char authMethodText[64] = {};
  char authKey[64] = {};
  char authSerial[64] = {};
  VmpUser vmp;
  // The SOAP session block of a camera user: the camera client's session
  // record (owned here, made by its login) and the keep-alive busy flag.
  std::shared_ptr<void> soapSession;
  std::atomic<int> soapBusy{0};
};

using UserRef = std::shared_ptr<SdkUser>;

struct SdkClient {
  std::mutex sdkLock;  // the process-wide SDK lock
  std::mutex userLock;
  std::list<UserRef> users;  // newest first
  std::atomic<uint32_t> nextUserId{kUserIdBase};
  std::atomic<uint32_t> nextLiveId{kLiveIdBase};
  std::atomic<uint32_t> nextPlaybackId{kPlaybackIdBase};
  std::atomic<uint32_t> nextSearchId{kSearchIdBase};
  std::atomic<int> lastError{0};
  std::atomic<VEXTAL_ExceptionCallBack> exceptionCb{nullptr};
  std::atomic<VEXTAL_AlarmCallBack> alarmCb{nullptr};
  std::atomic<VEXTAL_AppLogCallBack> appLogCb{nullptr};
  std::atomic<VEXTAL_CloudLoginCallBack> cloudLoginCb{nullptr};
  std::atomic<void *> cbUser{nullptr};
  std::mutex connLock;  // serialises connection set-up and the local-address probe
  std::unique_ptr<SdkJobQueue> jobs;
};

// The client record, or null before VEXTAL_Init.
SdkClient *SDK_Client();
// The SDK's own start (client record, media, VMP, keep-alive threads)
// without the layers above it: 1 started, 0 with the last error set.
// VEXTAL_Init, in the library above the camera client, adds those layers.
int SDK_Init();
// Creates the client record with its job queue (5 workers); 0, 14 when one
// exists, 25 when the queue cannot start.
int SDK_InitClient();

// Draws the next ID of a range: base + 1 .. base + 100000000, then again.
uint32_t SDK_DrawId(std::atomic<uint32_t> &counter, uint32_t base);

int SDK_AddUserCB(UserRef *out);
// The first user with that ID not being logged out, as a counted reference:
// a keep-alive that drops the user meanwhile cannot free it under the caller.
int SDK_FindUserCB(uint32_t userId, UserRef *out);
int SDK_DelUserCB(const UserRef &user);
size_t SDK_UserCount();

void SDK_SetLastError(int code);
std::string SDK_ServerTime();
// The clock reading (VEXTAL_GetSystemUpTime) taken when it was stored; 0 none.
int64_t SDK_ServerTimeAt();

}  // namespace vextal
