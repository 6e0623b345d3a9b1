// rtsp:// URL parsing and the RTSP connection's socket primitives.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "player/rtsp/rm_core.h"

namespace {

constexpr size_t kSchemeLen = 7;  // "rtsp://"
constexpr u32 kHostCollectMax = 64;

bool HasScheme(const char *pcURL) { return strncasecmp(pcURL, "rtsp://", kSchemeLen) == 0; }

// Reads the decimal port that follows pcAt[0] (":" or "]:"); false when no
// usable number is there.
bool ReadPort(const char *pcAt, size_t ulSkip, u16 *pusPort) {
    const char *p = pcAt + ulSkip;
    if (*p < '0' || *p > '9') return false;
    long lPort = 0;
    while (*p >= '0' && *p <= '9') {
        lPort = lPort * 10 + (*p - '0');
        if (lPort > 65535) return false;
        ++p;
    }
    if (lPort == 0) return false;
    *pusPort = static_cast<u16>(lPort);
    return true;
}

void StoreAddr(tagRtspSessionS *pstSession, const char *pcAddr, u16 usPort, u32 ulIPType) {
    snprintf(pstSession->szServerIP, sizeof(pstSession->szServerIP), "%s", pcAddr);
    pstSession->usServerPort = usPort;
    pstSession->ulIPType = ulIPType;
}

// The port after a closing "]": "]:%d", the default when absent.
u16 PortAfterBracket(const char *pcAt) {
    u16 usPort = RM_GetProfile().usDefaultPort;
    if (pcAt[1] == ':') ReadPort(pcAt, 2, &usPort);
    return usPort;
}

std::mutex g_mtxFallbackSend;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes a user or password of the URL's userinfo (the SDK encodes
// ":", "@", "/" and "%" in them). A "%" not followed by two hex digits is
// kept as it is, as other RTSP clients do. False when the result does not
// fit pcOut (ulCap bytes with its NUL) or holds a NUL, which would cut it.
bool DecodeCredential(const char *pcIn, size_t ulLen, char *pcOut, size_t ulCap) {
    size_t ulOut = 0;
    for (size_t i = 0; i < ulLen; ++i) {
        char c = pcIn[i];
        if (c == '%' && ulLen - i >= 3 && HexValue(pcIn[i + 1]) >= 0 &&
            HexValue(pcIn[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(pcIn[i + 1]) * 16 + HexValue(pcIn[i + 2]));
            i += 2;
        }
        if (c == '\0' || ulOut + 1 >= ulCap) return false;
        pcOut[ulOut++] = c;
    }
    pcOut[ulOut] = '\0';
    return true;
}

void ShutAndClose(i32 *phSocket) {
    shutdown(*phSocket, SHUT_RDWR);
    close(*phSocket);
    // A session's socket is read without its lock by the receive thread,
    // which stops watching it once woken.
    __atomic_store_n(phSocket, -1, __ATOMIC_RELEASE);
    RM_WakeRecvThread();
}

}  // namespace

u32 RetrieveUserAndPass(char *pcURL, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcURL == nullptr) return P.ulErrParam;
    char szMasked[512];
    RM_MaskUrl(pcURL, szMasked, sizeof(szMasked));
    if (strlen(pcURL) < P.ulMinUrlLen) {
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Length Less Than Min Len.", szMasked);
        return P.ulErrParam;
    }
    if (!HasScheme(pcURL)) {
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Not Standard Head.", szMasked);
        return P.ulErrParam;
    }
    char *pcUser = pcURL + kSchemeLen;
    char *pcColon = strchr(pcUser, ':');
    if (pcColon == nullptr) {
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Inaccurate Format.", szMasked);
        return P.ulErrParam;
    }
    char *pcAt = strrchr(pcColon, '@');
    if (pcAt == nullptr) {
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Can't Find User and Passwd.", szMasked);
        return P.ulErrParam;
    }
    size_t ulUserLen = static_cast<size_t>(pcColon - pcUser);
    size_t ulPassLen = static_cast<size_t>(pcAt - pcColon - 1);
    // A credential that does not fit its field once decoded would
    // authenticate as someone else: refuse it instead of cutting it.
    char szUser[RM_CRED_LEN], szPass[RM_CRED_LEN];
    const size_t ulRoom = P.ulMaxCredLen < RM_CRED_LEN ? P.ulMaxCredLen + 1 : RM_CRED_LEN;
    if (!DecodeCredential(pcUser, ulUserLen, szUser, ulRoom) ||
        !DecodeCredential(pcColon + 1, ulPassLen, szPass, ulRoom)) {
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Can't Find User and Passwd.", szMasked);
        return P.ulErrParam;
    }
    if (pstSession != nullptr) {
        memcpy(pstSession->szUserName, szUser, sizeof(szUser));
        memcpy(pstSession->szPassword, szPass, sizeof(szPass));
    }
    memset(szPass, 0, sizeof(szPass));
    memmove(pcUser, pcAt + 1, strlen(pcAt + 1) + 1);
    return P.ulOk;
}

u32 RetrieveIPandPort(const char *pcURL, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcURL == nullptr || pstSession == nullptr) return P.ulErrParam;
    if (strlen(pcURL) < P.ulMinUrlLen) {
        RM_LOG(4, "RetrieveIPandPort, Invalid URL(%s), Length Less Than Min Len.", pcURL);
        return P.ulErrParam;
    }
    if (!HasScheme(pcURL)) {
        RM_LOG(4, "RetrieveIPandPort, Invalid URL(%s), Not Standard Head.", pcURL);
        return P.ulErrParam;
    }
    pstSession->ulIPType = RM_IP_NONE;
    const char *pcHost = pcURL + kSchemeLen;
    if (RM_RetrieveIPandPortFromIPV4(pcHost, pstSession) == P.ulOk) {
        // Neither "any" nor the broadcast address names a server.
        if (P.bIpv4HostOnly == 0 || (strcmp(pstSession->szServerIP, "0.0.0.0") != 0 &&
                                     strcmp(pstSession->szServerIP, "255.255.255.255") != 0))
            return P.ulOk;
        RM_LOG(4, "RetrieveIPandPort, Invalid IP in URL [%s].", pstSession->szServerIP);
        return P.ulErrNoAddr;
    }
    if (P.bIpv4HostOnly != 0) {
        RM_LOG(4, "RetrieveIPandPort, Only a dotted IPv4 host is accepted.");
        return P.ulErrNoAddr;
    }
    RM_LOG(3, "RetrieveIPandPort, URL Not Find IPV4, Try IPV6.");
    if (RM_RetrieveIPandPortFromIPV6(pcHost, pstSession) == P.ulOk) return P.ulOk;
    RM_LOG(3, "RetrieveIPandPort, URL Not Find IPV6, Try Domain.");
    if (RM_RetrieveIPandPortFromDomain(pcHost, pstSession) == P.ulOk) return P.ulOk;
    RM_LOG(4, "RetrieveIPandPort, URL Not Find Domain, Invalid RTSP URL.");
    return P.ulErrNoAddr;
}

u32 RM_RetrieveIPandPortFromIPV4(const char *pcHost, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    char szAddr[kHostCollectMax + 1] = {};
    u32 ulLen = 0, ulDots = 0;
    long lGroup = 0;
    bool bDigit = false, bBracket = false;
    for (size_t i = 0;; ++i) {
        if (ulLen >= kHostCollectMax) return P.ulErrNoAddr;
        const char c = pcHost[i];
        const bool bLastOk = lGroup < 256 && bDigit;
        if (c >= '0' && c <= '9') {
            if (lGroup < 256) lGroup = lGroup * 10 + (c - '0');
            bDigit = true;
            szAddr[ulLen++] = c;
        } else if (c == '.') {
            if (ulDots >= 3 || !bLastOk) return P.ulErrNoAddr;
            ++ulDots;
            lGroup = 0;
            bDigit = false;
            szAddr[ulLen++] = c;
        } else if (c == ':') {
            if (ulDots != 3 || !bLastOk) return P.ulErrNoAddr;
            u16 usPort = P.usDefaultPort;
            if (!ReadPort(pcHost + i, 1, &usPort)) {
                usPort = P.usDefaultPort;
                RM_LOG(3,
                       "RM_RetrieveIPandPortFromIPV4 Retrieve Server Port Failed, Use Default 554 "
                       "Port.");
            }
            StoreAddr(pstSession, szAddr, usPort, RM_IP_V4);
            break;
        } else if (c == '/' || c == '\0') {
            if (ulDots != 3 || !bLastOk) return P.ulErrNoAddr;
            StoreAddr(pstSession, szAddr, P.usDefaultPort, RM_IP_V4);
            break;
        } else if (c == '[') {
            bBracket = true;
        } else if (c == ']') {
            if (!bLastOk) continue;
            if (!bBracket) RM_LOG(2, "URL not find '['");
            StoreAddr(pstSession, szAddr, PortAfterBracket(pcHost + i), RM_IP_V4);
            break;
        } else {
            return P.ulErrNoAddr;
        }
    }
    RM_LOG(2, "RM_RetrieveIPandPortFromIPV4 Retrieve IPV4&Port Success,Dest:[%s:%d].",
           pstSession->szServerIP, pstSession->usServerPort);
    return P.ulOk;
}

u32 RM_RetrieveIPandPortFromIPV6(const char *pcHost, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    char szAddr[kHostCollectMax + 1] = {};
    u32 ulLen = 0, ulColons = 0;
    long lGroup = 0;
    bool bDigit = false, bBracket = false;
    for (size_t i = 0;; ++i) {
        if (ulLen >= kHostCollectMax) return P.ulErrNoAddr;
        const char c = pcHost[i];
        const bool bLastOk = lGroup <= 0xFFFF && bDigit;
        int iHex = -1;
        if (c >= '0' && c <= '9')
            iHex = c - '0';
        else if (c >= 'a' && c <= 'f')
            iHex = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            iHex = c - 'A' + 10;
        if (iHex >= 0) {
            if (lGroup <= 0xFFFF) lGroup = lGroup * 16 + iHex;
            bDigit = true;
            szAddr[ulLen++] = c;
        } else if (c == ':') {
            if (lGroup > 0xFFFF) return P.ulErrNoAddr;
            if (ulColons < 7) {
                ++ulColons;
                lGroup = 0;
                bDigit = false;
                szAddr[ulLen++] = c;
                continue;
            }
            u16 usPort = P.usDefaultPort;
            if (!ReadPort(pcHost + i, 1, &usPort)) {
                usPort = P.usDefaultPort;
                RM_LOG(3,
                       "RM_RetrieveIPandPortFromIPV6 Retrieve Server Port Failed, Use Default 554 "
                       "Port.");
            }
            StoreAddr(pstSession, szAddr, usPort, RM_IP_V6);
            break;
        } else if (c == '/' || c == '\0') {
            if (ulColons != 7 || !bLastOk) return P.ulErrNoAddr;
            StoreAddr(pstSession, szAddr, P.usDefaultPort, RM_IP_V6);
            break;
        } else if (c == '[') {
            bBracket = true;
        } else if (c == ']') {
            if (!bLastOk) continue;
            if (!bBracket) RM_LOG(2, "URL not find '['");
            StoreAddr(pstSession, szAddr, PortAfterBracket(pcHost + i), RM_IP_V6);
            break;
        } else {
            return P.ulErrNoAddr;
        }
    }
    RM_LOG(2, "RM_RetrieveIPandPortFromIPV6 Retrieve IPV6&Port Success,Dest:[%s:%d].",
           pstSession->szServerIP, pstSession->usServerPort);
    return P.ulOk;
}

u32 RM_RetrieveIPandPortFromDomain(const char *pcHost, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    char szName[kHostCollectMax + 1] = {};
    u32 ulLen = 0;
    while (pcHost[ulLen] != '\0' && pcHost[ulLen] != ':' && pcHost[ulLen] != '/') {
        if (ulLen >= kHostCollectMax - 1) return P.ulErrNoAddr;
        szName[ulLen] = pcHost[ulLen];
        ++ulLen;
    }
    if (ulLen == 0) return P.ulErrNoAddr;
    u16 usPort = P.usDefaultPort;
    if (pcHost[ulLen] == ':' && !ReadPort(pcHost + ulLen, 1, &usPort)) {
        usPort = P.usDefaultPort;
        RM_LOG(3,
               "RM_RetrieveIPandPortFromDomain Retrieve Server Port Failed, Use Default 554 Port.");
    }
    struct addrinfo stHints = {};
    stHints.ai_family = AF_UNSPEC;
    stHints.ai_socktype = SOCK_STREAM;
    struct addrinfo *pstRes = nullptr;
    if (getaddrinfo(szName, nullptr, &stHints, &pstRes) != 0 || pstRes == nullptr)
        return P.ulErrNoAddr;
    char szAddr[INET6_ADDRSTRLEN] = {};
    u32 ulType = RM_IP_V4;
    if (pstRes->ai_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(pstRes->ai_addr)->sin_addr, szAddr,
                  sizeof(szAddr));
    } else {
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(pstRes->ai_addr)->sin6_addr, szAddr,
                  sizeof(szAddr));
        ulType = RM_IP_V6;
    }
    freeaddrinfo(pstRes);
    StoreAddr(pstSession, szAddr, usPort, ulType);
    RM_LOG(2, "RM_RetrieveIPandPortFromDomain Retrieve IP&Port Success, Dest:[%s:%d].",
           pstSession->szServerIP, pstSession->usServerPort);
    return P.ulOk;
}

u32 RM_InitMsg(const char *pcAddr, u16 usPort, u32 ulIPType, i32 *phSocket) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcAddr == nullptr || phSocket == nullptr) return P.ulErrParam;
    *phSocket = -1;
    struct addrinfo *pstRes = nullptr;
    int iFamily = AF_INET6;
    if (ulIPType == RM_IP_V4) {
        struct addrinfo stHints = {};
        stHints.ai_family = AF_UNSPEC;
        stHints.ai_socktype = SOCK_STREAM;
        int iRet = getaddrinfo(pcAddr, nullptr, &stHints, &pstRes);
        if (iRet != 0 || pstRes == nullptr) {
            RM_LOG(4, "RM_InitMsg, Get Addr Info Failed, Error:[%d].", iRet);
            return P.ulErrParam;
        }
        iFamily = pstRes->ai_family;
    } else if (ulIPType != RM_IP_V6) {
        RM_LOG(4, "RM_InitMsg, Invalid IP Type:[%d].", static_cast<int>(ulIPType));
        return P.ulErrParam;
    }

    int iSock = socket(iFamily, SOCK_STREAM, IPPROTO_TCP);
    if (iSock == 0) {
        // Descriptor 0 means "no socket" to the receive thread.
        int iOther = socket(iFamily, SOCK_STREAM, IPPROTO_TCP);
        close(0);
        iSock = iOther;
    }
    if (iSock < 0) {
        RM_LOG(4, "RM_InitMsg, Create Socket Failed, ERROR[%ld].", static_cast<long>(errno));
        if (pstRes) freeaddrinfo(pstRes);
        return P.ulErrSocket;
    }
    fcntl(iSock, F_SETFL, fcntl(iSock, F_GETFL, 0) | O_NONBLOCK);

    sockaddr_storage stDest = {};
    socklen_t ulDestLen = 0;
    bool bOk = true;
    if (ulIPType == RM_IP_V4 && pstRes->ai_family == AF_INET) {
        auto *pst = reinterpret_cast<sockaddr_in *>(&stDest);
        pst->sin_family = AF_INET;
        pst->sin_port = htons(usPort);
        bOk = inet_pton(AF_INET, pcAddr, &pst->sin_addr) == 1;
        ulDestLen = sizeof(sockaddr_in);
    } else if (ulIPType == RM_IP_V4) {
        memcpy(&stDest, pstRes->ai_addr, pstRes->ai_addrlen);
        reinterpret_cast<sockaddr_in6 *>(&stDest)->sin6_port = htons(usPort);
        ulDestLen = pstRes->ai_addrlen;
    } else {
        auto *pst = reinterpret_cast<sockaddr_in6 *>(&stDest);
        pst->sin6_family = AF_INET6;
        pst->sin6_port = htons(usPort);
        bOk = inet_pton(AF_INET6, pcAddr, &pst->sin6_addr) == 1;
        ulDestLen = sizeof(sockaddr_in6);
    }
    if (pstRes) freeaddrinfo(pstRes);
    if (!bOk) {
        RM_LOG(4, "RM_InitMsg, Call inet_pton Failed, Addr(%s).", pcAddr);
        close(iSock);
        return P.ulErrSocket;
    }
    *phSocket = iSock;
    if (connect(iSock, reinterpret_cast<sockaddr *>(&stDest), ulDestLen) == 0) {
        RM_LOG(2, "Msg Init Done, Dest:[%s:%d].", pcAddr, usPort);
        return P.ulOk;
    }
    if (errno == EINPROGRESS) {
        RM_LOG(2, "RM_InitMsg, Link Nonblocking Init Done, Dest:[%s:%d].", pcAddr, usPort);
        return P.ulOk;
    }
    RM_LOG(4, "RM_InitMsg, Connect Socket Failed, ERROR:[%d].", errno);
    ShutAndClose(phSocket);
    return P.ulErrSocket;
}

u32 RM_SendMsg(i32 *phSocket, const char *pcData, u32 ulLen, std::mutex *pSendLock) {
    const tagRmProfileS &P = RM_GetProfile();
    if (phSocket == nullptr || pcData == nullptr) return P.ulErrParam;
    std::lock_guard<std::mutex> lock(pSendLock ? *pSendLock : g_mtxFallbackSend);
    if (*phSocket == -1) {
        RM_LOG(4, "RM_SendMsg, Invalid Socket.");
        return P.ulErrParam;
    }
    // A short send is continued and a full socket waited for: the bytes of
    // one request or frame must reach the connection whole and unmixed.
    const auto tStallLimit = std::chrono::milliseconds(P.ulSendStallMs);
    auto tLastProgress = std::chrono::steady_clock::now();
    u32 ulSent = 0;
    while (ulSent < ulLen) {
        ssize_t lRet = send(*phSocket, pcData + ulSent, ulLen - ulSent, MSG_NOSIGNAL);
        if (lRet > 0) {
            ulSent += static_cast<u32>(lRet);
            tLastProgress = std::chrono::steady_clock::now();
            continue;
        }
        if (lRet < 0 && errno == EINTR) continue;
        if (lRet < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            auto tWaited = std::chrono::steady_clock::now() - tLastProgress;
            if (tWaited < tStallLimit) {
                struct pollfd stPoll = {*phSocket, POLLOUT, 0};
                auto lLeft =
                    std::chrono::duration_cast<std::chrono::milliseconds>(tStallLimit - tWaited)
                        .count();
                poll(&stPoll, 1, static_cast<int>(lLeft > 0 ? lLeft : 1));
                continue;
            }
        }
        RM_LOG(4, "RM_SendMsg, Send Msg Failed, Socket[%d].", *phSocket);
        ShutAndClose(phSocket);
        return P.ulErrFail;
    }
    return P.ulOk;
}

u32 RM_RecvMsg(i32 *phSocket, char *pcBuf, u32 ulSize, u32 *pulLen) {
    const tagRmProfileS &P = RM_GetProfile();
    if (phSocket == nullptr || pcBuf == nullptr || pulLen == nullptr) return P.ulErrParam;
    *pulLen = 0;
    if (*phSocket == -1) {
        RM_LOG(4, "RM_RecvMsg, Invalid Socket.");
        return P.ulErrParam;
    }
    memset(pcBuf, 0, ulSize);
    ssize_t lRet;
    do {
        lRet = recv(*phSocket, pcBuf, ulSize, 0);
    } while (lRet < 0 && errno == EINTR);
    if (lRet > 0) {
        *pulLen = static_cast<u32>(lRet);
        return P.ulOk;
    }
    if (lRet < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        RM_LOG(3, "RM_RecvMsg, Socket Receive Failed: EAGAIN");
        return P.ulOk;
    }
    RM_LOG(4, "RM_RecvMsg, Recv Failed, Error[%d], Socket[%d].", lRet == 0 ? 0 : errno, *phSocket);
    RM_CloseMsg(phSocket);
    return P.ulErrFail;
}

void RM_CloseMsg(i32 *phSocket) {
    if (phSocket == nullptr || *phSocket == -1) return;
    ShutAndClose(phSocket);
}

u32 GetLocalIP(tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr) return P.ulErrParam;
    sockaddr_storage stLocal = {};
    socklen_t ulLen = sizeof(stLocal);
    if (pstSession->ulIPType != RM_IP_V4 && pstSession->ulIPType != RM_IP_V6) {
        RM_LOG(4, "GetLocalIP, Invalid IP Type:[%d].", static_cast<int>(pstSession->ulIPType));
        return P.ulErrParam;
    }
    if (getsockname(pstSession->hSocket, reinterpret_cast<sockaddr *>(&stLocal), &ulLen) != 0) {
        RM_LOG(4, "GetLocalIP, Get Local Sock Name Failed, Error[%d].", errno);
        return P.ulErrParam;
    }
    char szAddr[INET6_ADDRSTRLEN] = {};
    u16 usPort = 0;
    if (stLocal.ss_family == AF_INET) {
        auto *pst = reinterpret_cast<sockaddr_in *>(&stLocal);
        inet_ntop(AF_INET, &pst->sin_addr, szAddr, sizeof(szAddr));
        usPort = ntohs(pst->sin_port);
    } else {
        auto *pst = reinterpret_cast<sockaddr_in6 *>(&stLocal);
        inet_ntop(AF_INET6, &pst->sin6_addr, szAddr, sizeof(szAddr));
        usPort = ntohs(pst->sin6_port);
    }
    snprintf(pstSession->szDestIP, sizeof(pstSession->szDestIP), "%s", szAddr);
    RM_LOG(2, "GetLocalIP, Socket[%d] Use Local Ip For Dest:[%s:%d].", pstSession->hSocket,
           pstSession->szDestIP, usPort);
    return P.ulOk;
}
