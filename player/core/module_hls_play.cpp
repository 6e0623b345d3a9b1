/*
 * Keeps a list of HLS playlist entries for each port number and tells whether a given time lies
 * within one of them. Player_UpdatePlayInfo refreshes the list from a playlist and then searches
 * it, and closing the stream empties it. The lists are reached under one shared lock, and port
 * numbers are checked before they serve as an index.
 */
#include "player/core/module_hls_play.h"

#include <array>
#include <mutex>

#include "player/core/player_manager.h"
#include "player/base/player_os.h"

namespace {

constexpr u32 kPortCount = 256;

// The lists outlive their ports; a port's call lock orders its own calls,
// and this lock keeps a port's release from racing a refresh of the number
// it is given next.
std::mutex g_hlsLock;
std::array<HLS_NODE_LIST, kPortCount> g_hlsLists;

}  // namespace

void Player_ClearHlsList(u32 ulPort) {
    if (ulPort >= kPortCount) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_hlsLock);
    g_hlsLists[ulPort].clear();
}

HLS_NODE_LIST Player_GetHlsList(u32 ulPort) {
    if (ulPort >= kPortCount) {
        return {};
    }
    std::lock_guard<std::mutex> lock(g_hlsLock);
    // The copy is made while the lock is held, so the caller can walk it freely during a later
    // refresh.
    return g_hlsLists[ulPort];
}

u32 Player_UpdatePlayInfo(u32 ulPort, const char *pcPlayList, u32 ulTime) {
    if (Player_GetPort(ulPort) == nullptr || ulPort >= kPortCount) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    std::lock_guard<std::mutex> lock(g_hlsLock);
    HLS_NODE_LIST &stList = g_hlsLists[ulPort];
    u64 u64First = 0;
    if (pcPlayList != nullptr) {
        // Nothing in the player names a cache folder.
        const u32 ulRet = HLS_m3u8_update(pcPlayList, &stList, "", &u64First);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_UpdatePlayInfo: HLS_m3u8_update Failed, Error:[0x%x].",
                       static_cast<int>(ulPort), ulRet);
            return ulRet;
        }
    }
    // A time of 0 stands for the start time reported by the update. Without a playlist that is 0
    // as well.
    const u64 u64Want = ulTime != 0 ? ulTime : u64First;
    for (const tagHlsNodeInfoS &stNode : stList) {
        // Both ends count: an entry from 10 to 20 matches 10 and 20.
        if (stNode.u64StartTime <= u64Want && u64Want <= stNode.u64EndTime) {
            return PLAYER_OK;
        }
    }
    PLAYER_LOG(PLAYER_LOG_ERROR,
               "Port[%03d] Player_UpdatePlayInfo: Time Node not Exist, Time:[%d].",
               static_cast<int>(ulPort), static_cast<int>(ulTime));
    return PLAYER_ERR_HLS_NO_ENTRY;
}

u32 Player_CloseHlsStream(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr || ulPort >= kPortCount) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    // The stream is closed first, so on failure the list and the stream kind stay as they were.
    const u32 ulRet = Player_CloseInputStream(ulPort);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(
            PLAYER_LOG_ERROR,
            "Port[%03d] Player_CloseHlsStream: Player_CloseInputStream Failed, Error:[0x%x].",
            static_cast<int>(ulPort), ulRet);
        return ulRet;
    }
    Player_ClearHlsList(ulPort);
    pstPort->enStreamKind = PLAYER_STREAM_NONE;
    return PLAYER_OK;
}
