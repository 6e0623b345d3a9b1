// Parsing of RTSP replies and of the server's ANNOUNCE requests, with the SDP
// they carry. Every scan that fills a text field is bounded by the field.
#include <cstdio>
#include <cstring>
#include <string>

#include "player/rtsp/rm_core.h"

namespace {

// Log texts of one SDP step, for replies and for ANNOUNCEs.
struct SdpTexts {
    const char *pcVideoControl, *pcVideoPayload, *pcVideoName, *pcVideoRate;
    const char *pcAudioControl, *pcAudioFmtp, *pcAudioRtpmap, *pcAudioRate, *pcAudioConfig;
    const char *pcBackControl;
};

const SdpTexts kReplyTexts = {
    "ParseRTSPMsg, Get Video Control URL Failed.",
    "ParseRTSPMsg, Get Payload Type Failed.",
    "ParseRTSPMsg, Get Stream RTP MAP Failed.",
    "ParseRTSPMsg, Get Stream Video Sample Rate Failed.",
    "ParseRTSPMsg, Get Audio Control URL Failed.",
    "ParseRTSPMsg, Get Audio fmtp Failed.",
    "ParseRTSPMsg, Get Audio rtpmap Failed.",
    "ParseRTSPMsg, Get Audio Sample Rate Failed.",
    "ParseRTSPMsg, Get Audio Config Failed.",
    "ParseRTSPMsg, Get BackAudio Control Failed.",
};

const SdpTexts kAnnounceTexts = {
    "Parse Announce Info, Get Video Control URL Failed.",
    "Parse Announce Info, Get Video rtpmap Failed.",
    "Parse Announce Info, Get Video Tmp Type Failed.",
    "Parse Announce Info, Get Video Sample Rate Failed.",
    "Parse Announce Info, Get Audio Control URL Failed.",
    "Parse Announce Info, Get Audio fmtp Failed.",
    "Parse Announce Info, Get Audio rtpmap Failed.",
    "Parse Announce Info, Get Audio Sample Rate Failed.",
    nullptr,
    "Parse Announce Info, Get BackAudio Control URL Failed.",
};

// "a=control:%255s": the value into a 256-byte field.
bool ReadControl(const char *pcFrom, char *pcOut) {
    const char *pc = strstr(pcFrom, "a=control:");
    if (pc == nullptr) return false;
    return sscanf(pc, "a=control:%255s ", pcOut) == 1;
}

// Reads "Session" and its word into pcOut, cut at ";timeout". False when
// the word cannot be read.
bool ReadSessionId(const char *pcText, char *pcOut) {
    const char *pc = strstr(pcText, "Session");
    if (pc == nullptr) return true;
    char szWord[RM_SESSION_ID_LEN] = {};
    if (sscanf(pc, "%*s %63s", szWord) != 1) {
        pcOut[0] = '\0';
        return false;
    }
    char *pcCut = strstr(szWord, ";timeout");
    if (pcCut != nullptr) *pcCut = '\0';
    snprintf(pcOut, RM_SESSION_ID_LEN, "%s", szWord);
    return true;
}

void ParseSdp(const char *pcText, tagRtspMsgInfoS *pstInfo, const SdpTexts &T, bool bReply) {
    u32 n = 0;
    const char *pcVideo = strstr(pcText, "m=video");
    if (pcVideo != nullptr) {
        if (!ReadControl(pcVideo, pstInfo->szVideoURL)) RM_LOG(2, "%s", T.pcVideoControl);
        const char *pcMap = strstr(pcVideo, "a=rtpmap:");
        long lPayload = 0;
        if (pcMap == nullptr || sscanf(pcMap, "a=rtpmap:%ld %*s", &lPayload) != 1) {
            RM_LOG(2, "%s", T.pcVideoPayload);
        } else {
            pstInfo->astPayload[n].ucPayloadType = static_cast<u8>(lPayload & 0xFF);
            char szName[64] = {};
            if (sscanf(pcMap, "%*s %63[^/]", szName) != 1) {
                RM_LOG(2, "%s", T.pcVideoName);
            } else {
                RM_GetVideoPayloadType(szName, &pstInfo->astPayload[n].lCodec);
            }
            const char *pcSlash = strchr(pcMap, '/');
            long lRate = 0;
            if (pcSlash == nullptr || sscanf(pcSlash, "/%ld", &lRate) != 1)
                RM_LOG(2, "%s", T.pcVideoRate);
            else
                pstInfo->astPayload[n].lClockRate = lRate;
            n = 1;
        }
    }

    const char *pcAudio = strstr(pcText, "m=audio");
    if (pcAudio == nullptr) return;
    const char *pcAudioCtl = strstr(pcAudio, "a=control:");
    if (!ReadControl(pcAudio, pstInfo->szAudioURL)) RM_LOG(2, "%s", T.pcAudioControl);
    const char *pcConfigFrom = nullptr;
    const char *pcFmtp = strstr(pcAudio, "a=fmtp:");
    long lPayload = 0;
    if (pcFmtp != nullptr) {
        if (sscanf(pcFmtp, "a=fmtp:%ld %*s", &lPayload) != 1) {
            RM_LOG(2, "%s", T.pcAudioFmtp);
        } else {
            pstInfo->astPayload[n].ucPayloadType = static_cast<u8>(lPayload & 0xFF);
            RM_GetAudioPayloadType(static_cast<u8>(lPayload & 0xFF),
                                   &pstInfo->astPayload[n].lCodec);
            pstInfo->astPayload[n].lClockRate = 0xFFFFFFFF;
        }
        pcConfigFrom = pcFmtp;
    } else {
        const char *pcMap = strstr(pcAudio, "a=rtpmap:");
        if (pcMap == nullptr || sscanf(pcMap, "a=rtpmap:%ld %*s", &lPayload) != 1) {
            RM_LOG(2, "%s", T.pcAudioRtpmap);
        } else {
            pstInfo->astPayload[n].ucPayloadType = static_cast<u8>(lPayload & 0xFF);
            RM_GetAudioPayloadType(static_cast<u8>(lPayload & 0xFF),
                                   &pstInfo->astPayload[n].lCodec);
            const char *pcSlash = strchr(pcMap, '/');
            long lRate = 0;
            if (pcSlash == nullptr || sscanf(pcSlash, "/%ld", &lRate) != 1)
                RM_LOG(2, "%s", T.pcAudioRate);
            else
                pstInfo->astPayload[n].lClockRate = lRate;
            pcConfigFrom = pcSlash;
        }
    }
    if (bReply && pcConfigFrom != nullptr) {
        const char *pcConfig = strstr(pcConfigFrom, "config");
        unsigned int uValue = 0;
        // The three fields sit in the config's first two bytes; longer
        // configs (with an SBR extension) must not shift them.
        if (pcConfig == nullptr || sscanf(pcConfig, "config=%4x", &uValue) != 1) {
            RM_LOG(2, "%s", T.pcAudioConfig);
            uValue = 0;
        }
        pstInfo->stAudioInfo.ucObjectType = static_cast<u8>((uValue >> 11) & 0x1F);
        pstInfo->stAudioInfo.ucSampleRateIndex = static_cast<u8>((uValue >> 7) & 0xF);
        pstInfo->stAudioInfo.ucChannels = static_cast<u8>((uValue >> 3) & 0xF);
    }

    if (pcAudioCtl != nullptr) {
        const char *pcBack = strstr(pcAudioCtl, "m=audio");
        if (pcBack != nullptr && !ReadControl(pcBack, pstInfo->szBackAudioURL))
            RM_LOG(2, "%s", T.pcBackControl);
    }
}

u32 ParseReply(const char *pcText, const char *pcStatus, tagRtspMsgInfoS *pstInfo) {
    const tagRmProfileS &P = RM_GetProfile();
    long lValue = 0;
    if (sscanf(pcStatus, "%*s %ld %*s", &lValue) != 1) {
        RM_LOG(4, "ParseRTSPMsg, Invalid Bufferm, Can't Find StateCode.");
        return P.ulErrParam;
    }
    pstInfo->lStateCode = lValue;
    pstInfo->usMsgType = RM_MSG_REPLY;
    pstInfo->lErrorInfo = 0;
    if (lValue == 500) {
        const char *pcErr = strstr(pcText, "ErrorInfo: ");
        if (pcErr != nullptr) {
            if (sscanf(pcErr, "%*s %ld %*s", &lValue) != 1) {
                RM_LOG(4, "ParseRTSPMsg, Invalid Bufferm, Can't Find ErrorCode.");
                pstInfo->lErrorInfo = 0;
                return P.ulErrParam;
            }
            pstInfo->lErrorInfo = lValue;
        }
    }
    const char *pcCSeq = strstr(pcText, "CSeq");
    if (pcCSeq == nullptr || sscanf(pcCSeq, "%*s %ld", &lValue) != 1) {
        pstInfo->ulCSeq = 0;
        RM_LOG(4, "ParseRTSPMsg, Invalid Bufferm, Can't Find CSeq.");
        return P.ulErrFail;
    }
    pstInfo->ulCSeq = lValue;
    if (!ReadSessionId(pcText, pstInfo->szSessionID)) return P.ulErrFail;

    ParseSdp(pcText, pstInfo, kReplyTexts, true);

    const char *pcTransport = strstr(pcText, "Transport");
    if (pcTransport != nullptr) {
        const char *pcSource = strstr(pcTransport, "source=");
        if (pcSource != nullptr && sscanf(pcSource, "source=%63[^;] ", pstInfo->szSourceIP) != 1)
            RM_LOG(2, "ParseRTSPMsg, Get Source IP Failed.");
        const char *pcPorts = strstr(pcTransport, "server_port=");
        if (pcPorts != nullptr) {
            long lRtp = 0, lRtcp = 0;
            int iGot = sscanf(pcPorts, "server_port=%ld-%ld", &lRtp, &lRtcp);
            pstInfo->usServerRtpPort = static_cast<u16>(iGot >= 1 ? lRtp : 0);
            pstInfo->usServerRtcpPort = static_cast<u16>(iGot >= 2 ? lRtcp : 0);
            if (iGot != 2) RM_LOG(2, "ParseRTSPMsg, Get Server Port Failed.");
        }
    }
    pstInfo->bScramble = strstr(pcText, "a=scramble") != nullptr ? 1 : 0;
    return P.ulOk;
}

u32 ParseAnnounce(const char *pcText, tagRtspMsgInfoS *pstInfo) {
    const tagRmProfileS &P = RM_GetProfile();
    pstInfo->usMsgType = RM_MSG_REQUEST;
    pstInfo->ulMethod = RM_METHOD_ANNOUNCE;
    long lValue = 0;
    const char *pcEvent = strstr(pcText, "Event-Type");
    if (pcEvent != nullptr) {
        if (sscanf(pcEvent, "%*s %ld", &lValue) != 1) {
            RM_LOG(2, "Parse Announce Info, Get Event Type Failed.");
            return P.ulErrFail;
        }
        pstInfo->ulEventType = static_cast<u32>(lValue);
        if (!ReadSessionId(pcText, pstInfo->szSessionID)) {
            RM_LOG(2, "Parse Announce Info, Get Session ID Failed.");
            return P.ulErrFail;
        }
        return P.ulOk;
    }
    pstInfo->ulQuitReason = 2003;
    const char *pcCSeq = strstr(pcText, "CSeq");
    if (pcCSeq == nullptr) {
        RM_LOG(2, "Parse Announce Info, NO Cseq.");
        return P.ulErrFail;
    }
    if (sscanf(pcCSeq, "%*s %ld", &lValue) != 1) {
        pstInfo->ulCSeq = 0;
        RM_LOG(2, "Parse Announce Info, Get Cseq Failed.");
        return P.ulErrFail;
    }
    pstInfo->ulCSeq = lValue;
    if (!ReadSessionId(pcText, pstInfo->szSessionID)) {
        RM_LOG(2, "Parse Announce Info, Get Session ID Failed.");
        return P.ulErrFail;
    }
    ParseSdp(pcText, pstInfo, kAnnounceTexts, false);
    const char *pcQuit = strstr(pcText, "CORVANE_ANNOUNCE_QUIT:");
    if (pcQuit != nullptr) {
        if (sscanf(pcQuit, "CORVANE_ANNOUNCE_QUIT:%ld ", &lValue) == 1)
            pstInfo->ulQuitReason = static_cast<u32>(lValue);
        else
            RM_LOG(2, "Parse QuitReason Info, Get QuitReason Failed.");
    }
    return P.ulOk;
}

}  // namespace

u32 RM_GetVideoPayloadType(const char *pcName, i32 *plCode) {
    if (plCode == nullptr) return RM_GetProfile().ulOk;
    if (pcName != nullptr && strncmp(pcName, "H264", 4) == 0)
        *plCode = RM_MEDIA_H264;
    else if (pcName != nullptr && strncmp(pcName, "H265", 4) == 0)
        *plCode = RM_MEDIA_H265;
    else if (pcName != nullptr && strncmp(pcName, "JPEG", 4) == 0)
        *plCode = RM_MEDIA_JPEG;
    else {
        *plCode = RM_MEDIA_UNKNOWN;
        RM_LOG(3, "Unknown Video PayloadType[%s].", pcName ? pcName : "");
    }
    return RM_GetProfile().ulOk;
}

u32 RM_GetAudioPayloadType(u8 ucPayload, i32 *plCode) {
    if (plCode == nullptr) return RM_GetProfile().ulOk;
    switch (ucPayload) {
        case 0: *plCode = RM_MEDIA_PCMU; break;
        case 8: *plCode = RM_MEDIA_PCMA; break;
        case 104:
        case 120: *plCode = RM_MEDIA_AAC; break;
        case 121: *plCode = RM_MEDIA_AUDIO_121; break;
        default:
            *plCode = RM_MEDIA_UNKNOWN;
            RM_LOG(3, "Unknown Audio PayloadType[%ld].", static_cast<long>(ucPayload));
            break;
    }
    return RM_GetProfile().ulOk;
}

u32 ParseRTSPMsg(const char *pcMsg, u32 ulLen, tagRtspMsgInfoS *pstInfo) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcMsg == nullptr || pstInfo == nullptr) return P.ulErrParam;
    // The scans below run to a NUL: work on a terminated copy of exactly the
    // message's bytes.
    const std::string strText(pcMsg, strnlen(pcMsg, ulLen));
    const char *pcText = strText.c_str();
    const char *pcStatus = strstr(pcText, "RTSP/1.0 ");
    if (pcStatus != nullptr) return ParseReply(pcText, pcStatus, pstInfo);
    if (strstr(pcText, "ANNOUNCE ") != nullptr) return ParseAnnounce(pcText, pstInfo);
    RM_LOG(4, "ParseRTSPMsg, Unknown Msg Info.");
    return P.ulErrFail;
}
