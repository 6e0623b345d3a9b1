/*
 * Builds the requests that start and stop live streams and talk, search recordings and control
 * playback. Each function names a message code, switches optional rows in its setup step and
 * writes values by row number in its write step. Those numbers are positions in the code's request
 * rows in the class table, so both must change together. Live and playback requests share the
 * helpers for the receiving address and the stream key.
 */
#include "vextal/vmp/vmp_media_fill.h"

#include <arpa/inet.h>

#include <cstring>

#include "vextal/play/xplayer.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_fill_steps.h"

namespace vextal::vmp {

namespace {

// The address goes in at offset 8 in network order, converted from the host order MediaTarget
// holds. Bytes 1, 6 and 7 are not written.
void writeMediaAddr(uint8_t *v, const MediaTarget &to) {
  v[0] = 5;
  wr16(v + 2, to.localPort);
  wr16(v + 4, 2);
  uint32_t net = htonl(to.localIp);
  std::memcpy(v + 8, &net, 4);
}

void writeStreamKey(uint8_t *v) {
  // Starts zeroed, so whatever XPlayer_GetRsaKey does not set goes out as zero. The fields take 8
  // + 259 = 267 bytes of the row.
  XPLAYER_RSA_KEY_S key{};
  XPlayer_GetRsaKey(&key);
  wr32(v, key.ulKeyBits);
  wr32(v + 4, key.ulExponent);
  std::memcpy(v + 8, key.szN, 259);
}

// Types 1 to 3 go on the wire as 0 to 2; for other values the callers leave the row out or send 0.
bool streamTypeSent(uint32_t t) { return t >= 1 && t <= 3; }

}  // namespace

int SDK_FillStartLiveMsg(SdkUser &user, const MediaTarget &to, uint32_t linkMode,
                         uint32_t streamIndex, MsgCls **out) {
  return fill(
      user, 100, 16, out, [](MsgCls &c) { c.reqOn[5] = true; },
      [&](MsgCls &c) {
        SDK_FillResCode(user, to.channel, c.reqValue(1));
        writeMediaAddr(c.reqValue(2), to);
        wr32(c.reqValue(3), linkMode);
        wr32(c.reqValue(4), streamIndex);
        writeStreamKey(c.reqValue(5));
      });
}

int SDK_FillStopLiveMsg(SdkUser &user, uint32_t handle, MsgCls **out) {
  // The session row is optional for code 102 and has to be switched on, or fill would copy no
  // session. Code 105 requires it, so its filler needs no setup.
  return fill(
      user, 102, 16, out, [](MsgCls &c) { c.reqOn[0] = true; },
      [&](MsgCls &c) { wr32(c.reqValue(1), handle); });
}

int SDK_FillStopTalkMsg(SdkUser &user, uint32_t handle, MsgCls **out) {
  return fill(user, 105, 16, out, none, [&](MsgCls &c) { wr32(c.reqValue(1), handle); });
}

int SDK_FillVodQryMsg(SdkUser &user, uint32_t channel, uint32_t begin, uint32_t end,
                      uint32_t recordType, uint32_t streamType, MsgCls **out) {
  return fill(
      user, 201, 16, out,
      [&](MsgCls &c) {
        // Record type 10 is expressed by leaving the row out.
        c.reqOn[2] = recordType != 10;
        c.reqOn[4] = streamTypeSent(streamType);
      },
      [&](MsgCls &c) {
        SDK_FillResCode(user, channel, c.reqValue(1));
        if (c.reqPlace[2] != 0) wr32(c.reqValue(2), recordType);
        wr32(c.reqValue(3), begin);
        wr32(c.reqValue(3) + 4, end);
        if (c.reqPlace[4] != 0) wr32(c.reqValue(4), streamType - 1);
      });
}

int SDK_FillVodQryMsgEx(SdkUser &user, uint32_t channel, uint32_t begin, uint32_t end,
                        uint32_t streamType, MsgCls **out) {
  // The channel row is an array here, and this query asks for a single channel.
  return fill(
      user, 240, 16, out, [](MsgCls &c) { c.reqCount[1] = 1; },
      [&](MsgCls &c) {
        SDK_FillResCode(user, channel, c.reqValue(1));
        wr32(c.reqValue(2), begin);
        wr32(c.reqValue(2) + 4, end);
        // Code 240 requires this row, so it cannot be left out as in code 201: type 3 is sent as
        // 2, while 0 or 4 is sent as 0.
        wr32(c.reqValue(3), streamTypeSent(streamType) ? streamType - 1 : 0);
        wr32(c.reqValue(4), 0);
      });
}

int SDK_FillVodOpenMsg(SdkUser &user, const MediaTarget &to, uint32_t kind, uint32_t begin,
                       uint32_t end, uint32_t streamType, MsgCls **out) {
  return fill(
      user, 202, 16, out,
      [&](MsgCls &c) {
        c.reqOn[4] = streamTypeSent(streamType);
        c.reqOn[5] = true;
      },
      [&](MsgCls &c) {
        SDK_FillResCode(user, to.channel, c.reqValue(1));
        writeMediaAddr(c.reqValue(2), to);
        // Recording kind and time range lie behind the first 64 bytes of the row, which are not
        // written here.
        uint8_t *rec = c.reqValue(3);
        wr32(rec + 64, kind);
        wr32(rec + 68, begin);
        wr32(rec + 72, end);
        if (c.reqPlace[4] != 0) wr32(c.reqValue(4), streamType - 1);
        writeStreamKey(c.reqValue(5));
      });
}

int SDK_FillVodPlayMsg(SdkUser &user, uint32_t handle, uint32_t command, uint32_t param,
                       MsgCls **out) {
  return fill(user, 204, 16, out, none, [&](MsgCls &c) {
    wr32(c.reqValue(1), handle);
    // `param` comes before `command` in the row, the reverse of the argument order.
    wr32(c.reqValue(2), param);
    wr32(c.reqValue(2) + 4, command);
  });
}

int SDK_FillVodCloseMsg(SdkUser &user, uint32_t handle, MsgCls **out) {
  return fill(user, 205, 16, out, none, [&](MsgCls &c) { wr32(c.reqValue(1), handle); });
}

// The reply must begin with IEs 3 and 511 in that order, as the class table sets for code 206.
int SDK_FillGetPlayStatusMsg(SdkUser &user, uint32_t handle, MsgCls **out) {
  return fill(user, 206, 16, out, none, [&](MsgCls &c) { wr32(c.reqValue(1), handle); });
}

}  // namespace vextal::vmp
