// One entry per reader of device bytes in the VexTal SDK: the VMP receive
// path (stream cutter, byte-order walk, reply matching of a pending
// request), the alarm connection's framing and dispatch, the class
// decoders, and the JSON replies of the web port, the DDNS and account
// lookups and the recorder's upgrade commands. The libFuzzer harnesses beside this file
// call these, and so does the corpus replay test of the main build
// (vextal/vmp/vmp_fuzz_corpus_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/core/sdk_upgrade.h"
#include "vextal/vmp/tucl.h"
#include "vextal/vmp/vmp_cls.h"
#include "vextal/vmp/vmp_msg.h"

namespace vextal_fuzz {

// Feeds the input to a pending request in the pieces a peer sends: each is
// a 2-byte big-endian length and its bytes; a short tail is one last piece.
// The request waits for message id 7.
inline void FuzzRecv(const uint8_t *data, size_t size) {
  vextal::PendingMsg msg;
  msg.sock = -1;
  msg.msgId = 7;
  msg.cls = vextal::vmp::newMsgCls(2);
  size_t at = 0;
  while (at < size) {
    size_t len = size - at;
    if (len >= 2) {
      size_t want = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
      at += 2;
      len = want < size - at ? want : size - at;
    }
    vextal::vmp::SDK_RequestHandler(data + at, len, msg);
    if (msg.carry.size() > vextal::kCarryMax + vextal::vmp::kTuclReadMax) __builtin_trap();
    at += len;
  }
  vextal::vmp::freeMsgCls(msg.cls);
}

// What the alarm connection's callbacks get is read whole.
inline void TakeException(uint32_t type, int32_t user, int32_t value, void *) {
  volatile uint32_t sum = type + static_cast<uint32_t>(user) + static_cast<uint32_t>(value);
  (void)sum;
}
inline void TakeAlarm(int32_t user, uint32_t channel, void *data, uint32_t len) {
  volatile uint32_t sum = static_cast<uint32_t>(user) + channel;
  for (uint32_t i = 0; i < len; ++i) sum = sum + static_cast<const uint8_t *>(data)[i];
}

// Feeds the input, cut into pieces as FuzzRecv does, to a user's alarm
// connection with the alarm subscription (message id 7) pending, then the
// peer's close. The SDK's client record is made once, and the harness's
// callbacks are installed for the input only.
inline void FuzzAlarm(const uint8_t *data, size_t size) {
  static const bool up = vextal::SDK_Client() != nullptr || vextal::SDK_InitClient() == 0;
  if (!up) __builtin_trap();
  vextal::SdkClient *client = vextal::SDK_Client();
  const VEXTAL_ExceptionCallBack oldException = client->exceptionCb.exchange(TakeException);
  const VEXTAL_AlarmCallBack oldAlarm = client->alarmCb.exchange(TakeAlarm);
  auto user = std::make_unique<vextal::SdkUser>();
  user->userId = vextal::kUserIdBase + 1;
  vextal::PendingMsg msg;
  msg.sock = -1;
  msg.msgId = 7;
  msg.cls = vextal::vmp::newMsgCls(3);
  user->vmp.pending.push_front(&msg);
  size_t at = 0;
  while (at < size) {
    size_t len = size - at;
    if (len >= 2) {
      size_t want = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
      at += 2;
      len = want < size - at ? want : size - at;
    }
    vextal::vmp::SDK_AlarmHandler(data + at, len, *user);
    if (user->vmp.alarmCarry.size() > vextal::kCarryMax + vextal::vmp::kTuclReadMax)
      __builtin_trap();
    at += len;
  }
  vextal::vmp::SDK_AlarmHandler(nullptr, 0, *user);
  user->vmp.pending.clear();
  vextal::vmp::freeMsgCls(msg.cls);
  client->exceptionCb.store(oldException);
  client->alarmCb.store(oldAlarm);
}

// The first two bytes pick a message code among the classes; the rest is a
// message (header and body) in either byte order, converted and decoded
// with that class's response rule, then every found IE's value read whole.
inline void FuzzDecode(const uint8_t *data, size_t size) {
  static const uint16_t codes[] = {0,   5,   6,   7,   100, 201,  202, 206,
                                   240, 501, 506, 706, 781, 1005, 1602};
  if (size < 2) return;
  const uint16_t code = codes[((data[0] << 8) | data[1]) % (sizeof codes / sizeof codes[0])];
  std::vector<uint8_t> msg(data + 2, data + size);
  if (msg.size() < vextal::vmp::kHeadLen) return;
  vextal::vmp::msgNtoh(msg.data(), msg.size());
  vextal::vmp::MsgCls *cls = vextal::vmp::newMsgCls(code);
  int rc = (code == 5 || code == 7) ? vextal::vmp::decodeDeviceMsg(*cls, msg.data(), msg.size())
                                    : (vextal::vmp::setRspMsg(*cls, msg.data(), msg.size()),
                                       vextal::vmp::decodeRsp(*cls));
  if (rc == 0) {
    const vextal::vmp::Row *rows = cls->def->nrsp ? cls->def->rsp : cls->def->req;
    int n = cls->def->nrsp ? cls->def->nrsp : cls->def->nreq;
    volatile uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
      for (uint32_t e = 0; e < cls->rspCount[i]; ++e) {
        const uint8_t *v = cls->rspValue(i, e);
        for (uint16_t b = 0; b < rows[i].len; ++b) sum = sum + v[b];
      }
    }
  }
  vextal::vmp::freeMsgCls(cls);
}

// The replies the exchange stand-in hands out, one per request.
struct Replies {
  const uint8_t *data = nullptr;
  size_t size = 0;
  size_t at = 0;
};
inline Replies &replies() {
  static Replies r;
  return r;
}

// Each reply is a 2-byte big-endian length and its bytes (a short tail is
// one last reply), given with status 200; once they are used up the
// transfer fails.
inline long NextReply(const std::string &, const std::string *body, std::string *reply) {
  Replies &r = replies();
  if (r.at >= r.size) return body == nullptr ? 0 : -1;
  size_t len = r.size - r.at;
  if (len >= 2) {
    size_t want = (static_cast<size_t>(r.data[r.at]) << 8) | r.data[r.at + 1];
    r.at += 2;
    len = want < r.size - r.at ? want : r.size - r.at;
  }
  reply->assign(reinterpret_cast<const char *>(r.data + r.at), len);
  r.at += len;
  return 200;
}

template <size_t N>
void CheckText(const char (&field)[N]) {
  if (memchr(field, 0, N) == nullptr) __builtin_trap();
}

inline void CheckNat(const vextal::NatInfo &n) {
  CheckText(n.szDeviceIpNat);
  CheckText(n.localIp);
  CheckText(n.devUser);
  CheckText(n.devPassword);
  CheckText(n.devName);
  CheckText(n.serial);
  CheckText(n.sip);
  CheckText(n.online);
  CheckText(n.authMode);
  CheckText(n.serverTime);
  CheckText(n.tokenKey);
  CheckText(n.szDeviceType);
}

inline void CheckUpgrade(const vextal::UpgradeInfo &u) {
  CheckText(u.command);
  CheckText(u.url);
  CheckText(u.path);
}

// Byte 0 picks a request (0 web-port version, 1 port list, 2 DDNS lookup,
// 3 and 4 account lookup, 5 version status, 6 download start, 7 download
// rate, 8 a plain command, 9 the whole version check); the rest are the
// replies of its exchanges.
inline void FuzzHttp(const uint8_t *data, size_t size) {
  if (size < 1) return;
  replies() = Replies{data + 1, size - 1, 0};
  vextal::SDK_CLOUD_SetHttpExchange(NextReply);
  const vextal::UpgradeSettings settings = vextal::SDK_UpgradeSettings();
  vextal::SDK_UpgradeSettings().checkWaitMs = 0;
  vextal::NvrContext ctx;
  std::strcpy(ctx.devAddr, "127.0.0.1");
  ctx.httpPort = 80;
  std::strcpy(ctx.userName, "admin");
  int protocol = 0, natFlag = 0;
  switch (data[0] % 10) {
    case 0: {
      char url[128];
      vextal::SDK_CLOUD_GetVersion("127.0.0.1", 80, &protocol, url);
      CheckText(url);
      break;
    }
    case 1: {
      vextal::PortList list;
      vextal::SDK_CLOUD_GetPortList("127.0.0.1", 80, &protocol, &natFlag, &list);
      break;
    }
    case 2: {
      vextal::NatInfo info;
      vextal::SDK_CLOUD_GetDevInfo("https://ddns.test", "dev1", &info);
      CheckNat(info);
      break;
    }
    case 3:
    case 4: {
      vextal::NatInfo info;
      vextal::SDK_CLOUD_GetNatInfo(data[0] % 10 - 3, "user", "secret", "dev1", "https://cloud.test",
                                   &info);
      CheckNat(info);
      break;
    }
    case 5: {
      int status = 0;
      vextal::UpgradeInfo info;
      vextal::HTTP_NVR_GetVersionStatus(ctx, &status, &info);
      CheckUpgrade(info);
      break;
    }
    case 6: {
      vextal::UpgradeInfo info;
      vextal::HTTP_NVR_StartDownload(ctx, &info);
      CheckUpgrade(info);
      break;
    }
    case 7: {
      int rate = 0;
      vextal::HTTP_NVR_GetDownloadRate(ctx, &rate);
      break;
    }
    case 8: {
      std::string reply;
      vextal::HTTP_NVR_PostCmd(ctx, 256, nullptr, &reply);
      break;
    }
    default: {
      auto user = std::make_unique<vextal::SdkUser>();
      user->vmp.session[0] = 2;  // a completed login's session element
      std::strcpy(user->devAddr, "127.0.0.1");
      user->httpPort = 80;
      char version[256];
      std::memset(version, 'v', sizeof version);
      if (vextal::SDK_HTTP_CheckDeviceVersion(*user, version) == 0) CheckText(version);
      break;
    }
  }
  vextal::SDK_CLOUD_SetHttpExchange(nullptr);
  vextal::SDK_UpgradeSettings() = settings;
}

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() {
  return {{"recv", FuzzRecv}, {"alarm", FuzzAlarm}, {"decode", FuzzDecode}, {"http", FuzzHttp}};
}

}  // namespace vextal_fuzz
