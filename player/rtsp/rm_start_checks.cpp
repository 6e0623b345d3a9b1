#include "player/rtsp/rm_start_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The session's states that await the reply to its DESCRIBE, to its video
// SETUP and to its audio SETUP (rm_engine.cpp).
constexpr u32 kAwaitingDescribe = 9;
constexpr u32 kAwaitingVideoSetup = 12;
constexpr u32 kAwaitingAudioSetup = 15;

// Whether the section names payload lPayload in an a=rtpmap with an
// encoding name and a clock rate ("a=rtpmap:96 H264/90000").
bool NamesPayload(const std::string &strSection, long lPayload) {
    const std::string strKey = "a=rtpmap:" + std::to_string(lPayload) + " ";
    for (size_t ulAt = strSection.find(strKey); ulAt != std::string::npos;
         ulAt = strSection.find(strKey, ulAt + 1)) {
        if (ulAt != 0 && strSection[ulAt - 1] != '\n') continue;
        const size_t ulName = strSection.find_first_not_of(' ', ulAt + strKey.size());
        if (ulName == std::string::npos) return false;
        const size_t ulSlash = strSection.find_first_of("/\r\n", ulName);
        if (ulSlash == std::string::npos || ulSlash == ulName || strSection[ulSlash] != '/')
            return false;
        const char *pcRate = strSection.c_str() + ulSlash + 1;
        char *pcEnd = nullptr;
        const long lRate = strtol(pcRate, &pcEnd, 10);
        return pcEnd != pcRate && lRate > 0;
    }
    return false;
}

}  // namespace

const char *RM_UnusableVideoTrack(const char *pcSdp) {
    if (pcSdp == nullptr) return nullptr;
    const char *pcVideo = strstr(pcSdp, "m=video");
    // Only a media line counts, not "m=video" inside another line.
    while (pcVideo != nullptr && pcVideo != pcSdp && pcVideo[-1] != '\n')
        pcVideo = strstr(pcVideo + 1, "m=video");
    if (pcVideo == nullptr) return nullptr;
    const char *pcEnd = strstr(pcVideo + 1, "\nm=");
    const std::string strSection(
        pcVideo, pcEnd != nullptr ? static_cast<size_t>(pcEnd - pcVideo) : strlen(pcVideo));
    long lPayload = -1;
    if (sscanf(strSection.c_str(), "m=video %*d %*s %ld", &lPayload) != 1 || lPayload < 0 ||
        lPayload > 127)
        return "its video track names no payload";
    if (lPayload < 96 || NamesPayload(strSection, lPayload)) return nullptr;
    return "its video track's payload has no usable a=rtpmap";
}

const char *RM_UnusableStartReply(const tagRtspSessionS *pstSession, const tagRtspMsgInfoS *pstInfo,
                                  bool bWantsVideo) {
    if (pstInfo->lStateCode != 200) return nullptr;
    switch (pstSession->enSessionState) {
        case kAwaitingDescribe:
            if (!bWantsVideo || pstInfo->pcVideoUnusable == nullptr) return nullptr;
            return pstInfo->pcVideoUnusable;
        case kAwaitingVideoSetup:
        case kAwaitingAudioSetup: {
            if (pstInfo->bTransport == 0) return "its SETUP reply names no Transport";
            // The audio SETUP of a session whose video SETUP named it may
            // leave the session out; the session's first SETUP may not.
            const bool bFirst = pstSession->enSessionState == kAwaitingVideoSetup ||
                                pstSession->szSessionID[0] == '\0';
            if (bFirst && pstInfo->szSessionID[0] == '\0')
                return "its SETUP reply names no Session";
            return nullptr;
        }
        default: return nullptr;
    }
}
