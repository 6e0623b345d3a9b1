// RTSP requests of the client, their Authorization headers and the reading
// of a server's authentication challenge.
#include <mbedtls/sha256.h>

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

RequestState g_aReq[RM_INSTANCE_COUNT];
RequestState &Req() { return g_aReq[RM_CurrentInstance()]; }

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

void HashHex(u32 ulHash, const std::string &strIn, char *pcOut) {
    u8 aucBuf[65] = {};
    if (ulHash == RM_HASH_SHA256) {
        mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(strIn.data()), strIn.size(),
                           aucBuf, 0);
        ToHexString(aucBuf, 32);
        memcpy(pcOut, aucBuf, 65);
    } else {
        MD5_Digest(reinterpret_cast<const u8 *>(strIn.data()), static_cast<u32>(strIn.size()),
                   aucBuf);
        ToHexString(aucBuf, 16);
        memcpy(pcOut, aucBuf, 33);
    }
}

// One challenge of a WWW-Authenticate header: its scheme and parameters.
struct Challenge {
    std::string strScheme;
    std::vector<std::pair<std::string, std::string>> vParams;
    bool bBroken = false;  // a parameter without a value or an unterminated quoted string
    const std::string *Find(const char *pcName) const {
        for (const auto &p : vParams)
            if (strcasecmp(p.first.c_str(), pcName) == 0) return &p.second;
        return nullptr;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsTokenChar(char c) {
    return c != '\0' && !IsSpace(c) && c != ',' && c != '=' && c != '"' && c != '\r' && c != '\n';
}

// The challenges of one header value (RFC 7235: challenges and their
// parameters are comma-separated; a token not followed by "=" starts the next
// challenge). Quoted values keep everything up to their closing quote, with
// backslash escapes removed; a value whose quote is not closed on its line
// makes the challenge broken.
void ReadValue(const char *pcFrom, const char *pcEnd, std::vector<Challenge> *pvOut) {
    const char *p = pcFrom;
    while (p < pcEnd) {
        while (p < pcEnd && (IsSpace(*p) || *p == ',')) ++p;
        if (p >= pcEnd) break;
        const char *pcTok = p;
        while (p < pcEnd && IsTokenChar(*p)) ++p;
        if (p == pcTok) {  // a stray "=" or quote
            if (!pvOut->empty()) pvOut->back().bBroken = true;
            return;
        }
        std::string strTok(pcTok, p);
        const char *q = p;
        while (q < pcEnd && IsSpace(*q)) ++q;
        if (q >= pcEnd || *q != '=') {
            pvOut->push_back(Challenge{strTok, {}, false});
            continue;
        }
        // Base64 padding of a token68 ("Negotiate abc==") is no parameter.
        if (pvOut->empty() || pvOut->back().vParams.empty()) {
            const char *r = q;
            while (r < pcEnd && *r == '=') ++r;
            while (r < pcEnd && IsSpace(*r)) ++r;
            if (r - q > 1 || r >= pcEnd || *r == ',') {
                p = r;
                continue;
            }
        }
        if (pvOut->empty()) return;
        Challenge &c = pvOut->back();
        p = q + 1;
        while (p < pcEnd && IsSpace(*p)) ++p;
        std::string strValue;
        if (p < pcEnd && *p == '"') {
            ++p;
            bool bClosed = false;
            while (p < pcEnd) {
                if (*p == '\\' && p + 1 < pcEnd) {
                    strValue += p[1];
                    p += 2;
                } else if (*p == '"') {
                    bClosed = true;
                    ++p;
                    break;
                } else {
                    strValue += *p++;
                }
            }
            if (!bClosed) {
                c.bBroken = true;
                return;
            }
        } else {
            const char *pcVal = p;
            while (p < pcEnd && IsTokenChar(*p)) ++p;
            if (p == pcVal) {
                c.bBroken = true;
                return;
            }
            strValue.assign(pcVal, p);
        }
        c.vParams.emplace_back(std::move(strTok), std::move(strValue));
    }
}

// Every challenge of the reply's WWW-Authenticate headers, in order. A bare
// header value (no reply around it) is read as one.
void ReadChallenges(const char *pcReply, std::vector<Challenge> *pvOut) {
    static const char kName[] = "WWW-Authenticate:";
    const size_t ulName = sizeof(kName) - 1;
    bool bHeader = false;
    for (const char *pcLine = pcReply; *pcLine != '\0';) {
        const char *pcEol = pcLine;
        while (*pcEol != '\0' && *pcEol != '\r' && *pcEol != '\n') ++pcEol;
        if (pcEol == pcLine) break;  // end of the headers
        if (static_cast<size_t>(pcEol - pcLine) >= ulName &&
            strncasecmp(pcLine, kName, ulName) == 0) {
            bHeader = true;
            ReadValue(pcLine + ulName, pcEol, pvOut);
        }
        pcLine = pcEol;
        if (*pcLine == '\r') ++pcLine;
        if (*pcLine == '\n') ++pcLine;
    }
    if (!bHeader && strncmp(pcReply, "RTSP/", 5) != 0)
        ReadValue(pcReply, pcReply + strcspn(pcReply, "\r\n"), pvOut);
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

u32 TakeDigest(const Challenge &c, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    const std::string *pRealm = c.Find("realm");
    const std::string *pNonce = c.Find("nonce");
    if (c.bBroken || pRealm == nullptr || pNonce == nullptr) {
        RM_LOG(4,
               "Session[S%03d] GetAuthenticateInfo Failed, Digest Challenge Broken or Without "
               "'%s'.",
               SessNo(pstSession), pRealm == nullptr ? "realm" : "nonce");
        return P.ulErrParam;
    }
    const std::string *pOpaque = c.Find("opaque");
    const std::string *pAlg = c.Find("algorithm");
    const std::string strNone;
    if (!TakeValue(pstSession, "realm", *pRealm, pstSession->szRealm) ||
        !TakeValue(pstSession, "nonce", *pNonce, pstSession->szNonce) ||
        !TakeValue(pstSession, "opaque", pOpaque ? *pOpaque : strNone, pstSession->szOpaque))
        return P.ulErrParam;
    snprintf(pstSession->szAlgorithm, sizeof(pstSession->szAlgorithm), "%s",
             pAlg ? pAlg->c_str() : "");
    if (pAlg != nullptr && strcasecmp(pAlg->c_str(), "SHA-256") == 0)
        pstSession->enAuthType = RM_AUTH_DIGEST_SHA256;
    return P.ulOk;
}

std::string Quoted(const std::string &strValue) {
    std::string strOut = "\"";
    for (char c : strValue) {
        if (c == '"' || c == '\\') strOut += '\\';
        strOut += c;
    }
    return strOut + "\"";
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

long CSeqArg(const tagRtspSessionS *pstSession) { return static_cast<long>(pstSession->ulCSeq); }

// PAUSE, TEARDOWN and OPTIONS share one form.
u32 SimpleRequest(tagRtspSessionS *pstSession, const char *pcMethod, const char *pcInvalidFmt,
                  const char *pcErrFmt, const char *pcSentFmt) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    char szMsg[RM_REQ_BUF_SIZE];
    pstSession->ulCSeq = RM_NextCSeq();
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
    char szHA1[65], szHA2[65], szResp[65];
    HashHex(ulHash,
            std::string(pstSession->szUserName) + ":" + pstSession->szRealm + ":" +
                pstSession->szPassword,
            szHA1);
    HashHex(ulHash, std::string(pcMethod) + ":" + strUri, szHA2);
    HashHex(ulHash, std::string(szHA1) + ":" + pstSession->szNonce + ":" + szHA2, szResp);
    // Values are sent as quoted strings: a quote or backslash in them is
    // escaped, as the challenge escaped it.
    std::string strHeader = "Authorization: Digest username=" + Quoted(pstSession->szUserName) +
                            ", realm=" + Quoted(pstSession->szRealm) +
                            ", nonce=" + Quoted(pstSession->szNonce);
    if (ulHash == RM_HASH_SHA256) strHeader += ", algorithm=" + Quoted(pstSession->szAlgorithm);
    strHeader += ", uri=" + Quoted(strUri) + ", response=\"" + szResp + "\"";
    if (ulHash == RM_HASH_SHA256 || pstSession->szOpaque[0] != '\0')
        strHeader += ", opaque=" + Quoted(pstSession->szOpaque);
    strHeader += "\r\n";
    if (strHeader.size() >= RM_REQ_BUF_SIZE) {
        RM_LOG(4, "RM_AddDigedtMsg, Invalid MsgBuf.");
        return P.ulErrHeader;
    }
    const char *szHeader = strHeader.c_str();
    return InsertAfterCSeq(pcMsg, szHeader, "RM_AddDigedtMsg, Invalid MsgBuf.");
}

u32 AddBasicMsg(tagRtspSessionS *pstSession, char *pcMsg) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr || pcMsg == nullptr) return P.ulErrParam;
    if (pstSession->bAllowBasic != 1 || pstSession->bDigestOffered == 1) {
        RM_LOG(4, "Session[S%03d] AddBasicMsg, Basic Authorization Not Allowed.",
               SessNo(pstSession));
        return P.ulErrHeader;
    }
    char szCred[RM_BASIC_CRED_MAX + 1];
    int iLen =
        snprintf(szCred, sizeof(szCred), "%s:%s", pstSession->szUserName, pstSession->szPassword);
    if (iLen < 0 || iLen > static_cast<int>(RM_BASIC_CRED_MAX)) return P.ulErrHeader;
    char szB64[(RM_BASIC_CRED_MAX + 2) / 3 * 4 + 1];
    Base64_Encode(szB64, reinterpret_cast<const u8 *>(szCred), static_cast<u32>(iLen));
    memset(szCred, 0, sizeof(szCred));
    char szHeader[sizeof(szB64) + 32];
    snprintf(szHeader, sizeof(szHeader), "Authorization: Basic %s\r\n", szB64);
    return InsertAfterCSeq(pcMsg, szHeader, "AddBasicMsg, Invalid MsgBuf.");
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
    std::vector<Challenge> vChallenges;
    ReadChallenges(pcReply, &vChallenges);
    const Challenge *pstDigest = nullptr;
    bool bBasic = false, bDigest = false;
    for (const Challenge &c : vChallenges) {
        if (strcasecmp(c.strScheme.c_str(), "Digest") == 0) {
            pstSession->bDigestOffered = 1;
            bDigest = true;
            const std::string *pAlg = c.Find("algorithm");
            if (pstDigest == nullptr && (pAlg == nullptr || strcasecmp(pAlg->c_str(), "MD5") == 0 ||
                                         strcasecmp(pAlg->c_str(), "SHA-256") == 0))
                pstDigest = &c;
        } else if (strcasecmp(c.strScheme.c_str(), "Basic") == 0) {
            bBasic = true;
        }
    }
    if (pstDigest != nullptr) {
        pstSession->enAuthType = RM_AUTH_DIGEST_MD5;
        return TakeDigest(*pstDigest, pstSession);
    }
    if (bDigest) {
        RM_LOG(4, "Session[S%03d] GetAuthenticateInfo Failed, No Usable Digest Challenge.",
               SessNo(pstSession));
        return P.ulErrAuthType;
    }
    if (bBasic) {
        if (pstSession->bAllowBasic != 1 || pstSession->bDigestOffered == 1) {
            RM_LOG(4, "Session[S%03d] GetAuthenticateInfo Failed, Basic Authorization Not Allowed.",
                   SessNo(pstSession));
            return P.ulErrAuthType;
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
    pstSession->ulCSeq = RM_NextCSeq();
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
    pstSession->ulCSeq = RM_NextCSeq();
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
    pstSession->ulCSeq = RM_NextCSeq();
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
    pstSession->ulCSeq = RM_NextCSeq();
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
    pstSession->ulCSeq = RM_NextCSeq();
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
    pstSession->ulCSeq = RM_NextCSeq();
    snprintf(szMsg, sizeof(szMsg), "%s %s RTSP/1.0\r\nCSeq: %ld\r\nSession: %s\r\n%s\r\n\r\n",
             "ANNOUNCE", pstSession->szURL, CSeqArg(pstSession), pstSession->szSessionID,
             "Content-Length: 24\r\nContent-Type: text/parameters\r\n\r\nANNOUNCE_KEEP_STREAM");
    if (AuthStep(pstSession, "ANNOUNCE", szMsg,
                 "Session[S%03d] MsgKeepStream, Invalid Authenticate Type:[%d].") != P.ulOk)
        return P.ulErrParam;
    return SendRequest(pstSession, szMsg, "Session[S%03d] Send MsgKeepStream %s",
                       "Session[S%03d] Send Error MsgKeepStream:%s");
}
