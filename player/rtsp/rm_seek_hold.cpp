// Media held while a positioned PLAY awaits its reply. A server that seeks
// starts the new position (its key frame first) before it answers, and what
// it had already sent from the old position is still on its way. Dropping
// everything until the reply would throw the new position's key frame away
// with the old pictures, and the picture after a seek would come a whole
// group of pictures late. The reply's RTP-Info names the first packet of the
// new position of each track: what is held from that packet on is handed
// on, what came before it is dropped.

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "player/rtsp/rm_core.h"
#include "player/rtsp/rm_header.h"

namespace {

constexpr u32 kHeldHead = 5;            // channel, 32-bit length
constexpr u64 kCSeqMax = u64{1} << 48;  // far past any CSeq a session reaches

// The head of a message: up to its blank line, never past lLen.
std::string_view MessageHead(const char *pcMsg, long lLen) {
    if (pcMsg == nullptr || lLen <= 0) return {};
    const std::string_view stAll(pcMsg, static_cast<size_t>(lLen));
    const size_t ulEnd = stAll.find("\r\n\r\n");
    return ulEnd == std::string_view::npos ? stAll : stAll.substr(0, ulEnd + 2);
}

// The value of the first header named pcName ("CSeq"), in any letter case;
// empty when there is none.
std::string_view HeaderValue(std::string_view stHead, const char *pcName) {
    return rm_header::Value(stHead, pcName);
}

// A decimal number of at most ulMax; false for anything else.
bool ReadNumber(std::string_view stText, u64 ulMax, u64 *pulOut) {
    while (!stText.empty() && (stText.back() == ' ' || stText.back() == '\t'))
        stText.remove_suffix(1);
    if (stText.empty()) return false;
    u64 ulValue = 0;
    for (const char c : stText) {
        if (c < '0' || c > '9') return false;
        ulValue = ulValue * 10 + static_cast<u64>(c - '0');
        if (ulValue > ulMax) return false;
    }
    *pulOut = ulValue;
    return true;
}

// What follows the last '/' of a URL, a trailing '/' left out.
std::string_view LastSegment(std::string_view stUrl) {
    while (!stUrl.empty() && stUrl.back() == '/') stUrl.remove_suffix(1);
    const size_t ulSlash = stUrl.rfind('/');
    return ulSlash == std::string_view::npos ? stUrl : stUrl.substr(ulSlash + 1);
}

bool SameTrack(std::string_view stUrl, const char *pcTrackUrl) {
    const std::string_view stTrack(pcTrackUrl, strnlen(pcTrackUrl, RM_URL_LEN));
    return !stUrl.empty() && !stTrack.empty() && LastSegment(stUrl) == LastSegment(stTrack);
}

// One RTP-Info entry: "url=...;seq=...;rtptime=...".
bool ReadEntry(std::string_view stEntry, std::string_view *pstUrl, u16 *pusSeq) {
    bool bSeq = false;
    while (!stEntry.empty()) {
        const size_t ulSemi = stEntry.find(';');
        std::string_view stParam = stEntry.substr(0, ulSemi);
        stEntry =
            ulSemi == std::string_view::npos ? std::string_view{} : stEntry.substr(ulSemi + 1);
        while (!stParam.empty() && stParam.front() == ' ') stParam.remove_prefix(1);
        u64 ulSeq = 0;
        if (stParam.substr(0, 4) == "url=") {
            *pstUrl = stParam.substr(4);
        } else if (stParam.substr(0, 4) == "seq=" &&
                   ReadNumber(stParam.substr(4), 0xFFFF, &ulSeq)) {
            *pusSeq = static_cast<u16>(ulSeq);
            bSeq = true;
        }
    }
    return bSeq;
}

}  // namespace

void RM_BeginHold(tagRtspSessionS *pstSession) {
    pstSession->bHoldMedia = 1;
    pstSession->ulHeldLen = 0;
}

bool RM_HoldPacket(tagRtspSessionS *pstSession, u8 ucChannel, const char *pcData, u32 ulLen) {
    if (pstSession->bHoldMedia == 0) return false;
    if (pstSession->pucHeld == nullptr)
        pstSession->pucHeld = static_cast<u8 *>(malloc(RM_HOLD_MAX));
    if (pstSession->pucHeld == nullptr ||
        static_cast<u64>(pstSession->ulHeldLen) + kHeldHead + ulLen > RM_HOLD_MAX) {
        RM_LOG(3, "Session[S%03d] Seek Hold Full, Held[%u], Dropped Until The Reply.",
               static_cast<int>(pstSession->ulSessionNo), pstSession->ulHeldLen);
        pstSession->bHoldMedia = 0;
        pstSession->ulHeldLen = 0;
        return false;
    }
    u8 *puc = pstSession->pucHeld + pstSession->ulHeldLen;
    puc[0] = ucChannel;
    for (int i = 0; i < 4; ++i) puc[1 + i] = static_cast<u8>(ulLen >> (24 - 8 * i));
    memcpy(puc + kHeldHead, pcData, ulLen);
    pstSession->ulHeldLen += kHeldHead + ulLen;
    return true;
}

bool RM_IsReplyToLast(const tagRtspSessionS *pstSession, const char *pcMsg, long lLen, bool *pbOk) {
    const std::string_view stHead = MessageHead(pcMsg, lLen);
    if (stHead.substr(0, 9) != "RTSP/1.0 ") return false;
    u64 ulCSeq = 0;
    if (!ReadNumber(HeaderValue(stHead, "CSeq"), kCSeqMax, &ulCSeq) ||
        ulCSeq != RM_SessionCSeq(pstSession))
        return false;
    *pbOk = stHead.substr(9, 3) == "200";
    return true;
}

void RM_ReadRtpInfo(const tagRtspSessionS *pstSession, const char *pcMsg, long lLen,
                    bool pbKnown[2], u16 pusSeq[2]) {
    pbKnown[0] = pbKnown[1] = false;
    std::string_view stInfo = HeaderValue(MessageHead(pcMsg, lLen), "RTP-Info");
    int iEntries = 0;
    bool bLoneSeq = false;
    u16 usLoneSeq = 0;
    while (!stInfo.empty()) {
        const size_t ulComma = stInfo.find(',');
        const std::string_view stEntry = stInfo.substr(0, ulComma);
        stInfo =
            ulComma == std::string_view::npos ? std::string_view{} : stInfo.substr(ulComma + 1);
        std::string_view stUrl;
        u16 usSeq = 0;
        ++iEntries;
        if (!ReadEntry(stEntry, &stUrl, &usSeq)) continue;
        if (SameTrack(stUrl, pstSession->szVideoURL)) {
            pbKnown[0] = true;
            pusSeq[0] = usSeq;
        } else if (SameTrack(stUrl, pstSession->szAudioURL)) {
            pbKnown[1] = true;
            pusSeq[1] = usSeq;
        } else {
            bLoneSeq = true;
            usLoneSeq = usSeq;
        }
    }
    if (iEntries == 1 && bLoneSeq) {
        pbKnown[0] = true;
        pusSeq[0] = usLoneSeq;
    }
}

u32 RM_EndHold(tagRtspSessionS *pstSession, bool bKeep, const bool pbKnown[2], const u16 pusSeq[2],
               void (*pfnTake)(tagRtspSessionS *, const char *, u32)) {
    pstSession->bHoldMedia = 0;
    const u32 ulHeld = pstSession->ulHeldLen;
    pstSession->ulHeldLen = 0;
    u32 ulTaken = 0;
    // Each channel is handed on from the packet its entry names: the ones
    // before it are the old position's.
    bool abStarted[2] = {false, false};
    for (u32 ulPos = 0; bKeep && ulPos + kHeldHead <= ulHeld;) {
        const u8 *puc = pstSession->pucHeld + ulPos;
        const u32 ulLen = (static_cast<u32>(puc[1]) << 24) | (static_cast<u32>(puc[2]) << 16) |
                          (static_cast<u32>(puc[3]) << 8) | puc[4];
        ulPos += kHeldHead + ulLen;
        const u8 ucChannel = puc[0];
        if ((ucChannel != 0 && ucChannel != 2) || ulLen < 12) continue;
        const int iTrack = ucChannel / 2;
        const u16 usSeq = static_cast<u16>((puc[kHeldHead + 2] << 8) | puc[kHeldHead + 3]);
        if (!pbKnown[iTrack]) continue;
        abStarted[iTrack] = abStarted[iTrack] || usSeq == pusSeq[iTrack];
        if (!abStarted[iTrack]) continue;
        pfnTake(pstSession, reinterpret_cast<const char *>(puc + kHeldHead), ulLen);
        ++ulTaken;
    }
    return ulTaken;
}

void RM_FreeHold(tagRtspSessionS *pstSession) {
    free(pstSession->pucHeld);
    pstSession->pucHeld = nullptr;
    pstSession->ulHeldLen = 0;
    pstSession->bHoldMedia = 0;
}
