// Run-message reports: player threads queue messages, one report thread hands
// them, in order, to the caller's callback and to the player's dispatcher.
#pragma once

#include "player/base/player_types.h"

constexpr u32 REPORT_QUEUE_SLOTS = 256;
constexpr u32 REPORT_QUEUE_PAYLOAD = 276;
// The longest the report thread sleeps when nothing wakes it. Every message
// and the shutdown wake it: the bound only backs up a wake-up that never
// comes, and an idle player should not wake for it twice a second.
constexpr u32 REPORT_IDLE_WAIT_MS = 60 * 1000;

u32 Report_Init();
void Report_Cleanup();
u32 Report_SendMsg(u32 ulPort, const TQPLAYER_RUN_MSG_S *pstMsg);
u32 Report_SetRunMsgCB(TQPLAYER_RUN_MSG_CB pfn);
u32 Report_SetDealWithCB(TQPLAYER_RUN_MSG_CB pfn);
// The process-wide run-message callback, or null.
TQPLAYER_RUN_MSG_CB Report_GetRunMsgCB();
// Taken by the report thread only.
u32 Report_GetMsg(u32 *pulKind, TQPLAYER_RUN_INFO_S **ppstInfo);

// Builds and sends a message; the text may be null.
u32 Report_PostMsg(u32 ulKind, u32 ulPort, u32 ulCode, u32 ulValue, const char *pcText);
