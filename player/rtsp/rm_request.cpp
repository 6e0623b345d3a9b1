// RTSP requests of the client, their Authorization headers and the reading
// of a server's authentication challenge.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <mutex>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "player/base/jqp_public.h"
#include "player/rtsp/rm_core.h"
#include "wire/http_auth.h"

namespace {

constexpr const char *kAccept = "application/sdp";
constexpr const char *kNptFromStart = "npt=0.000-";

// Each instance counts its own requests and answers with its own key.
struct RequestState {
    std::mutex mtxCSeq;
    u64 ulCSeq = 0;
    std::mutex mtxKey;
    u32 ulKeyExponent = 0;
    std::string strKeyModulus;
};

RequestState &Req() { return RM_KeptState<RequestState>()[RM_CurrentInstance()]; }

int SessNo(const tagRtspSessionS *pstSession) { return static_cast<int>(pstSession->ulSessionNo); }

// The request text for the log, with any Authorization value hidden.
std::string MaskedRequest(const char *pcMsg) {
    std::string strText(pcMsg);
    const std::string strKey = "Authorization: ";
    size_t ulPos = strText.find(strKey);
    if (ulPos != std::string::npos) {
        size_t ulStart = ulPos + strKey.size();
        size_t ulEnd = strText.find("\r\n", ulStart);
        if (ulEnd == std::string::npos) ulEnd = strText.size();
        strText.replace(ulStart, ulEnd - ulStart, "***");
    }
    return strText;
}

void ClockRange(i64 tiBegin, i64 tiEnd, char *pcOut, size_t ulSize) {
    struct tm stB = {}, stE = {};
    time_t tB = static_cast<time_t>(tiBegin), tE = static_cast<time_t>(tiEnd);
    gmtime_r(&tB, &stB);
    gmtime_r(&tE, &stE);
    snprintf(pcOut, ulSize, "clock=%04d%02d%02dT%02d%02d%02dZ-%04d%02d%02dT%02d%02d%02dZ",
             stB.tm_year + 1900, stB.tm_mon + 1, stB.tm_mday, stB.tm_hour, stB.tm_min, stB.tm_sec,
             stE.tm_year + 1900, stE.tm_mon + 1, stE.tm_mday, stE.tm_hour, stE.tm_min, stE.tm_sec);
}

// Puts pcHeader right after the CSeq line of the request.
u32 InsertAfterCSeq(char *pcMsg, const char *pcHeader, const char *pcInvalidMsg) {
    const tagRmProfileS &P = RM_GetProfile();
    char *pcCSeq = strstr(pcMsg, "CSeq:");
    char *pcEol = pcCSeq ? strstr(pcCSeq, "\r\n") : nullptr;
    if (pcEol == nullptr) {
        RM_LOG(4, "%s", pcInvalidMsg);
        return P.ulErrHeader;
    }
    char *pcTail = pcEol + 2;
    size_t ulTail = strlen(pcTail);
    size_t ulHead = static_cast<size_t>(pcTail - pcMsg);
    size_t ulHeader = strlen(pcHeader);
    if (ulTail > RM_REQ_TAIL_MAX || ulHead + ulHeader + ulTail >= RM_REQ_BUF_SIZE) {
        RM_LOG(4, "%s", pcInvalidMsg);
        return P.ulErrHeader;
    }
    char szTail[RM_REQ_TAIL_MAX + 1];
    memcpy(szTail, pcTail, ulTail + 1);
    memcpy(pcTail, pcHeader, ulHeader);
    memcpy(pcTail + ulHeader, szTail, ulTail + 1);
    return P.ulOk;
}

using ns_RirIRE::AuthChallenge;
using ns_RirIRE::DigestChallenge;
using ns_RirIRE::DigestHash;
using ns_RirIRE::DigestMode;

// Every challenge of the reply's WWW-Authenticate headers, in order. A bare
// header value (no reply around it) is read as one.
std::vector<AuthChallenge> ReadChallenges(const char *pcReply) {
    const std::string strText(pcReply);
    if (ns_RirIRE::hasAuthenticateHeader(strText) || strText.rfind("RTSP/", 0) == 0)
        return ns_RirIRE::collectChallenges(strText);
    return ns_RirIRE::parseAuthenticateChallenges(strText.substr(0, strText.find_first_of("\r\n")));
}

// Copies a challenge value whole; false when it is longer than the profile
// allows (a cut nonce or realm only earns another 401).
bool TakeValue(const tagRtspSessionS *pstSession, const char *pcName, const std::string &strValue,
               char *pcDst) {
    const tagRmProfileS &P = RM_GetProfile();
    const size_t ulMax = std::min<size_t>(P.ulMaxChallengeLen, RM_CHALLENGE_LEN - 1);
    if (strValue.size() > ulMax) {
        RM_LOG(4, "Session[S%03d] GetAuthenticateInfo Failed, '%s' of %d Characters, Limit %d.",
               SessNo(pstSession), pcName, static_cast<int>(strValue.size()),
               static_cast<int>(ulMax));
        return false;
    }
    memcpy(pcDst, strValue.c_str(), strValue.size() + 1);
    return true;
}

u32 AuthTypeOf(const DigestMode &stMode) {
    return stMode.hash == DigestHash::Sha256 ? RM_AUTH_DIGEST_SHA256 : RM_AUTH_DIGEST_MD5;
}

// Keeps what every later request of the session answers with: the
// challenge's values, its mode, a client nonce of our own and a request
// count starting again for the new nonce.
u32 TakeDigest(const AuthChallenge &c, const DigestMode &stMode, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    pstSession->enAuthType = AuthTypeOf(stMode);
    const std::string *pRealm = c.param("realm");
    const std::string *pNonce = c.param("nonce");
    if (pRealm == nullptr || pNonce == nullptr) {
        RM_LOG(4, "Session[S%03d] GetAuthenticateInfo Failed, Digest Challenge Without '%s'.",
               SessNo(pstSession), pRealm == nullptr ? "realm" : "nonce");
        return P.ulErrParam;
    }
    const std::string *pOpaque = c.param("opaque");
    const std::string *pAlg = c.param("algorithm");
    const std::string strNone;
    if (!TakeValue(pstSession, "realm", *pRealm, pstSession->szRealm) ||
        !TakeValue(pstSession, "nonce", *pNonce, pstSession->szNonce) ||
        !TakeValue(pstSession, "opaque", pOpaque ? *pOpaque : strNone, pstSession->szOpaque))
        return P.ulErrParam;
    // A known algorithm name: it fits.
    snprintf(pstSession->szAlgorithm, sizeof(pstSession->szAlgorithm), "%s",
             pAlg ? pAlg->c_str() : "");
    pstSession->bOpaqueOffered = pOpaque != nullptr ? 1 : 0;
    pstSession->bQopAuth = stMode.qopAuth ? 1 : 0;
    pstSession->ulNonceCount = 0;
    snprintf(pstSession->szCnonce, sizeof(pstSession->szCnonce), "%s",
             ns_RirIRE::makeDigestCnonce().c_str());
    return P.ulOk;
}

// The challenge as the session keeps it, answered with hash ulHash: the
// algorithm the challenge named when it names that hash, else the hash's
// own name (none for MD5).
DigestChallenge SessionChallenge(u32 ulHash, const tagRtspSessionS *pstSession) {
    DigestChallenge ch;
    ch.realm = pstSession->szRealm;
    ch.nonce = pstSession->szNonce;
    ch.opaque = pstSession->szOpaque;
    ch.hasOpaque = pstSession->bOpaqueOffered == 1 || pstSession->szOpaque[0] != '\0';
    ch.qop = pstSession->bQopAuth == 1 ? "auth" : "";
    ch.algorithm = pstSession->szAlgorithm;
    const DigestHash enWant = ulHash == RM_HASH_SHA256 ? DigestHash::Sha256 : DigestHash::Md5;
    DigestMode stMode;
    if (!ns_RirIRE::digestModeOf(ch, stMode) || stMode.hash != enWant)
        ch.algorithm = enWant == DigestHash::Sha256 ? "SHA-256" : "";
    return ch;
}

// The Authorization step shared by every request.
u32 AuthStep(tagRtspSessionS *pstSession, const char *pcMethod, char *pcMsg,
             const char *pcInvalidFmt) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession->bAuthNeeded != 1) return P.ulOk;
    switch (pstSession->enAuthType) {
        case RM_AUTH_DIGEST_MD5:
            RM_AddDigedtMsg(RM_HASH_MD5, pcMethod, pstSession, pcMsg);
            return P.ulOk;
        case RM_AUTH_DIGEST_SHA256:
            RM_AddDigedtMsg(RM_HASH_SHA256, pcMethod, pstSession, pcMsg);
            return P.ulOk;
        case RM_AUTH_BASIC: AddBasicMsg(pstSession, pcMsg); return P.ulOk;
        default:
            RM_LOG(4, pcInvalidFmt, SessNo(pstSession), static_cast<int>(pstSession->enAuthType));
            return P.ulErrParam;
    }
}

u32 SendRequest(tagRtspSessionS *pstSession, const char *pcMsg, const char *pcSentFmt,
                const char *pcErrFmt) {
    const tagRmProfileS &P = RM_GetProfile();
    std::string strLog = MaskedRequest(pcMsg);
    if (RM_SendMsg(&pstSession->hSocket, pcMsg, static_cast<u32>(strlen(pcMsg)),
                   RM_GetSendLock(pstSession->ulSessionNo)) != P.ulOk) {
        RM_LOG(4, pcErrFmt, SessNo(pstSession), strLog.c_str());
        return P.ulErrSend;
    }
    RM_LOG(2, pcSentFmt, SessNo(pstSession), strLog.c_str());
    pstSession->tiLastAction = static_cast<i64>(time(nullptr));
    return P.ulOk;
}

long CSeqArg(const tagRtspSessionS *pstSession) {
    return static_cast<long>(RM_SessionCSeq(pstSession));
}

// PAUSE, TEARDOWN and OPTIONS share one form.
u32 SimpleRequest(tagRtspSessionS *pstSession, const char *pcMethod, const char *pcInvalidFmt,
                  const char *pcErrFmt, const char *pcSentFmt) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    snprintf(szMsg, sizeof(szMsg),
             "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\nUser-Agent: %s\r\n\r\n", pcMethod,
             pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID, P.pcUserAgent);
    if (AuthStep(pstSession, pcMethod, szMsg, pcInvalidFmt) != P.ulOk) return P.ulErrParam;
    return SendRequest(pstSession, szMsg, pcSentFmt, pcErrFmt);
}

}  // namespace

u64 RM_NextCSeq() {
    std::lock_guard<std::mutex> lock(Req().mtxCSeq);
    // Printed as a signed number on the wire: wrap before it turns negative.
    Req().ulCSeq = (Req().ulCSeq >= static_cast<u64>(INT64_MAX)) ? 1 : Req().ulCSeq + 1;
    return Req().ulCSeq;
}

u32 ToHexString(u8 *pucBytes, u32 ulCount) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pucBytes == nullptr) return P.ulErrNoMem;
    char *pcHex = static_cast<char *>(malloc(ulCount * 2 + 1));
    if (pcHex == nullptr) {
        RM_LOG(4, "ToHexString, Malloc Buff Failed, Size:[%d].", static_cast<int>(ulCount * 2 + 1));
        return P.ulErrNoMem;
    }
    for (u32 i = 0; i < ulCount; ++i) snprintf(pcHex + i * 2, 3, "%02x", pucBytes[i]);
    memcpy(pucBytes, pcHex, ulCount * 2 + 1);
    free(pcHex);
    return P.ulOk;
}

u32 RM_AddDigedtMsg(u32 ulHash, const char *pcMethod, tagRtspSessionS *pstSession, char *pcMsg) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcMethod == nullptr || pstSession == nullptr || pcMsg == nullptr) return P.ulErrParam;
    // The uri is the request's own Request-URI (a SETUP names its track).
    const char *pcUri = strchr(pcMsg, ' ');
    const char *pcUriEnd = pcUri ? strpbrk(pcUri + 1, " \r\n") : nullptr;
    if (pcUriEnd == nullptr || *pcUriEnd != ' ') {
        RM_LOG(4, "RM_AddDigedtMsg, Invalid MsgBuf.");
        return P.ulErrHeader;
    }
    const std::string strUri(pcUri + 1, pcUriEnd);
    const DigestChallenge ch = SessionChallenge(ulHash, pstSession);
    if (pstSession->szCnonce[0] == '\0')
        snprintf(pstSession->szCnonce, sizeof(pstSession->szCnonce), "%s",
                 ns_RirIRE::makeDigestCnonce().c_str());
    // Every request answered with this nonce counts (qop "auth"); the count
    // wraps to 1, never to 0.
    pstSession->ulNonceCount =
        pstSession->ulNonceCount == UINT32_MAX ? 1 : pstSession->ulNonceCount + 1;
    const std::string strLine = ns_RirIRE::buildDigestAuthorization(
        ch, pstSession->szUserName, pstSession->szPassword, pcMethod, strUri, pstSession->szCnonce,
        pstSession->ulNonceCount);
    if (strLine.empty()) {
        RM_LOG(4, "Session[S%03d] RM_AddDigedtMsg, Challenge Or Credentials Not Usable.",
               SessNo(pstSession));
        return P.ulErrHeader;
    }
    const std::string strHeader = strLine + "\r\n";
    return InsertAfterCSeq(pcMsg, strHeader.c_str(), "RM_AddDigedtMsg, Invalid MsgBuf.");
}

u32 AddBasicMsg(tagRtspSessionS *pstSession, char *pcMsg) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr || pcMsg == nullptr) return P.ulErrParam;
    if (pstSession->bAllowBasic != 1 ||
        !ns_RirIRE::basicAnswerAllowed(false, pstSession->bDigestOffered == 1,
                                       pstSession->bPlainBasicAllowed == 1)) {
        RM_LOG(4, "Session[S%03d] AddBasicMsg, Basic Authorization Not Allowed.",
               SessNo(pstSession));
        return P.ulErrHeader;
    }
    std::string strHeader =
        ns_RirIRE::buildBasicAuthorization(pstSession->szUserName, pstSession->szPassword);
    if (strHeader.empty()) {
        RM_LOG(4, "Session[S%03d] AddBasicMsg, Credentials Not Usable.", SessNo(pstSession));
        return P.ulErrHeader;
    }
    strHeader += "\r\n";
    return InsertAfterCSeq(pcMsg, strHeader.c_str(), "AddBasicMsg, Invalid MsgBuf.");
}

u32 RM_AddBackChannelMsg(char *pcMsg, u32 ulBufSize) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcMsg == nullptr) return P.ulErrParam;
    char *pcAgent = strstr(pcMsg, "Agent:");
    if (pcAgent == nullptr) {
        RM_LOG(4, "RM_AddBackChannelMsg, Invalid MsgBuf, No Agent.");
        return P.ulErrParam;
    }
    char *pcEol = strstr(pcAgent, "\r\n");
    if (pcEol == nullptr) {
        RM_LOG(4, "RM_AddBackChannelMsg, Invalid MsgBuf.");
        return P.ulErrParam;
    }
    size_t ulHead = static_cast<size_t>(pcEol + 2 - pcMsg);
    int iLen = snprintf(nullptr, 0, "Require: %s\r\n\r\n", P.pcBackChannelTag);
    if (ulHead + static_cast<size_t>(iLen) >= ulBufSize) {
        RM_LOG(4, "RM_AddBackChannelMsg, Invalid MsgBuf.");
        return P.ulErrParam;
    }
    snprintf(pcMsg + ulHead, ulBufSize - ulHead, "Require: %s\r\n\r\n", P.pcBackChannelTag);
    return P.ulOk;
}

void RM_SetKeyMgmtPublicKey(u32 ulExponent, const char *pcModulusHex) {
    std::lock_guard<std::mutex> lock(Req().mtxKey);
    Req().ulKeyExponent = ulExponent;
    Req().strKeyModulus = pcModulusHex ? pcModulusHex : "";
}

void RM_AddKeyMgmtMsg(tagRtspSessionS *pstSession, char *pcMsg) {
    if (pstSession == nullptr || pcMsg == nullptr) return;
    u32 ulExp;
    std::string strMod;
    {
        std::lock_guard<std::mutex> lock(Req().mtxKey);
        ulExp = Req().ulKeyExponent;
        strMod = Req().strKeyModulus;
    }
    if (strMod.empty()) {
        RM_LOG(3, "Session[S%03d] RM_AddKeyMgmtMsg, No Public Key.", SessNo(pstSession));
        return;
    }
    size_t ulLen = strlen(pcMsg);
    if (ulLen < 2) return;
    char szHeader[RM_REQ_BUF_SIZE];
    int iLen = snprintf(szHeader, sizeof(szHeader),
                        "keymgmt: prot=GET-M-KEY; data=\"%08x;%s\"\r\n\r\n", ulExp, strMod.c_str());
    if (iLen < 0 || ulLen - 2 + static_cast<size_t>(iLen) >= RM_REQ_BUF_SIZE) return;
    memcpy(pcMsg + ulLen - 2, szHeader, static_cast<size_t>(iLen) + 1);
}

u32 RM_GetRtspString(const char *pcText, const char *pcStart, const char *pcEnd, u32 ulCap,
                     char *pcDst) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcText == nullptr || pcStart == nullptr || pcEnd == nullptr || pcDst == nullptr ||
        ulCap == 0)
        return P.ulErrParam;
    const char *pcFrom = strstr(pcText, pcStart);
    if (pcFrom == nullptr) {
        RM_LOG(4, "GetRtspString Failed, Not Find Start Target:(%s).", pcStart);
        return P.ulErrParam;
    }
    pcFrom += strlen(pcStart);
    const char *pcTo = strstr(pcFrom, pcEnd);
    if (pcTo == nullptr) {
        RM_LOG(4, "GetRtspString Failed, Not Find End Target:(%s).", pcEnd);
        return P.ulErrParam;
    }
    size_t ulLen = static_cast<size_t>(pcTo - pcFrom);
    if (ulLen > ulCap - 1) ulLen = ulCap - 1;
    memcpy(pcDst, pcFrom, ulLen);
    pcDst[ulLen] = '\0';
    return P.ulOk;
}

u32 GetAuthenticateInfo(const char *pcReply, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) {
        RM_LOG(4, "GetAuthenticateInfo Failed, Invalid CurSession Param.");
        return P.ulErrParam;
    }
    if (pcReply == nullptr) return P.ulErrParam;
    const std::vector<AuthChallenge> vChallenges = ReadChallenges(pcReply);
    // Digest is answered whenever offered, SHA-256 before MD5.
    if (const AuthChallenge *pstBest = ns_RirIRE::bestDigestChallenge(vChallenges)) {
        pstSession->bDigestOffered = 1;
        DigestChallenge ch;
        DigestMode stMode;
        ns_RirIRE::digestFromChallenge(*pstBest, ch);
        ns_RirIRE::digestModeOf(ch, stMode);
        return TakeDigest(*pstBest, stMode, pstSession);
    }
    bool bBasic = false, bDigest = false, bSpoken = false;
    for (const AuthChallenge &c : vChallenges) {
        if (strcasecmp(c.scheme.c_str(), "Basic") == 0) bBasic = true;
        if (strcasecmp(c.scheme.c_str(), "Digest") != 0) continue;
        bDigest = true;
        DigestChallenge ch;
        DigestMode stMode;
        ns_RirIRE::digestFromChallenge(c, ch);
        if (ns_RirIRE::digestModeOf(ch, stMode)) {
            bSpoken = true;
            pstSession->enAuthType = AuthTypeOf(stMode);
        }
    }
    if (bDigest) {
        pstSession->bDigestOffered = 1;
        if (bSpoken) {
            RM_LOG(4,
                   "Session[S%03d] GetAuthenticateInfo Failed, Digest Challenge Broken or "
                   "Without 'nonce'.",
                   SessNo(pstSession));
            return P.ulErrParam;
        }
        RM_LOG(4, "Session[S%03d] GetAuthenticateInfo Failed, No Usable Digest Challenge.",
               SessNo(pstSession));
        return P.ulErrAuthType;
    }
    if (bBasic) {
        // RTSP runs over plain TCP: Basic only where the process allows it
        // (wire/http_auth.h), as for HTTP.
        if (pstSession->bAllowBasic != 1 ||
            !ns_RirIRE::basicAnswerAllowed(false, pstSession->bDigestOffered == 1,
                                           pstSession->bPlainBasicAllowed == 1)) {
            RM_LOG(4, "Session[S%03d] GetAuthenticateInfo Failed, Basic Authorization Not Allowed.",
                   SessNo(pstSession));
            // Its own code: the password was never tried, and the user is
            // to hear that, not that it is wrong.
            return P.ulErrBasicRefused;
        }
        pstSession->enAuthType = RM_AUTH_BASIC;
        return P.ulOk;
    }
    if (pstSession->enAuthType == RM_AUTH_NONE) {
        RM_LOG(3, "GetAuthenticateInfo Failed, Authenticate Type is NONE.");
        return P.ulErrAuthType;
    }
    if (pstSession->enAuthType == RM_AUTH_DIGEST_SHA256) {
        RM_LOG(4, "GetAuthenticateInfo Failed, Error Authenticate Type:[%d].",
               static_cast<int>(pstSession->enAuthType));
        return P.ulErrAuthType;
    }
    RM_LOG(4, "GetAuthenticateInfo Failed, No Challenge To Answer.");
    return P.ulErrParam;
}

u32 RM_MsgDescribe(tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    snprintf(szMsg, sizeof(szMsg),
             "%s %s RTSP/1.0\r\nCSeq: %ld\r\nAccept: %s\r\nUser-Agent: %s\r\n\r\n", "DESCRIBE",
             pstSession->szURL, CSeqArg(pstSession), kAccept, P.pcUserAgent);
    if (pstSession->ulStreamType == 10) RM_AddBackChannelMsg(szMsg, sizeof(szMsg));
    if (AuthStep(pstSession, "DESCRIBE", szMsg,
                 "Session[S%03d] RM_MsgDescribe, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgDescribe: %s",
                       "Session[S%03d] Send Error MsgDescribe:%s");
}

u32 MsgFastplay(tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    const char *pcInterleaved;
    if (pstSession->ulStreamType == 10)
        pcInterleaved = "interleaved_audio=2-3;interleaved_backchl=4-5";
    else if (pstSession->ulStreamFlags == RM_FLAG_AUDIO_ONLY)
        pcInterleaved = "interleaved_audio=2-3";
    else if (pstSession->ulStreamFlags == RM_FLAG_VIDEO_ONLY)
        pcInterleaved = "interleaved_video=0-1";
    else
        pcInterleaved = "interleaved_video=0-1;interleaved_audio=2-3";
    if (pstSession->fSpeed != 0) {
        pstSession->fScale = pstSession->fSpeed;
    } else {
        pstSession->fScale = 1;
        pstSession->fSpeed = 1;
    }
    char szRange[80];
    if (pstSession->tiBeginTime != 0 && pstSession->tiEndTime != 0)
        ClockRange(pstSession->tiBeginTime, pstSession->tiEndTime, szRange, sizeof(szRange));
    else
        snprintf(szRange, sizeof(szRange), "%s", kNptFromStart);
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    if (pstSession->ulStreamType == 10) {
        snprintf(szMsg, sizeof(szMsg),
                 "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: %s;unicast;%s\r\nAccept: "
                 "%s\r\nUser-Agent: %s\r\n\r\n",
                 "FASTPLAY", pstSession->szURL, CSeqArg(pstSession), "RTP/AVP/TCP", pcInterleaved,
                 kAccept, P.pcUserAgent);
    } else {
        snprintf(szMsg, sizeof(szMsg),
                 "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: %s;unicast;%s\r\nScale: %f\r\nSpeed: "
                 "%f\r\nRange: "
                 "%s\r\nAccept: %s\r\nUser-Agent: %s\r\n\r\n",
                 "FASTPLAY", pstSession->szURL, CSeqArg(pstSession), "RTP/AVP/TCP", pcInterleaved,
                 static_cast<double>(pstSession->fScale), static_cast<double>(pstSession->fSpeed),
                 szRange, kAccept, P.pcUserAgent);
    }
    if (AuthStep(pstSession, "FASTPLAY", szMsg,
                 "Session[S%03d] MsgFastplay, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    RM_AddKeyMgmtMsg(pstSession, szMsg);
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgFastplay: %s",
                       "Session[S%03d] Send Error MsgFastplay:%s");
}

u32 MsgSetup(tagRtspSessionS *pstSession, u32 ulTrack) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr || ulTrack > RM_TRACK_BACK_AUDIO) return P.ulErrParam;
    const char *pcTrackURL = ulTrack == RM_TRACK_VIDEO   ? pstSession->szVideoURL
                             : ulTrack == RM_TRACK_AUDIO ? pstSession->szAudioURL
                                                         : pstSession->szBackAudioURL;
    const bool bVideo = ulTrack == RM_TRACK_VIDEO;
    enum { FAM_A, FAM_B, FAM_C } enFamily;
    const char *pcToken;
    const char *pcInterleaved = bVideo ? "interleaved=0-1" : "interleaved=2-3";
    bool bWithSession = !bVideo;
    switch (pstSession->ulStreamType) {
        case 0:
            enFamily = FAM_A, pcToken = "RTP/AVP/TCP";
            if (bVideo) bWithSession = pstSession->szSessionID[0] != '\0';
            break;
        case 1:
            enFamily = FAM_B, pcToken = "RTP/AVP";
            if (bVideo) bWithSession = pstSession->szSessionID[0] != '\0';
            break;
        case 3: enFamily = FAM_B, pcToken = "TS/UDP"; break;
        case 9: enFamily = FAM_B, pcToken = "ES/UDP"; break;
        case 2: enFamily = FAM_C, pcToken = "TS/TCP"; break;
        case 4: enFamily = FAM_C, pcToken = "CORVANE1/TCP"; break;
        case 5: enFamily = FAM_C, pcToken = "CORVANE2/TCP"; break;
        case 10:
            enFamily = FAM_A, pcToken = "RTP/AVP/TCP";
            pcInterleaved = ulTrack == RM_TRACK_BACK_AUDIO ? "interleaved=4-5" : "interleaved=2-3";
            bWithSession = ulTrack == RM_TRACK_BACK_AUDIO;
            break;
        default:
            RM_LOG(4, "Session[S%03d], Error Stream Param, Un-Support Stream Type: [%d].",
                   SessNo(pstSession), static_cast<int>(pstSession->ulStreamType));
            return P.ulErrFail;
    }
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    const long lCSeq = CSeqArg(pstSession);
    const char *pcSid = pstSession->szSessionID;
    if (enFamily == FAM_A) {
        if (bWithSession)
            snprintf(szMsg, sizeof(szMsg),
                     "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: %s;unicast;%s\r\nSession: "
                     "%s\r\nUser-Agent: %s\r\n\r\n",
                     "SETUP", pcTrackURL, lCSeq, pcToken, pcInterleaved, pcSid, P.pcUserAgent);
        else
            snprintf(
                szMsg, sizeof(szMsg),
                "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: %s;unicast;%s\r\nUser-Agent: %s\r\n\r\n",
                "SETUP", pcTrackURL, lCSeq, pcToken, pcInterleaved, P.pcUserAgent);
    } else if (enFamily == FAM_B) {
        char szDest[RM_ADDR_LEN + 16] = "";
        if (pstSession->szDestIP[0] != '\0')
            snprintf(szDest, sizeof(szDest), "destination=%s;", pstSession->szDestIP);
        if (bWithSession)
            snprintf(szMsg, sizeof(szMsg),
                     "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: "
                     "%s;unicast;%sclient_port=%d-%d\r\nSession: "
                     "%s\r\nUser-Agent: %s\r\n\r\n",
                     "SETUP", pcTrackURL, lCSeq, pcToken, szDest, pstSession->usClientPort,
                     pstSession->usClientPort2, pcSid, P.pcUserAgent);
        else
            snprintf(szMsg, sizeof(szMsg),
                     "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: "
                     "%s;unicast;%sclient_port=%d-%d\r\nUser-Agent: "
                     "%s\r\n\r\n",
                     "SETUP", pcTrackURL, lCSeq, pcToken, szDest, pstSession->usClientPort,
                     pstSession->usClientPort2, P.pcUserAgent);
    } else {
        if (bWithSession)
            snprintf(szMsg, sizeof(szMsg),
                     "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: "
                     "%s;unicast;%s;destination=%s;client_port=%d-%d\r\n"
                     "Session: %s\r\nUser-Agent: %s\r\n\r\n",
                     "SETUP", pcTrackURL, lCSeq, pcToken, pcInterleaved, pstSession->szDestIP,
                     pstSession->usClientPort, pstSession->usClientPort2, pcSid, P.pcUserAgent);
        else
            snprintf(szMsg, sizeof(szMsg),
                     "%s %s RTSP/1.0\r\nCSeq: %ld\r\nTransport: "
                     "%s;unicast;%s;destination=%s;client_port=%d-%d\r\n"
                     "User-Agent: %s\r\n\r\n",
                     "SETUP", pcTrackURL, lCSeq, pcToken, pcInterleaved, pstSession->szDestIP,
                     pstSession->usClientPort, pstSession->usClientPort2, P.pcUserAgent);
    }
    if (AuthStep(pstSession, "SETUP", szMsg,
                 "Session[S%03d] MsgSetup, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    if (pstSession->ulStreamType == 10) RM_AddBackChannelMsg(szMsg, sizeof(szMsg));
    if (bVideo && pstSession->bScramble == 1) RM_AddKeyMgmtMsg(pstSession, szMsg);
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgSetup: %s",
                       "Session[S%03d] Send Error MsgSetup:%s");
}

u32 MsgPlay(tagRtspSessionS *pstSession, i64 tiStart, float fSpeed) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    if (fSpeed == 0) {
        if (pstSession->fScale == 0) {
            pstSession->fScale = 1;
            pstSession->fSpeed = 1;
        }
    } else {
        pstSession->fScale = fSpeed;
        pstSession->fSpeed = fSpeed;
    }
    if (tiStart != 0) pstSession->tiBeginTime = tiStart;
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    const double dScale = pstSession->fScale, dSpeed = pstSession->fSpeed;
    if (pstSession->tiBeginTime != 0 && pstSession->tiEndTime != 0) {
        char szRange[80];
        ClockRange(pstSession->tiBeginTime, pstSession->tiEndTime, szRange, sizeof(szRange));
        snprintf(szMsg, sizeof(szMsg),
                 "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\nScale: %f\r\nSpeed: %f\r\nRange: "
                 "%s\r\nUser-Agent: "
                 "%s\r\n\r\n",
                 "PLAY", pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID, dScale,
                 dSpeed, szRange, P.pcUserAgent);
        pstSession->tiBeginTime = 0;
    } else if (pstSession->bTimeRange == 1) {
        snprintf(
            szMsg, sizeof(szMsg),
            "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\nScale: %f\r\nUser-Agent: %s\r\n\r\n",
            "PLAY", pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID, dScale,
            P.pcUserAgent);
    } else {
        snprintf(szMsg, sizeof(szMsg),
                 "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\nScale: %f\r\nRange: "
                 "%s\r\nUser-Agent: %s\r\n\r\n",
                 "PLAY", pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID, dScale,
                 tiStart != 0 ? "" : kNptFromStart, P.pcUserAgent);
    }
    if (AuthStep(pstSession, "PLAY", szMsg,
                 "Session[S%03d] MsgPlay, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    if (pstSession->ulStreamType == 10) RM_AddBackChannelMsg(szMsg, sizeof(szMsg));
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgPlay: %s",
                       "Session[S%03d] Send Error MsgPlay:%s");
}

u32 MsgPlayOneFrame(tagRtspSessionS *pstSession, i64 tiFrom, u32 bForward) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    const double dStep = bForward ? 255.0 : -255.0;
    char szRange[80];
    ClockRange(tiFrom, pstSession->tiEndTime, szRange, sizeof(szRange));
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    snprintf(szMsg, sizeof(szMsg),
             "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\nScale: %f\r\nSpeed: %f\r\nRange: "
             "%s\r\nUser-Agent: "
             "%s\r\n\r\n",
             "PLAY", pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID, dStep, dStep,
             szRange, P.pcUserAgent);
    if (AuthStep(pstSession, "PLAY", szMsg,
                 "Session[S%03d] MsgPlay, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgPlay: %s",
                       "Session[S%03d] Send Error MsgPlay:%s");
}

u32 MsgPause(tagRtspSessionS *pstSession) {
    return SimpleRequest(
        pstSession, "PAUSE", "Session[S%03d] MsgPause, Invalid Authenticate Type:[%d].",
        "Session[S%03d] Send Error MsgPause:%s", "Session[S%03d] Send MsgPause: %s");
}

u32 MsgTeardown(tagRtspSessionS *pstSession) {
    return SimpleRequest(
        pstSession, "TEARDOWN", "Session[S%03d] MsgTeardown, Invalid Authenticate Type:[%d].",
        "Session[S%03d] Send Error MsgTeardown:%s", "Session[S%03d] Send MsgTeardown: %s");
}

u32 MsgOption(tagRtspSessionS *pstSession) {
    return SimpleRequest(pstSession, "OPTIONS",
                         "Session[S%03d] MsgOption, Invalid Authenticate Type:[%d].",
                         "Session[S%03d] Send Error Msg:%s", "Session[S%03d] Send MsgOption: %s");
}

u32 MsgKeepStream(tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    char szMsg[RM_REQ_BUF_SIZE];
    RM_SetSessionCSeq(pstSession, RM_NextCSeq());
    snprintf(szMsg, sizeof(szMsg), "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\n%s\r\n\r\n",
             "ANNOUNCE", pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID,
             "Content-Length: 24\r\nContent-Type: text/parameters\r\n\r\nANNOUNCE_KEEP_STREAM");
    if (AuthStep(pstSession, "ANNOUNCE", szMsg,
                 "Session[S%03d] MsgKeepStream, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgKeepStream %s",
                       "Session[S%03d] Send Error MsgKeepStream:%s");
}
