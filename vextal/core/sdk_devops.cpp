#include "vextal/core/sdk_devops.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/tucl.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_fill_steps.h"
#include "vextal/vmp/vmp_if.h"

namespace vextal {

SoapOps &SDK_SoapOps() {
  static SoapOps ops;
  return ops;
}

bool SDK_IsIpChannel(const SdkUser &user, uint32_t channel) {
  return static_cast<uint8_t>(channel) > user.devInfo[4];
}

uint32_t SDK_ParseLogNumber(const char *text, size_t len) {
  size_t n = strnlen(text, len);
  uint32_t runs[2] = {};
  int found = 0;
  size_t i = 0;
  while (i < n && found < 2) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    // A run counts only after at least one non-digit.
    if (i == 0) return 0;
    uint32_t v = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
      v = v * 10 + static_cast<uint32_t>(text[i++] - '0');
    runs[found++] = v;
  }
  if (found == 0) return 0;
  return found == 1 ? runs[0] : runs[0] * 100 + runs[1];
}

namespace vmp {

namespace {

void putResCode(MsgCls &c, const SdkUser &user, uint32_t channel) {
  SDK_FillResCode(user, channel, c.reqValue(c.rowOf(5, false)));
}

// The address is sent in network order, which the byte-order walk leaves as
// it stands.
std::string ipText(const ByteReader &v, size_t off) {
  uint32_t ip = 0;
  (void)v.Be32At(off, &ip);
  return SDK_IPToText(ip);
}

void copyBounded(char *dst, size_t size, const uint8_t *src, size_t srcLen) {
  size_t n = strnlen(reinterpret_cast<const char *>(src), std::min(srcLen, size - 1));
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

}  // namespace

int SDK_FillQryVideoChlMsg(SdkUser &user, MsgCls **out) {
  return fill(user, 501, 12, out, none, none);
}

int SDK_FillQryChlTypeMsg(SdkUser &user, MsgCls **out) {
  return fill(user, 781, 12, out, none, none);
}

int SDK_FillQryChlCapMsg(SdkUser &user, uint32_t channel, MsgCls **out) {
  return fill(user, 506, 12, out, none, [&](MsgCls &c) {
    SDK_FillResCode(user, channel, c.reqValue(1));
    wr32(c.reqValue(2), 1);
  });
}

int SDK_FillQryStreamCfgMsg(SdkUser &user, uint32_t channel, MsgCls **out) {
  return fill(
      user, 706, 12, out, [](MsgCls &c) { c.reqOn[0] = true; },
      [&](MsgCls &c) { putResCode(c, user, channel); });
}

int SDK_FillSetStreamInfoMsg(SdkUser &user, uint32_t channel, const tagVEXTALVideoCfg &cfg,
                             MsgCls **out) {
  const uint32_t n =
      static_cast<uint32_t>(std::clamp<int32_t>(cfg.iStreamCnt, 0, VEXTAL_MAX_STREAMS));
  return fill(
      user, 707, 12, out,
      [&](MsgCls &c) {
        c.reqOn[2] = false;  // IE 7: count 0
        c.reqCount[2] = 0;
        c.reqOn[4] = true;  // IE 523: N zero elements
        c.reqCount[4] = n;
        c.reqOn[7] = n != 0;  // IE 669: the long entries
        c.reqCount[7] = n;
      },
      [&](MsgCls &c) {
        putResCode(c, user, channel);
        for (uint32_t i = 0; i < n && c.reqPlace[7] != 0; ++i) {
          const tagVEXTALStreamCfg &s = cfg.astStreamInfo[i];
          uint8_t *v = c.reqValue(7, i);
          v[0] = s.byIndex;
          v[1] = s.byEnable;
          v[2] = s.byCodeType;
          v[3] = s.byCodeMode;
          wr32(v + 4, static_cast<uint32_t>(s.iImageQuality));
          wr32(v + 8, static_cast<uint32_t>(s.iSmoothLevel));
          wr32(v + 12, static_cast<uint32_t>(s.iFrameRate));
          wr32(v + 16, static_cast<uint32_t>(s.iBitRate));
          wr32(v + 20, static_cast<uint32_t>(s.iGopSize));
          wr16(v + 24, static_cast<uint16_t>(s.iHeight));
          wr16(v + 26, static_cast<uint16_t>(s.iWidth));
          wr16(v + 28, static_cast<uint16_t>(s.iVinWidth));
          wr16(v + 30, static_cast<uint16_t>(s.iVinHeight));
          v[32] = static_cast<uint8_t>(s.iVinFrameRate);
        }
      });
}

int SDK_FillForceIFrameMsg(SdkUser &user, uint32_t channel, uint32_t stream, MsgCls **out) {
  return fill(user, 1715, 12, out, none, [&](MsgCls &c) {
    VX_LOG(0, "chlId[%u] streamId[%u]", channel, stream);
    putResCode(c, user, channel);
    wr32(c.reqValue(1), stream);
  });
}

int SDK_FillSetPresetMsg(SdkUser &user, uint32_t channel, uint32_t preset, MsgCls **out) {
  return fill(user, 400, 12, out, none, [&](MsgCls &c) {
    putResCode(c, user, channel);
    c.reqValue(2)[0] = static_cast<uint8_t>(preset);
  });
}

namespace {
int fillPtz(SdkUser &user, uint32_t channel, uint16_t command, uint8_t p1, uint8_t p2,
            MsgCls **out) {
  return fill(user, 407, 12, out, none, [&](MsgCls &c) {
    putResCode(c, user, channel);
    uint8_t *v = c.reqValue(2);
    wr16(v, command);
    v[2] = p1;
    v[3] = p2;
  });
}
}  // namespace

int SDK_FillDelPresetMsg(SdkUser &user, uint32_t channel, uint32_t preset, MsgCls **out) {
  return fillPtz(user, channel, 1539, static_cast<uint8_t>(preset), 0, out);
}

int SDK_FillGotoPresetMsg(SdkUser &user, uint32_t channel, uint32_t preset, MsgCls **out) {
  return fillPtz(user, channel, 1538, static_cast<uint8_t>(preset), 0, out);
}

int SDK_FillPTZCommandMsg(SdkUser &user, uint32_t channel, uint16_t command, uint8_t speed,
                          MsgCls **out) {
  return fillPtz(user, channel, command, speed, speed, out);
}

int SDK_FillGetAlarmOutputStatus(SdkUser &user, MsgCls **out) {
  return fill(
      user, 1005, 12, out,
      [](MsgCls &c) {
        c.reqOn[1] = false;
        c.reqCount[1] = 0;
      },
      none);
}

int SDK_FillManuallyActionOutput(SdkUser &user, const uint8_t resCode[8], uint8_t action,
                                 MsgCls **out) {
  return fill(user, 1004, 12, out, none, [&](MsgCls &c) {
    uint8_t *state = c.reqValue(1);
    state[0] = action;
    state[1] = 1;
    std::memcpy(c.reqValue(2), resCode, 8);
  });
}

int SDK_FillQryLogMsg(SdkUser &user, const tagVEXTALLogCond &cond, const tagVEXTALLogPage &page,
                      MsgCls **out) {
  return fill(
      user, 1602, 7, out,
      [](MsgCls &c) {
        c.reqOn[0] = false;
        c.reqOn[4] = false;
      },
      [&](MsgCls &c) {
        uint8_t *type = c.reqValue(1);
        wr16(type, static_cast<uint16_t>(cond.iMainType));
        wr16(type + 2, static_cast<uint16_t>(cond.iSubType));
        uint32_t begin = 0, end = 0;
        if (cond.ullBeginSeconds != 0 && cond.ullEndSeconds != 0) {
          begin = static_cast<uint32_t>(cond.ullBeginSeconds);
          end = static_cast<uint32_t>(cond.ullEndSeconds);
        } else {
          SDK_DateToTime(cond.stBegin, &begin, 1);
          SDK_DateToTime(cond.stEnd, &end, 0);
        }
        wr32(c.reqValue(2), begin);
        wr32(c.reqValue(2) + 4, end);
        wr32(c.reqValue(3), page.ulMaxCount);
        wr32(c.reqValue(3) + 4, page.ulStart);
      });
}

int VMP_QueryVideoChlDetailList(const UserRef &user, tagVEXTALChannelList *list) {
  if (!user || list == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillQryVideoChlMsg(*user, &cls); rc != 0) return rc;
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    list->ulCount = 0;
    list->pstChannels = nullptr;
    const uint16_t n = c.rspCount[0];
    if (n == 0) return 0;
    auto *entries = static_cast<tagVEXTALChannelInfo *>(calloc(n, sizeof(tagVEXTALChannelInfo)));
    if (entries == nullptr) {
      VX_LOG(kErrNoMemory, "malloc failed");
      return 0;
    }
    for (uint16_t i = 0; i < n; ++i) {
      const uint8_t *v = c.rspValue(0, i);
      tagVEXTALChannelInfo &e = entries[i];
      e.ulChannel = v[7];
      e.ulIsIpChannel = v[0] == 0x11 ? 1 : 0;
      copyBounded(e.szName, sizeof e.szName, v + 12, 64);
      e.ulStatus = v[8];
      e.ulStreamCnt = v[9];
      e.ulCameraType = v[10];
      std::snprintf(e.szIpAddr, sizeof e.szIpAddr, "%s", ipText(c.rspField(0, i), 80).c_str());
    }
    list->ulCount = n;
    list->pstChannels = entries;
    return 0;
  });
}

int VMP_GetChlType(const UserRef &user) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  const uint32_t handle = SDK_LoginHandle(*user);
  VX_LOG(0, "********Add loginhandle %u*********", handle);
  std::shared_ptr<LoginHandleEntry> entry = VMP_FindLoginHandle(handle);
  if (entry) {
    VX_LOG(0, "********Add loginhandle exit*********");
    std::lock_guard<std::mutex> lock(entry->lock);
    entry->kinds.clear();
  } else {
    entry = VMP_AddLoginHandle(handle);
    VX_LOG(0, "********Add loginhandle:%u OK*********", handle);
  }
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillQryChlTypeMsg(*user, &cls); rc != 0) return rc;
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    for (uint16_t i = 0; i < c.rspCount[0]; ++i) {
      const ByteReader v = c.rspField(0, i);
      ChannelKind k{static_cast<uint16_t>(rdHost32(v, 0)), static_cast<uint16_t>(rdHost32(v, 4))};
      {
        std::lock_guard<std::mutex> lock(entry->lock);
        entry->kinds.insert(entry->kinds.begin(), k);
      }
      VX_LOG(0, "********GetChlType %u,CHL:%u*******", k.kind, k.channel);
    }
    return 0;
  });
}

int VMP_GetStreamCap(const UserRef &user, uint32_t channel, uint32_t *cap) {
  if (!user || cap == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillQryChlCapMsg(*user, channel, &cls); rc != 0) return rc;
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    // Another capability alone leaves nothing to report.
    if (c.rspCount[0] == 0) return kErrNoStreamCap;
    *cap = rdHost32(c.rspField(0), 0);
    return 0;
  });
}

namespace {
void readShort(ByteReader v, tagVEXTALStreamCfg &s) {
  s.byIndex = static_cast<uint8_t>(v.U8(0));
  s.byEnable = static_cast<uint8_t>(v.U8(1));
  s.byCodeType = static_cast<uint8_t>(v.U8(2));
  s.byCodeMode = static_cast<uint8_t>(v.U8(4));
  s.iImageQuality = static_cast<int32_t>(v.U8(3));
  s.iSmoothLevel = static_cast<int32_t>(v.U8(5));
  s.iFrameRate = static_cast<int32_t>(v.U8(6));
  s.iBitRate = rdHost16(v, 8);
  s.iGopSize = static_cast<int32_t>(v.U8(10));
  s.iWidth = rdHost16(v, 14);
  s.iHeight = rdHost16(v, 12);
  s.iVinWidth = rdHost16(v, 16);
  s.iVinHeight = rdHost16(v, 18);
  s.iVinFrameRate = static_cast<int32_t>(v.U8(20));
}

void readLong(ByteReader v, tagVEXTALStreamCfg &s) {
  s.byIndex = static_cast<uint8_t>(v.U8(0));
  s.byEnable = static_cast<uint8_t>(v.U8(1));
  s.byCodeType = static_cast<uint8_t>(v.U8(2));
  s.byCodeMode = static_cast<uint8_t>(v.U8(3));
  s.iImageQuality = static_cast<int32_t>(rdHost32(v, 4));
  s.iSmoothLevel = static_cast<int32_t>(rdHost32(v, 8));
  s.iFrameRate = static_cast<int32_t>(rdHost32(v, 12));
  s.iBitRate = static_cast<int32_t>(rdHost32(v, 16));
  s.iGopSize = static_cast<int32_t>(rdHost32(v, 20));
  s.iWidth = rdHost16(v, 26);
  s.iHeight = rdHost16(v, 24);
  s.iVinWidth = rdHost16(v, 28);
  s.iVinHeight = rdHost16(v, 30);
  s.iVinFrameRate = static_cast<int32_t>(v.U8(32));
}
}  // namespace

int VMP_GetStreamCfg(const UserRef &user, uint32_t channel, tagVEXTALVideoCfg *cfg) {
  if (!user || cfg == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillQryStreamCfgMsg(*user, channel, &cls); rc != 0) {
    VX_LOG(rc, "SDK_FillQryChlCapMsg  failed");
    return rc;
  }
  const bool ip = SDK_IsIpChannel(*user, channel);
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    const uint16_t shortRun = c.rspCount[1];
    const uint16_t longRun = c.rspCount[4];
    // The runs share one count; a reply whose runs disagree is read only
    // as far as both go.
    int n = longRun != 0 ? std::min(shortRun, longRun) : shortRun;
    if (n > VEXTAL_MAX_STREAMS) {
      VX_LOG(0, "limit stream cnt %d to %d", n, VEXTAL_MAX_STREAMS);
      n = VEXTAL_MAX_STREAMS;
    }
    if (!ip) {
      for (int i = 0; i < n; ++i) readShort(c.rspField(1, i), cfg->astStreamInfo[i]);
    } else if (longRun != 0) {
      for (int i = 0; i < n; ++i) readLong(c.rspField(4, i), cfg->astStreamInfo[i]);
    } else {
      n = 0;
    }
    cfg->iStreamCnt = n;
    if (c.rspCount[2] != 0) {
      ByteReader vin = c.rspField(2);
      cfg->iVinWidth = rdHost16(vin, 0);
      cfg->iVinHeight = rdHost16(vin, 2);
      cfg->iVinFrameRate = static_cast<int32_t>(vin.U8(4));
    }
    return 0;
  });
}

int VMP_SetStreamCfg(const UserRef &user, uint32_t channel, const tagVEXTALVideoCfg *cfg) {
  if (!user || cfg == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (SDK_FillSetStreamInfoMsg(*user, channel, *cfg, &cls) != 0) return kErrBuildMsg;
  return VMP_Exchange(user, cls);
}

int VMP_ForceIFrame(const UserRef &user, uint32_t channel, uint32_t stream) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (SDK_FillForceIFrameMsg(*user, channel, stream, &cls) != 0) {
    VX_LOG(kErrBuildMsg, "VMP_ForceIFrame  failed");
    return kErrBuildMsg;
  }
  return VMP_Exchange(user, cls);
}

int VMP_GetResID(const UserRef &user, uint32_t channel, uint32_t resType, char out[17]) {
  uint8_t code[8];
  if (resType == kResTypeAlarmIn)
    SDK_FillAlarmInResCode(channel, code);
  else
    SDK_FillResCode(*user, channel, code);
  std::snprintf(out, 17, "%02x%02x%02x%02x%02x%02x%02x%02x", code[0], code[1], code[2], code[3],
                code[4], code[5], code[6], code[7]);
  return 0;
}

namespace {
// The receive thread reads a pending request's socket under the queue lock.
void setSock(PendingMsg *msg, SdkUser &user, int sock) {
  std::lock_guard<std::mutex> lock(user.vmp.queueLock);
  msg->sock = sock;
}

void clearAlarmIds(SdkUser &user) {
  SdkClient *c = SDK_Client();
  std::lock_guard<std::mutex> userLock(c->userLock);
  std::lock_guard<std::mutex> queueLock(user.vmp.queueLock);
  user.vmp.alarmSock = 0;
}

// Releases an alarm exchange; the alarm connection itself stays open
// unless `closeConnection` (it is the subscription's, not the request's).
void releaseAlarmMsg(PendingMsg *msg, SdkUser &user, bool closeConnection) {
  if (!closeConnection) setSock(msg, user, 0);
  SDK_DelMsg(msg, user);
}

int waitAlarmReply(PendingMsg *msg, const UserRef &user) {
  if (msg->sema.timedWait(VMP_ReplyWaitMs().load()) != 0) return kErrTimeout;
  { std::lock_guard<std::mutex> lock(user->vmp.queueLock); }
  if (!msg->cls->hasRsp) return kErrRecv;
  if (msg->cls->rsp[kOffType] == kTypeRspFailed)
    return rdHost16(blockOf(msg->cls->rsp), kOffResult);
  return 0;
}
}  // namespace

int VMP_BindAlarm(const UserRef &user) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return kErrParam;
  }
  auto fail = [](int code, const char *text) {
    VX_LOG(code, "%s", text);
    SDK_SetLastError(code);
    return code;
  };
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillBindNotifyMsg(*user, &cls); rc != 0)
    return fail(rc, "SDK_FillBindNotifyMsg failed");
  PendingMsg *msg = nullptr;
  if (int rc = SDK_AddMsgForAlarm(cls, user, &msg); rc != 0) {
    freeMsgCls(cls);
    return fail(rc, "SDK_AddMsgForAlarm failed");
  }
  int sock = 0;
  if (int rc = SDK_ConnectForAlarm(user->devAddr, user->devPort, user, &sock); rc != 0) {
    SDK_DelMsg(msg, *user);
    return fail(rc, "SDK_ConnectForAlarm failed");
  }
  setSock(msg, *user, sock);
  if (SDK_Send(*user, *cls, *msg) != 0) {
    clearAlarmIds(*user);
    releaseAlarmMsg(msg, *user, true);
    return fail(kErrSend, "SDK_Send err");
  }
  int rc = waitAlarmReply(msg, user);
  if (rc != 0) {
    clearAlarmIds(*user);
    releaseAlarmMsg(msg, *user, true);
    if (rc == kErrTimeout) return fail(rc, "sema_timewait err");
    if (rc == kErrRecv) return fail(rc, "pstVmpMsgHead is null");
    VX_LOG(rc, "VEXTAL_E_SOCKET_RECV_ERROR %d", rc);
    SDK_SetLastError(rc);
    return rc;
  }
  // Notices and alarm reports arrive on this connection until the
  // subscription ends.
  releaseAlarmMsg(msg, *user, false);
  return 0;
}

int VMP_UnbindAlarm(const UserRef &user) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return kErrParam;
  }
  auto fail = [](int code, const char *text) {
    VX_LOG(code, "%s", text);
    SDK_SetLastError(code);
    return code;
  };
  int alarmSock;
  {
    std::lock_guard<std::mutex> lock(user->vmp.queueLock);
    alarmSock = user->vmp.alarmSock;
  }
  if (alarmSock == 0) return fail(kErrNotBound, "user not bind alarm");
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillUnbindNotifyMsg(*user, &cls); rc != 0)
    return fail(rc, "SDK_FillUnbindNotifyMsg failed");
  PendingMsg *msg = nullptr;
  if (int rc = SDK_AddMsgForAlarm(cls, user, &msg); rc != 0) {
    freeMsgCls(cls);
    return fail(rc, "SDK_AddMsgForAlarm failed");
  }
  setSock(msg, *user, alarmSock);
  if (SDK_Send(*user, *cls, *msg) != 0) {
    releaseAlarmMsg(msg, *user, false);
    return fail(kErrSend, "SDK_Send failed");
  }
  int rc = waitAlarmReply(msg, user);
  if (rc != 0) {
    // A failed unsubscribe keeps the subscription and its connection.
    releaseAlarmMsg(msg, *user, false);
    if (rc == kErrTimeout) return fail(rc, "sema_timewait failed");
    if (rc == kErrRecv) return fail(rc, "recv msg failed");
    return rc;
  }
  clearAlarmIds(*user);
  releaseAlarmMsg(msg, *user, true);
  return 0;
}

void VMP_CloseAlarm(SdkUser &user) {
  // Under the queue lock, as the receive thread reads the connection.
  std::lock_guard<std::mutex> lock(user.vmp.queueLock);
  if (user.vmp.alarmSock != 0) TUCL_CloseConnect(user.vmp.alarmSock);
  user.vmp.alarmSock = 0;
}

int VMP_GetAlarmOutTrigger(const UserRef &user, tagVEXTALAlarmOutputList *list) {
  if (!user || list == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillGetAlarmOutputStatus(*user, &cls); rc != 0) return rc;
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    const uint32_t n = std::min<uint32_t>(c.rspCount[1], VEXTAL_MAX_ALARM_OUTPUTS);
    list->ulCount = n;
    for (uint32_t i = 0; i < n; ++i) {
      std::memcpy(list->astOutputs[i].abyResCode, c.rspValue(1, i), 8);
      list->astOutputs[i].ulState = c.rspValue(0, i)[0];
    }
    return 0;
  });
}

int VMP_SetAlarmOutTrigger(const UserRef &user, const uint8_t resCode[8], uint8_t action) {
  if (!user || resCode == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (SDK_FillManuallyActionOutput(*user, resCode, action, &cls) != 0) return kErrBuildMsg;
  return VMP_Exchange(user, cls);
}

namespace {
template <typename Filler>
int presetOp(uint32_t channel, uint32_t preset, const UserRef &user, Filler filler,
             const char *buildText, const char *failText) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (int rc = filler(*user, channel, preset, &cls); rc != 0) {
    VX_LOG(rc, "%s", buildText);
    return rc;
  }
  int rc = VMP_Exchange(user, cls);
  if (rc != 0) VX_LOG(rc, "%s", failText);
  return rc;
}
}  // namespace

int SDK_SetPreset(uint32_t channel, uint32_t preset, const UserRef &user) {
  return presetOp(channel, preset, user, SDK_FillSetPresetMsg, "SDK_FillSetPresetMsg  failed",
                  "SDK_SetPreset failed");
}
int SDK_DelPreset(uint32_t channel, uint32_t preset, const UserRef &user) {
  return presetOp(channel, preset, user, SDK_FillDelPresetMsg, "SDK_FillDelPresetMsg  failed",
                  "SDK_DelPreset failed");
}
int SDK_GotoPreset(uint32_t channel, uint32_t preset, const UserRef &user) {
  return presetOp(channel, preset, user, SDK_FillGotoPresetMsg, "SDK_FillGotoPresetMsg  failed",
                  "SDK_GotoPreset failed");
}

int VMP_PTZPreset(uint32_t channel, int action, uint32_t preset, const UserRef &user) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  const uint32_t index = preset > 0 ? preset - 1 : 0;
  switch (action) {
    case 0: return SDK_SetPreset(channel, index, user);
    case 1: return SDK_DelPreset(channel, index, user);
    case 2: return SDK_GotoPreset(channel, index, user);
    default: return 0;
  }
}

int VMP_PTZControl(uint32_t channel, uint16_t command, int, uint8_t speed, const UserRef &user) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (SDK_FillPTZCommandMsg(*user, channel, command, speed, &cls) != 0) return kErrBuildMsg;
  return VMP_Exchange(user, cls);
}

int VMP_FindLog(const UserRef &user, const tagVEXTALLogCond &cond, const tagVEXTALLogPage &page,
                tagVEXTALLogCount *count, tagVEXTALOptLogInfo *records) {
  if (!user || count == nullptr || records == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillQryLogMsg(*user, cond, page, &cls); rc != 0) return rc;
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    // The caller's array holds one page: a device sending more records
    // than the page asked for gets only the page's worth copied.
    const uint32_t n = std::min<uint32_t>(c.rspCount[0], page.ulMaxCount);
    count->ulReturned = n;
    count->ulTotal = rdHost32(c.rspField(1), 0);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t *v = c.rspValue(0, i);
      const ByteReader fields = c.rspField(0, i);
      tagVEXTALOptLogInfo &r = records[i];
      std::memset(&r, 0, sizeof r);
      const uint32_t t = rdHost32(fields, 0);
      r.ullSeconds = t;
      SDK_TimeToDate(t, &r.stTime, 0);
      r.iMainType = rdHost16(fields, 4);
      r.iSubType = rdHost16(fields, 6);
      r.ulNumber = SDK_ParseLogNumber(reinterpret_cast<const char *>(v + 8), 8);
      copyBounded(r.szText, sizeof r.szText, v + 16, 20);
      std::snprintf(r.szAddr, sizeof r.szAddr, "%s", ipText(fields, 84).c_str());
    }
    return 0;
  });
}

}  // namespace vmp
}  // namespace vextal
