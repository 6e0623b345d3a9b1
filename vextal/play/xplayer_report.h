// The player's report thread: reports of every port (scramble failures,
// fisheye streams) are queued and handed to one callback on a thread of
// their own.
#pragma once

#include "player/base/player_types.h"
#include "vextal/play/xplayer.h"

namespace vextal_play {

constexpr u32 kReportSlots = 129;

u32 Report_Init();
void Report_Cleanup();
void Report_SetCallBack(XPLAYER_REPORT_CB pfnReport);
// Queues {type, port, code, 0}; 2 without a message, 260 when full.
u32 Report_SendMsg(u32 ulPort, const u32 *pulMsg);

}  // namespace vextal_play
