// Request fillers of the stream operations: live start and stop, the talk
// stop, the recording queries, and the playback open, commands, status and
// close.
#pragma once

#include <cstdint>

#include "vextal/base/sdk_client.h"
#include "vextal/vmp/vmp_cls.h"

namespace vextal::vmp {

struct MediaTarget {
  uint32_t channel;
  uint16_t localPort;  // the client's media receive port
  uint32_t localIp;    // host order
};

int SDK_FillStartLiveMsg(SdkUser &user, const MediaTarget &to, uint32_t linkMode,
                         uint32_t streamIndex, MsgCls **out);
int SDK_FillStopLiveMsg(SdkUser &user, uint32_t handle, MsgCls **out);
int SDK_FillStopTalkMsg(SdkUser &user, uint32_t handle, MsgCls **out);
// Record type 10 sends none; stream types 1..3 go out as 0..2, others none.
int SDK_FillVodQryMsg(SdkUser &user, uint32_t channel, uint32_t begin, uint32_t end,
                      uint32_t recordType, uint32_t streamType, MsgCls **out);
int SDK_FillVodQryMsgEx(SdkUser &user, uint32_t channel, uint32_t begin, uint32_t end,
                        uint32_t streamType, MsgCls **out);
int SDK_FillVodOpenMsg(SdkUser &user, const MediaTarget &to, uint32_t kind, uint32_t begin,
                       uint32_t end, uint32_t streamType, MsgCls **out);
int SDK_FillVodPlayMsg(SdkUser &user, uint32_t handle, uint32_t command, uint32_t param,
                       MsgCls **out);
int SDK_FillVodCloseMsg(SdkUser &user, uint32_t handle, MsgCls **out);
int SDK_FillGetPlayStatusMsg(SdkUser &user, uint32_t handle, MsgCls **out);

}  // namespace vextal::vmp
