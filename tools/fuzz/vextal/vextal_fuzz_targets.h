// One entry per reader of device bytes in the VexTal SDK: the VMP receive
// path (stream cutter, byte-order walk, reply matching of a pending
// request), the alarm connection's framing and dispatch, and the class
// decoders. The libFuzzer harnesses beside this file
// call these, and so does the corpus replay test of the main build
// (vextal/vmp/vmp_fuzz_corpus_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vextal/sdk_client.h"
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

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() {
  return {{"recv", FuzzRecv}, {"alarm", FuzzAlarm}, {"decode", FuzzDecode}};
}

}  // namespace vextal_fuzz
