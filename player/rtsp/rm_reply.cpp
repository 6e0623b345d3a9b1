// Parsing of RTSP replies and of the server's ANNOUNCE requests, with the SDP
// they carry. Every scan that fills a text field is bounded by the field.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "player/rtsp/rm_core.h"
#include "player/rtsp/rm_header.h"
#include "player/rtsp/rm_start_checks.h"

namespace {

// Log texts of one SDP step, for replies and for ANNOUNCEs.
struct SdpTexts {
    const char *pcVideoControl, *pcVideoPayload, *pcVideoName, *pcVideoRate;
    const char *pcAudioControl, *pcAudioFmtp, *pcAudioRtpmap, *pcAudioRate, *pcAudioConfig;
    const char *pcBackControl;
};

// The texts are matched to the members of SdpTexts by position alone, so a new member or a moved
// line must be changed in both tables at the same place, or a step logs another step's failure.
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

// The null entry is pcAudioConfig. ParseSdp logs that text only when bReply is true, and
// ParseAnnounce passes false, so the null never reaches the log's %s.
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

// Decodes one Base64 value (standard alphabet, padding optional) ending at
// pcEnd behind a start code into pstInfo's parameter-set store; false on a
// character outside the alphabet or when the store is full.
bool AppendBase64Unit(const char *pc, const char *pcEnd, tagRtspMsgInfoS *pstInfo) {
    // The unit is decoded here first and copied only once it is whole and known to fit, so a false
    // return leaves the store and its length as they were.
    u8 aucUnit[RM_PARAM_SETS_LEN];
    size_t ulLen = 0;
    u32 ulBits = 0;
    int iHave = 0;
    for (; pc < pcEnd && *pc != '='; ++pc) {
        const char c = *pc;
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        if (v < 0) return false;
        // Only the low iHave bits still count; older ones may fall off the top of the 32 bits.
        // "Z0I=" gives 25, 52 and 8: after two characters 12 bits are held and 0x67 comes out,
        // after the third 10 bits are held and 0x42 comes out. The last 2 bits are padding and are
        // dropped.
        ulBits = (ulBits << 6) | static_cast<u32>(v);
        iHave += 6;
        if (iHave >= 8) {
            iHave -= 8;
            if (ulLen == sizeof(aucUnit)) return false;
            aucUnit[ulLen++] = static_cast<u8>((ulBits >> iHave) & 0xFF);
        }
    }
    // An empty value, or a single character with its mere 6 bits, makes no byte. It counts as read
    // but adds no start code, so the store never holds an empty unit.
    if (ulLen == 0) return true;
    // The start code's 4 bytes are counted with the unit, so either both go in or neither does.
    if (static_cast<size_t>(pstInfo->ulVideoParamSetLen) + 4 + ulLen >
        sizeof(pstInfo->aucVideoParamSets)) {
        return false;
    }
    static constexpr u8 kStart[4] = {0, 0, 0, 1};
    memcpy(pstInfo->aucVideoParamSets + pstInfo->ulVideoParamSetLen, kStart, 4);
    memcpy(pstInfo->aucVideoParamSets + pstInfo->ulVideoParamSetLen + 4, aucUnit, ulLen);
    pstInfo->ulVideoParamSetLen += static_cast<u32>(4 + ulLen);
    return true;
}

// The video section's parameter sets, VPS, SPS, PPS in that order for
// H.265 and the comma-separated list for H.264. A value that cannot be read
// leaves the store empty: a partial set would describe no stream.
void ReadParamSets(const char *pcSection, tagRtspMsgInfoS *pstInfo) {
    // The section ends at the next media line, so that a parameter set given for another track is
    // not taken for the video's.
    const char *pcEnd = strstr(pcSection + 1, "\nm=");
    const std::string strSection(
        pcSection, pcEnd != nullptr ? static_cast<size_t>(pcEnd - pcSection) : strlen(pcSection));
    static const char *const kNames[] = {
        "sprop-vps=", "sprop-sps=", "sprop-pps=", "sprop-parameter-sets="};
    // Units are appended below, so the length has to go back to zero first; otherwise the sets of
    // an earlier parse into the same record would stay in front of the new ones.
    pstInfo->ulVideoParamSetLen = 0;
    // The order of this table, not the order in the SDP, decides the order in the store: a line
    // that gives sprop-pps before sprop-vps still ends up with the VPS first.
    for (const char *pcName : kNames) {
        const size_t ulAt = strSection.find(pcName);
        if (ulAt == std::string::npos) continue;
        const char *pc = strSection.c_str() + ulAt + strlen(pcName);
        const char *pcStop = pc + strcspn(pc, "; \r\n");
        // Each pass takes one comma-separated unit. "Z0I=,aM4=" becomes 00 00 00 01 67 42 00 00 00
        // 01 68 CE, so ulVideoParamSetLen ends at 12.
        while (pc < pcStop) {
            const char *pcComma =
                static_cast<const char *>(memchr(pc, ',', static_cast<size_t>(pcStop - pc)));
            const char *pcUnitEnd = pcComma != nullptr ? pcComma : pcStop;
            if (!AppendBase64Unit(pc, pcUnitEnd, pstInfo)) {
                RM_LOG(3, "SDP Video Parameter Sets Unreadable, Ignored.");
                // Units appended before the bad one are dropped too, including those of names
                // already finished.
                pstInfo->ulVideoParamSetLen = 0;
                return;
            }
            pc = pcComma != nullptr ? pcComma + 1 : pcStop;
        }
    }
}

// "a=control:%255s": the value into a 256-byte field.
bool ReadControl(const char *pcFrom, char *pcOut) {
    const char *pc = strstr(pcFrom, "a=control:");
    if (pc == nullptr) return false;
    // The width of 255 leaves room for the NUL in the 256 bytes pcOut must have. When there is no
    // control line pcOut is not written and keeps what it held.
    return sscanf(pc, "a=control:%255s ", pcOut) == 1;
}

// Reads the Session header's identifier into pcOut, cut at its first
// parameter (";timeout=60"). True without a Session header; false when its
// value holds no identifier.
bool ReadSessionId(const char *pcText, char *pcOut) {
    bool bFound = false;
    std::string_view stValue = rm_header::Value(rm_header::Head(pcText), "Session", &bFound);
    // pcOut is left alone here, so an identifier the caller already had in the field survives a
    // reply that does not repeat the header.
    if (!bFound) return true;
    // "5A5A1234;timeout=60" is cut to the 8 characters "5A5A1234". A value that starts with the
    // semicolon becomes empty and is refused below.
    const size_t ulCut = stValue.find_first_of("; \t");
    if (ulCut != std::string_view::npos) stValue = stValue.substr(0, ulCut);
    if (stValue.empty()) {
        pcOut[0] = '\0';
        return false;
    }
    // Taken whole, so that a profile can refuse an identifier that a cut
    // would turn into another session's.
    if (stValue.size() >= RM_SESSION_ID_LEN && RM_GetProfile().bRefuseLongSessionId != 0) {
        RM_LOG(4, "Session ID Too Long[%d], Refused.", static_cast<int>(stValue.size()));
        pcOut[0] = '\0';
        return false;
    }
    // A string_view has no terminating NUL, so its length goes in as the precision; a plain %s
    // would read on into the rest of the message.
    snprintf(pcOut, RM_SESSION_ID_LEN, "%.*s", static_cast<int>(stValue.size()), stValue.data());
    return true;
}

// The CSeq header's number; false when there is none or it is no number.
bool ReadCSeq(const char *pcText, long *plOut) {
    unsigned long long ulValue = 0;
    // The limit is the largest signed 64-bit number, which keeps the value from turning negative
    // when it is cast to a 64-bit long. On failure plOut is not written.
    if (!rm_header::LeadingNumber(rm_header::Value(rm_header::Head(pcText), "CSeq"),
                                  0x7FFFFFFFFFFFFFFFULL, &ulValue))
        return false;
    *plOut = static_cast<long>(ulValue);
    return true;
}

// The value of a parameter of an fmtp line ("mode=AAC-hbr"), names in any
// case; empty when it is not there.
std::string FmtpParam(const std::string &strFmtp, const char *pcName) {
    const size_t ulName = strlen(pcName);
    // The first space ends the "a=fmtp:<number>" part. A line without one, or the empty string
    // callers pass when there is no fmtp line, has no parameters and gives an empty result.
    size_t ulPos = strFmtp.find(' ');
    while (ulPos != std::string::npos && ulPos < strFmtp.size()) {
        size_t ulStart = ulPos + 1;
        while (ulStart < strFmtp.size() && strFmtp[ulStart] == ' ') ++ulStart;
        const size_t ulEnd = strFmtp.find(';', ulStart);
        const std::string strParam = strFmtp.substr(
            ulStart, ulEnd == std::string::npos ? std::string::npos : ulEnd - ulStart);
        // The size is checked before the character behind the name is looked at. Asking for '='
        // exactly there makes the whole name count: "mode" does not match "modeset=1". In
        // "a=fmtp:97 mode=AAC-hbr; config=1190", asking for "config" gives "1190".
        if (strParam.size() > ulName && strParam[ulName] == '=' &&
            strncasecmp(strParam.c_str(), pcName, ulName) == 0)
            return strParam.substr(ulName + 1);
        // The next search starts behind this semicolon; after the last parameter ulEnd is npos,
        // which ends the loop.
        ulPos = ulEnd;
    }
    return "";
}

// The encoding name the section's rtpmap gives payload ucPt; empty without one.
std::string RtpmapName(const std::string &strSection, u8 ucPt) {
    // The closing space belongs to the key: without it payload 9 would also match the rtpmap of
    // payload 97.
    const std::string strMap = "a=rtpmap:" + std::to_string(ucPt) + " ";
    const size_t ulMap = strSection.find(strMap);
    if (ulMap == std::string::npos) return "";
    const size_t ulName = ulMap + strMap.size();
    // If the name runs to the end of the section, find_first_of gives npos and the count becomes
    // very large; substr then simply stops at the end of the string.
    return strSection.substr(ulName, strSection.find_first_of("/\r\n", ulName) - ulName);
}

// The audio codec of payload ucPt by the name its rtpmap gives it in the
// section (dynamic numbers mean nothing by themselves); by the number only
// when the section has no rtpmap for it. MPEG4-GENERIC is taken in the
// AAC-hbr layout, the one the player's depacketiser reads.
void MapAudioEncoding(const std::string &strSection, u8 ucPt, i32 *plCode) {
    const std::string strMap = "a=rtpmap:" + std::to_string(ucPt) + " ";
    const size_t ulMap = strSection.find(strMap);
    if (ulMap == std::string::npos) {
        RM_GetAudioPayloadType(ucPt, plCode);
        return;
    }
    const size_t ulName = ulMap + strMap.size();
    const std::string strName =
        strSection.substr(ulName, strSection.find_first_of("/\r\n", ulName) - ulName);
    // The look-up returns ulOk for an unknown name as well and shows it only as RM_MEDIA_UNKNOWN
    // in *plCode. That code passes the L16 test and leaves at the MPEG4-GENERIC test below, so the
    // caller gets it unchanged.
    if (RM_GetAudioCodecByName(strName.c_str(), plCode) != RM_GetProfile().ulOk) return;
    if (*plCode == RM_MEDIA_L16) {
        // "L16/<rate>[/<channels>]": one channel unless told.
        const size_t ulRate = strSection.find('/', ulName);
        // This is the slash in front of the channel count. For "L16/44100/2" it is the second one
        // and lChannels becomes 2, the stereo code; for "L16/44100" the search stops at the line
        // end and the count stays 1.
        const size_t ulSlash =
            ulRate == std::string::npos ? ulRate : strSection.find_first_of("/\r\n", ulRate + 1);
        // A count that is there but cannot be read is set to 0 below, which like 6 channels ends
        // as RM_MEDIA_UNKNOWN instead of passing for mono.
        long lChannels = 1;
        if (ulSlash != std::string::npos && strSection[ulSlash] == '/' &&
            sscanf(strSection.c_str() + ulSlash, "/%ld", &lChannels) != 1)
            lChannels = 0;
        *plCode = lChannels == 1   ? RM_MEDIA_L16
                  : lChannels == 2 ? RM_MEDIA_L16_STEREO
                                   : RM_MEDIA_UNKNOWN;
        return;
    }
    const bool bLatm = *plCode == RM_MEDIA_AAC_LATM;
    // For the other encodings the name settles the codec. MP4A-LATM and MPEG4-GENERIC go on,
    // because their fmtp line decides whether the layout can be read.
    if (!bLatm && (*plCode != RM_MEDIA_AAC || strcasecmp(strName.c_str(), "MPEG4-GENERIC") != 0))
        return;
    // The line is looked up by payload number. Without one strFmtp stays empty: MP4A-LATM is then
    // taken as in band, while MPEG4-GENERIC has no mode and ends as unknown.
    const std::string strFmtpKey = "a=fmtp:" + std::to_string(ucPt) + " ";
    const size_t ulFmtp = strSection.find(strFmtpKey);
    const std::string strFmtp =
        ulFmtp == std::string::npos
            ? std::string()
            : strSection.substr(ulFmtp, strSection.find_first_of("\r\n", ulFmtp) - ulFmtp);
    if (bLatm) {
        // Without cpresent=0 the StreamMuxConfig comes in band (the default
        // of RFC 6416), and the depacketiser reads it there; with it, the
        // SDP's config= is the only one.
        TQPLAYER_AUDIO_INFO_S stInfo{};
        // stInfo is thrown away: the config is only tried here, so that the codec is
        // RM_MEDIA_AAC_LATM only if it can be read. ParseSdp reads it again into the message's own
        // record.
        if (FmtpParam(strFmtp, "cpresent") != "0") {
            *plCode = RM_MEDIA_AAC_LATM_INBAND;
        } else if (!RM_ReadStreamMuxConfig(FmtpParam(strFmtp, "config").c_str(), &stInfo)) {
            RM_LOG(3, "Unsupported MP4A-LATM Layout, Fmtp[%.128s].", strFmtp.c_str());
            *plCode = RM_MEDIA_UNKNOWN;
        }
        return;
    }
    const std::string strMode = FmtpParam(strFmtp, "mode");
    const std::string strSize = FmtpParam(strFmtp, "sizeLength");
    const std::string strIndex = FmtpParam(strFmtp, "indexLength");
    const std::string strDelta = FmtpParam(strFmtp, "indexDeltaLength");
    // The mode must be named, but a length left out is accepted. A 13-bit size and a 3-bit index
    // make the 16-bit header of this layout; a line with sizeLength=6 describes another one and is
    // turned down.
    const bool bHbr =
        strcasecmp(strMode.c_str(), "AAC-hbr") == 0 && (strSize.empty() || strSize == "13") &&
        (strIndex.empty() || strIndex == "3") && (strDelta.empty() || strDelta == "3");
    if (!bHbr) {
        RM_LOG(3, "Unsupported MPEG4-GENERIC Layout, Mode[%.32s] SizeLength[%.8s].",
               strMode.c_str(), strSize.c_str());
        *plCode = RM_MEDIA_UNKNOWN;
    }
}

// The first payload number of the audio section's m= line when it is one of
// RFC 3551's static audio numbers, with its clock rate.
bool StaticAudioPayload(const std::string &strSection, long *plPayload, long *plRate) {
    // The index is the payload number, 0 to 18, and a rate of 0 marks a number that is not to be
    // taken. Entries must keep their places.
    static const long kRates[] = {8000,  0,     0,    8000, 8000,  8000, 16000, 8000,  8000, 8000,
                                  44100, 44100, 8000, 8000, 90000, 8000, 11025, 22050, 8000};
    long lPayload = -1;
    // The order of the tests matters: the range is checked before the table is indexed. "m=audio 0
    // RTP/AVP 8 101" gives payload 8 at 8000 Hz; 97 lies behind the table and gives false. Neither
    // output is written on false.
    if (sscanf(strSection.c_str(), "m=audio %*d %*s %ld", &lPayload) != 1 || lPayload < 0 ||
        lPayload >= static_cast<long>(sizeof(kRates) / sizeof(kRates[0])) || kRates[lPayload] == 0)
        return false;
    *plPayload = lPayload;
    *plRate = kRates[lPayload];
    return true;
}

// The audio track's codec; one the client cannot read stays known as audio.
void MapAudioCodec(const std::string &strSection, u8 ucPt, i32 *plCode) {
    MapAudioEncoding(strSection, ucPt, plCode);
    // Callers thus never see RM_MEDIA_UNKNOWN for a sound track, which keeps it apart from a video
    // encoding that is not known.
    if (*plCode == RM_MEDIA_UNKNOWN) *plCode = RM_MEDIA_AUDIO_UNKNOWN;
}

void ParseSdp(const char *pcText, tagRtspMsgInfoS *pstInfo, const SdpTexts &T, bool bReply) {
    // n is the next free slot of astPayload. Video takes slot 0 once its payload number is read,
    // which puts audio in slot 1; in a stream without a readable video rtpmap, audio goes into
    // slot 0.
    u32 n = 0;
    const char *pcVideo = strstr(pcText, "m=video");
    // Text without any media line, such as the reply to PLAY, says nothing about tracks, so the
    // flag is set only when other media lines are there and video is not.
    pstInfo->bNoVideoTrack = pcVideo == nullptr && strstr(pcText, "\nm=") != nullptr ? 1 : 0;
    if (pcVideo != nullptr) {
        if (!ReadControl(pcVideo, pstInfo->szVideoURL)) RM_LOG(2, "%s", T.pcVideoControl);
        ReadParamSets(pcVideo, pstInfo);
        const char *pcMap = strstr(pcVideo, "a=rtpmap:");
        long lPayload = 0;
        // sscanf does not count the suppressed %*s, so 1 means that the payload number was read.
        // "a=rtpmap:96 H264/90000" yields 96 here, then the name "H264" and the rate 90000 below.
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
            // The slot is used up even if the name or the rate could not be read: the payload
            // number in it is valid, and audio must not overwrite it.
            n = 1;
        }
    }

    const char *pcAudio = strstr(pcText, "m=audio");
    // A back-audio track is found only behind a first audio section, so without one nothing is
    // left to do.
    if (pcAudio == nullptr) return;
    const char *pcAudioEnd = strstr(pcAudio + 1, "\nm=");
    const std::string strAudio(pcAudio, pcAudioEnd != nullptr
                                            ? static_cast<size_t>(pcAudioEnd - pcAudio)
                                            : strlen(pcAudio));
    // Kept for the end of the function, where the search for a second audio section starts behind
    // this line and so cannot find the first section again.
    const char *pcAudioCtl = strstr(pcAudio, "a=control:");
    if (!ReadControl(pcAudio, pstInfo->szAudioURL)) RM_LOG(2, "%s", T.pcAudioControl);
    const char *pcConfigFrom = nullptr;
    const char *pcFmtp = strstr(pcAudio, "a=fmtp:");
    long lPayload = 0;
    // An fmtp line is preferred as the source of the payload number because it is also where the
    // config stands. The rtpmap, then the m= line, serve only when there is none.
    if (pcFmtp != nullptr) {
        if (sscanf(pcFmtp, "a=fmtp:%ld %*s", &lPayload) != 1) {
            RM_LOG(2, "%s", T.pcAudioFmtp);
        } else {
            pstInfo->astPayload[n].ucPayloadType = static_cast<u8>(lPayload & 0xFF);
            MapAudioCodec(strAudio, static_cast<u8>(lPayload & 0xFF),
                          &pstInfo->astPayload[n].lCodec);
            pstInfo->astPayload[n].lClockRate = 0xFFFFFFFF;
        }
        pcConfigFrom = pcFmtp;
    } else {
        const char *pcMap = strstr(pcAudio, "a=rtpmap:");
        long lStaticRate = 0;
        // The static number is tried only if no rtpmap can be read. If that fails as well, the
        // same rtpmap test is met again below and leads to the log; a readable rtpmap fails both
        // tests and reaches the last branch. On the static path pcConfigFrom stays null, so no
        // config is looked for.
        if ((pcMap == nullptr || sscanf(pcMap, "a=rtpmap:%ld %*s", &lPayload) != 1) &&
            StaticAudioPayload(strAudio, &lPayload, &lStaticRate)) {
            // A static number needs no rtpmap (RFC 3551): the number names
            // the codec and its clock, known or not, so that the track is
            // still taken for sound.
            pstInfo->astPayload[n].ucPayloadType = static_cast<u8>(lPayload);
            MapAudioCodec(strAudio, static_cast<u8>(lPayload), &pstInfo->astPayload[n].lCodec);
            pstInfo->astPayload[n].lClockRate = lStaticRate;
        } else if (pcMap == nullptr || sscanf(pcMap, "a=rtpmap:%ld %*s", &lPayload) != 1) {
            RM_LOG(2, "%s", T.pcAudioRtpmap);
        } else {
            pstInfo->astPayload[n].ucPayloadType = static_cast<u8>(lPayload & 0xFF);
            MapAudioCodec(strAudio, static_cast<u8>(lPayload & 0xFF),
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
    // This must come after the codec is settled, since the codec decides how the config is read.
    // For an ANNOUNCE none of the three branches runs and stAudioInfo stays as it was.
    if (bReply && pstInfo->astPayload[n].lCodec == RM_MEDIA_AAC_LATM) {
        // Its config is a StreamMuxConfig, read from the audio's own fmtp.
        const std::string strKey =
            "a=fmtp:" + std::to_string(pstInfo->astPayload[n].ucPayloadType) + " ";
        // Looked up by payload number within the audio section, because pcFmtp is merely the first
        // fmtp line behind the m= line.
        const size_t ulFmtp = strAudio.find(strKey);
        const std::string strFmtp =
            ulFmtp == std::string::npos
                ? std::string()
                : strAudio.substr(ulFmtp, strAudio.find_first_of("\r\n", ulFmtp) - ulFmtp);
        if (!RM_ReadStreamMuxConfig(FmtpParam(strFmtp, "config").c_str(), &pstInfo->stAudioInfo))
            RM_LOG(2, "%s", T.pcAudioConfig);
    } else if (bReply && pstInfo->astPayload[n].lCodec == RM_MEDIA_AAC_LATM_INBAND) {
        // The settings come with the stream, in its own StreamMuxConfig.
    } else if (bReply && pcConfigFrom != nullptr &&
               strcasecmp(RtpmapName(strAudio, pstInfo->astPayload[n].ucPayloadType).c_str(),
                          "MP4A-LATM") != 0) {
        // (An MP4A-LATM config is no AudioSpecificConfig: one that cannot
        // be taken leaves the settings empty.)
        const char *pcConfig = strstr(pcConfigFrom, "config");
        unsigned int uValue = 0;
        // The three fields sit in the config's first two bytes; longer
        // configs (with an SBR extension) must not shift them.
        if (pcConfig == nullptr || sscanf(pcConfig, "config=%4x", &uValue) != 1) {
            RM_LOG(2, "%s", T.pcAudioConfig);
            // All three settings then come out as 0, rather than keeping those of an earlier
            // parse.
            uValue = 0;
        }
        // The fields are 5, 4 and 4 bits from the top of the 16. "config=1190" gives object type
        // 2, rate index 3 (48 kHz) and 2 channels.
        pstInfo->stAudioInfo.ucObjectType = static_cast<u8>((uValue >> 11) & 0x1F);
        pstInfo->stAudioInfo.ucSampleRateIndex = static_cast<u8>((uValue >> 7) & 0xF);
        pstInfo->stAudioInfo.ucChannels = static_cast<u8>((uValue >> 3) & 0xF);
    }

    if (pcAudioCtl != nullptr) {
        // The second "m=audio" is the back channel. Not having one is normal and logs nothing;
        // only one without a control line does.
        const char *pcBack = strstr(pcAudioCtl, "m=audio");
        if (pcBack != nullptr && !ReadControl(pcBack, pstInfo->szBackAudioURL))
            RM_LOG(2, "%s", T.pcBackControl);
    }
}

u32 ParseReply(const char *pcText, const char *pcStatus, tagRtspMsgInfoS *pstInfo) {
    const tagRmProfileS &P = RM_GetProfile();
    long lValue = 0;
    // pcStatus points at "RTSP/1.0 ", so the first word is skipped and the code follows. The
    // reason phrase may be missing, as its suppressed conversion is not counted.
    if (sscanf(pcStatus, "%*s %ld %*s", &lValue) != 1) {
        RM_LOG(4, "ParseRTSPMsg, Invalid Bufferm, Can't Find StateCode.");
        return P.ulErrParam;
    }
    pstInfo->lStateCode = lValue;
    pstInfo->usMsgType = RM_MSG_REPLY;
    pstInfo->lErrorInfo = 0;
    // The ErrorInfo header is read only for status 500. A 500 without it is still parsed to the
    // end with lErrorInfo at 0; one with a value that is no number is refused.
    if (lValue == 500) {
        bool bErr = false;
        const std::string strErr(rm_header::Value(rm_header::Head(pcText), "ErrorInfo", &bErr));
        if (bErr) {
            if (sscanf(strErr.c_str(), "%ld", &lValue) != 1) {
                RM_LOG(4, "ParseRTSPMsg, Invalid Bufferm, Can't Find ErrorCode.");
                pstInfo->lErrorInfo = 0;
                return P.ulErrParam;
            }
            pstInfo->lErrorInfo = lValue;
        }
    }
    // The status code is already stored at this point, so after ulErrFail the caller still finds
    // it in the record, with ulCSeq set to 0.
    if (!ReadCSeq(pcText, &lValue)) {
        pstInfo->ulCSeq = 0;
        RM_LOG(4, "ParseRTSPMsg, Invalid Bufferm, Can't Find CSeq.");
        return P.ulErrFail;
    }
    pstInfo->ulCSeq = lValue;
    // A refused identifier ends the parse before SDP and Transport, so no tracks or ports are
    // filled in for a session that cannot be named.
    if (!ReadSessionId(pcText, pstInfo->szSessionID)) return P.ulErrFail;

    // This runs for every reply that gets here, with or without a body; where there is no SDP the
    // scans find nothing and the URLs and payloads keep their values.
    ParseSdp(pcText, pstInfo, kReplyTexts, true);
    // pcText belongs to the local copy made in ParseRTSPMsg and is gone after that call, so what
    // is stored here must not point into it.
    pstInfo->pcVideoUnusable = RM_UnusableVideoTrack(pcText);

    bool bTransport = false;
    const std::string_view stTransport =
        rm_header::Value(rm_header::Head(pcText), "Transport", &bTransport);
    pstInfo->bTransport = bTransport ? 1 : 0;
    if (bTransport) {
        const size_t ulSource = rm_header::ParamAt(stTransport, "source=");
        if (ulSource != std::string_view::npos) {
            const std::string strSource(stTransport.substr(ulSource));
            // The first conversion skips the parameter's own name up to '='. The address ends at a
            // semicolon, comma or space, and 63 characters plus the NUL are the most that is
            // written.
            if (sscanf(strSource.c_str(), "%*[^=]=%63[^;, ]", pstInfo->szSourceIP) != 1)
                RM_LOG(2, "ParseRTSPMsg, Get Source IP Failed.");
        }
        const size_t ulPorts = rm_header::ParamAt(stTransport, "server_port=");
        if (ulPorts != std::string_view::npos) {
            const std::string strPorts(stTransport.substr(ulPorts + strlen("server_port=")));
            long lRtp = 0, lRtcp = 0;
            // "5000-5001" sets both ports. "5000" alone sets the RTP port, leaves RTCP at 0 and is
            // logged; an empty value gives a negative result, and both ports become 0.
            int iGot = sscanf(strPorts.c_str(), "%ld-%ld", &lRtp, &lRtcp);
            pstInfo->usServerRtpPort = static_cast<u16>(iGot >= 1 ? lRtp : 0);
            pstInfo->usServerRtcpPort = static_cast<u16>(iGot >= 2 ? lRtcp : 0);
            if (iGot != 2) RM_LOG(2, "ParseRTSPMsg, Get Server Port Failed.");
        }
        // ssrc= is eight hexadecimal digits; anything else names none.
        const size_t ulSsrc = rm_header::ParamAt(stTransport, "ssrc=");
        if (ulSsrc != std::string_view::npos) {
            const std::string_view stDigits = stTransport.substr(ulSsrc + strlen("ssrc="));
            size_t n = 0;
            u32 ulValue = 0;
            // A ninth digit is read on purpose: it brings n to 9, so that a number that is too
            // long is turned down below instead of being cut to eight digits.
            while (n < stDigits.size() && n < 9 && isxdigit(static_cast<u8>(stDigits[n]))) {
                const char c = static_cast<char>(tolower(static_cast<u8>(stDigits[n])));
                ulValue = (ulValue << 4) | static_cast<u32>(c <= '9' ? c - '0' : c - 'a' + 10);
                ++n;
            }
            // The digits must also end where the parameter does. "1A2b;" gives 0x1A2B, while
            // "12G4" stops at G after two digits and is ignored.
            if (n >= 1 && n <= 8 &&
                (n == stDigits.size() || stDigits[n] == ';' || stDigits[n] == ',' ||
                 stDigits[n] == ' ')) {
                pstInfo->ulSsrc = ulValue;
                // The flag is needed because 0 is a possible SSRC and cannot stand for "none
                // given". The same holds for channel 0 and bInterleaved below.
                pstInfo->bSsrc = 1;
            }
        }
        const size_t ulChannels = rm_header::ParamAt(stTransport, "interleaved=");
        if (ulChannels != std::string_view::npos) {
            const std::string strChannels(stTransport.substr(ulChannels + strlen("interleaved=")));
            unsigned uChannel = 0;
            // Of a pair such as "2-3" only the first channel is kept. Numbers from 256 to 999 are
            // read but fail the range test, so the cast to u8 never cuts a value.
            if (sscanf(strChannels.c_str(), "%3u", &uChannel) == 1 && uChannel <= 255) {
                pstInfo->ucInterleaved = static_cast<u8>(uChannel);
                pstInfo->bInterleaved = 1;
            }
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
    bool bEvent = false;
    const std::string strEvent(rm_header::Value(rm_header::Head(pcText), "Event-Type", &bEvent));
    // An ANNOUNCE with an Event-Type is complete with the event number and the session. It returns
    // before the CSeq, the SDP and the quit reason are looked at, so those fields are not set for
    // it.
    if (bEvent) {
        if (sscanf(strEvent.c_str(), "%ld", &lValue) != 1) {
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
    // The reason that stands when the message names none or names one that cannot be read. It is
    // set before the checks below, so it is also there when they fail.
    pstInfo->ulQuitReason = 2003;
    bool bCSeq = false;
    rm_header::Value(rm_header::Head(pcText), "CSeq", &bCSeq);
    // A missing CSeq and an unreadable one are told apart: both fail, but only the unreadable one
    // sets ulCSeq to 0.
    if (!bCSeq) {
        RM_LOG(2, "Parse Announce Info, NO Cseq.");
        return P.ulErrFail;
    }
    if (!ReadCSeq(pcText, &lValue)) {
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
        // lValue still holds the CSeq here, so it may be used only when the scan has really read a
        // number.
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
    // Four characters are compared and case matters: "H264-SVC" counts as H264, "h264" as unknown.
    // The result is ulOk either way, so a caller has to look at *plCode.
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

bool RM_ReadStreamMuxConfig(const char *pcHex, TQPLAYER_AUDIO_INFO_S *pstInfo) {
    // Enough of the config for the fields read: 15 bits of mux settings,
    // then the AudioSpecificConfig's object type, rate index and channels.
    u8 aucConfig[4] = {};
    size_t n = 0;
    // Eight digits are enough and the rest of a longer config is not looked at. A null pointer or
    // an empty string leaves n at 0 and fails the length test below.
    for (; pcHex != nullptr && pcHex[n] != '\0' && n < 2 * sizeof(aucConfig); ++n) {
        const int c = tolower(static_cast<u8>(pcHex[n]));
        if (!isxdigit(c)) return false;
        const u8 ucDigit = static_cast<u8>(c <= '9' ? c - '0' : c - 'a' + 10);
        // The first digit of a pair is the high half of its byte: '4' then '0' makes 0x40.
        aucConfig[n / 2] =
            static_cast<u8>(aucConfig[n / 2] | (n % 2 == 0 ? ucDigit << 4 : ucDigit));
    }
    if (n < 2 * sizeof(aucConfig)) return false;
    const u32 ulBits = (static_cast<u32>(aucConfig[0]) << 24) |
                       (static_cast<u32>(aucConfig[1]) << 16) |
                       (static_cast<u32>(aucConfig[2]) << 8) | aucConfig[3];
    // Counted from the top, version and framing take one bit each, six bits are skipped, programs
    // take 4 and layers 3; then come 5, 4 and 4 bits of audio settings. "40002420" gives framing
    // 1, programs and layers 0, object type 2, rate index 4 and 2 channels.
    const u32 ulVersion = ulBits >> 31;
    const u32 ulSameFraming = (ulBits >> 30) & 1;
    const u32 ulPrograms = (ulBits >> 20) & 0xF;
    const u32 ulLayers = (ulBits >> 17) & 0x7;
    const u32 ulObject = (ulBits >> 12) & 0x1F;
    const u32 ulRate = (ulBits >> 8) & 0xF;
    const u32 ulChannels = (ulBits >> 4) & 0xF;
    // One program of one layer, framed alike, in an ADTS-expressible form.
    if (ulVersion != 0 || ulSameFraming != 1 || ulPrograms != 0 || ulLayers != 0 || ulObject == 0 ||
        ulObject > 4 || ulRate > 12 || ulChannels == 0 || ulChannels > 7)
        return false;
    // Written only after every check has passed, so a false return leaves the caller's settings
    // untouched.
    pstInfo->ucObjectType = static_cast<u8>(ulObject);
    pstInfo->ucSampleRateIndex = static_cast<u8>(ulRate);
    pstInfo->ucChannels = static_cast<u8>(ulChannels);
    return true;
}

u32 RM_GetAudioCodecByName(const char *pcName, i32 *plCode) {
    if (plCode == nullptr) return RM_GetProfile().ulOk;
    struct Name {
        const char *pcName;
        i32 lCode;
    };
    static const Name kNames[] = {{"PCMU", RM_MEDIA_PCMU},         {"PCMA", RM_MEDIA_PCMA},
                                  {"MPEG4-GENERIC", RM_MEDIA_AAC}, {"MP4A-LATM", RM_MEDIA_AAC_LATM},
                                  {"L16", RM_MEDIA_L16},           {"OPUS", RM_MEDIA_OPUS}};
    for (const Name &stName : kNames) {
        // The whole name must match, in any case: "pcmu" is found, "L16X" is not.
        if (pcName != nullptr && strcasecmp(pcName, stName.pcName) == 0) {
            *plCode = stName.lCode;
            return RM_GetProfile().ulOk;
        }
    }
    *plCode = RM_MEDIA_UNKNOWN;
    RM_LOG(3, "Unknown Audio Encoding[%.32s].", pcName != nullptr ? pcName : "");
    return RM_GetProfile().ulOk;
}

u32 RM_GetAudioPayloadType(u8 ucPayload, i32 *plCode) {
    if (plCode == nullptr) return RM_GetProfile().ulOk;
    // MapAudioEncoding comes here only when the section has no rtpmap for the number. 0 and 8 are
    // static numbers of RFC 3551; 104, 120 and 121 lie in the dynamic range and get a meaning from
    // this table alone.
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
    // No step of the parse clears the record as a whole: what a message does not mention mostly
    // keeps its old value, so the caller decides what a fresh record holds.
    if (pcMsg == nullptr || pstInfo == nullptr) return P.ulErrParam;
    // The scans below run to a NUL: work on a terminated copy of exactly the
    // message's bytes.
    const std::string strText(pcMsg, strnlen(pcMsg, ulLen));
    const char *pcText = strText.c_str();
    // The space at the end matters: a request line ends in "RTSP/1.0" and a line break, so it is
    // not taken for a status line. Replies are tested first, so text that holds both marks is
    // parsed as a reply.
    const char *pcStatus = strstr(pcText, "RTSP/1.0 ");
    if (pcStatus != nullptr) return ParseReply(pcText, pcStatus, pstInfo);
    if (strstr(pcText, "ANNOUNCE ") != nullptr) return ParseAnnounce(pcText, pstInfo);
    // Other requests from the server end here with ulErrFail, and the record is not touched.
    RM_LOG(4, "ParseRTSPMsg, Unknown Msg Info.");
    return P.ulErrFail;
}
