/*
 * Passes run messages from sending threads to callbacks on one report thread. Report_PostMsg and
 * Report_SendMsg put them into a packet queue; the thread takes them out with Report_GetMsg and
 * calls the player callback first, the deal-with callback second. All functions share the single
 * gstReport, so Report_Init comes before any sending and Report_Cleanup ends it. The callback
 * pointers are touched by neither, so they outlive a cleanup.
 */
#include "player/core/com_report.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "player/core/module_queue.h"
#include "player/base/player_os.h"

namespace {

struct ReportContext {
    VORN_THREAD_T hReportThread = 0;
    std::atomic<u32> bReportRun{0};
    QUEUE_PACKET_BUFFER_S stReportQueue{};
    std::atomic<TQPLAYER_RUN_MSG_CB> pfnPlayerRunMsgCB{nullptr};
    std::atomic<TQPLAYER_RUN_MSG_CB> pfnDealWithCB{nullptr};
};

ReportContext gstReport;

// Keeps taking messages until Report_GetMsg fails and only then sleeps, so one queued while a
// callback runs needs no second wake-up. A slow callback holds up every later message.
void *ReportThreadEntry(void *pvArg) {
    auto *pstReport = static_cast<ReportContext *>(pvArg);
    while (pstReport->bReportRun.load() == 1) {
        u32 ulKind = 0;
        TQPLAYER_RUN_INFO_S *pstInfo = nullptr;
        while (Report_GetMsg(&ulKind, &pstInfo) == PLAYER_OK) {
            // Loaded once into a local, so that the null test and the call see the same pointer
            // even if a setter swaps it in between. The old callback can therefore still run
            // shortly after the setter returns.
            const TQPLAYER_RUN_MSG_CB pfnPlayer = pstReport->pfnPlayerRunMsgCB.load();
            if (pfnPlayer != nullptr) {
                pfnPlayer(ulKind, pstInfo);
            }
            const TQPLAYER_RUN_MSG_CB pfnDeal = pstReport->pfnDealWithCB.load();
            if (pfnDeal != nullptr) {
                pfnDeal(ulKind, pstInfo);
            }
        }
        // Every message and the shutdown wake the thread; the bound only
        // backs up a wake-up that never comes.
        QUEUE_WaitPacket(&pstReport->stReportQueue, REPORT_IDLE_WAIT_MS * 1000);
    }
    return nullptr;
}

}  // namespace

u32 Report_Init() {
    u32 ulRet =
        QUEUE_InitPacketBuffer(&gstReport.stReportQueue, REPORT_QUEUE_PAYLOAD, REPORT_QUEUE_SLOTS);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Report_Init Failed, QUEUE_InitPacketBuffer Failed, Size:[%d], Num:[%d].",
                   static_cast<int>(sizeof(TQPLAYER_RUN_INFO_S)),
                   static_cast<int>(REPORT_QUEUE_SLOTS));
    } else {
        // Set before the thread exists: a thread that started first could read 0 and end at once,
        // leaving the queue without a reader.
        gstReport.bReportRun.store(1);
        if (VORN_SDK_thr_create(ReportThreadEntry, &gstReport, 0, 0, nullptr,
                                &gstReport.hReportThread) == 0) {
            return PLAYER_OK;
        }
        PLAYER_LOG(PLAYER_LOG_ERROR, "Report_Init Failed, VORN_SDK_thr_create Failed.");
        ulRet = static_cast<u32>(-1);
    }
    gstReport.bReportRun.store(0);
    QUEUE_DestroyPacketBuffer(&gstReport.stReportQueue);
    gstReport.hReportThread = 0;
    return ulRet;
}

void Report_Cleanup() {
    // The flag falls before the wake-up because the woken thread tests it again; the other way
    // round it could go back to sleep. The join comes before the destroy, as the thread uses the
    // queue until it ends. A callback must not call this: the report thread would join itself.
    gstReport.bReportRun.store(0);
    QUEUE_WakeReader(&gstReport.stReportQueue);
    VORN_SDK_thr_join(gstReport.hReportThread);
    gstReport.hReportThread = 0;
    QUEUE_DestroyPacketBuffer(&gstReport.stReportQueue);
}

u32 Report_SendMsg(u32 ulPort, const TQPLAYER_RUN_MSG_S *pstMsg) {
    if (pstMsg == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Report Info is Null.", static_cast<int>(ulPort));
        return PLAYER_ERR_PARAM;
    }
    const u32 ulRet = QUEUE_AddPacket(reinterpret_cast<const u8 *>(pstMsg),
                                      sizeof(TQPLAYER_RUN_MSG_S), &gstReport.stReportQueue);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Report_SendMsg Failed, QUEUE_AddPacket Failed, Error[0x%x].",
                   static_cast<int>(ulPort), ulRet);
    }
    return ulRet;
}

u32 Report_SetRunMsgCB(TQPLAYER_RUN_MSG_CB pfn) {
    gstReport.pfnPlayerRunMsgCB.store(pfn);
    return PLAYER_OK;
}

TQPLAYER_RUN_MSG_CB Report_GetRunMsgCB() { return gstReport.pfnPlayerRunMsgCB.load(); }

u32 Report_SetDealWithCB(TQPLAYER_RUN_MSG_CB pfn) {
    gstReport.pfnDealWithCB.store(pfn);
    return PLAYER_OK;
}

u32 Report_GetMsg(u32 *pulKind, TQPLAYER_RUN_INFO_S **ppstInfo) {
    if (pulKind == nullptr || ppstInfo == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    u8 *pucData = nullptr;
    u32 ulLen = 0;
    const u32 ulRet = QUEUE_GetPacket(&gstReport.stReportQueue, &pucData, &ulLen);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // Only whole messages are handed on; anything else is dropped.
    if (ulLen != sizeof(TQPLAYER_RUN_MSG_S)) {
        return PLAYER_ERR_PARAM;
    }
    auto *pstMsg = reinterpret_cast<TQPLAYER_RUN_MSG_S *>(pucData);
    // A raw message from Report_SendMsg may fill the whole array; the forced end lets callbacks
    // read it as a C string.
    pstMsg->stInfo.szPathName[sizeof(pstMsg->stInfo.szPathName) - 1] = '\0';
    *pulKind = pstMsg->ulMsgKind;
    *ppstInfo = &pstMsg->stInfo;
    return PLAYER_OK;
}

u32 Report_PostMsg(u32 ulKind, u32 ulPort, u32 ulCode, u32 ulValue, const char *pcText) {
    TQPLAYER_RUN_MSG_S stMsg;
    std::memset(&stMsg, 0, sizeof(stMsg));
    stMsg.ulMsgKind = ulKind;
    stMsg.stInfo.ulPort = ulPort;
    stMsg.stInfo.ulErrCode = ulCode;
    stMsg.stInfo.ulValue = ulValue;
    if (pcText != nullptr) {
        // Copies at most one byte less than the array holds, so the last zero from the memset
        // stays and longer text is cut.
        std::strncpy(stMsg.stInfo.szPathName, pcText, sizeof(stMsg.stInfo.szPathName) - 1);
    }
    return Report_SendMsg(ulPort, &stMsg);
}
