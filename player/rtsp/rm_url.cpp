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

#include <algorithm>
#include <chrono>
#include <string>

#include "player/rtsp/rm_core.h"
#include "wire/url.h"

namespace {

using ns_RirIRE::kUrlNoPort;
using ns_RirIRE::SplitUrl;
using ns_RirIRE::UrlParts;
using ns_RirIRE::UrlPercentDecode;

constexpr size_t kNameMax = 62;  // the longest host name looked up

bool HasScheme(const char *pcURL) { return strncasecmp(pcURL, "rtsp://", 7) == 0; }

bool IsIPv4(const std::string &text) {
    in_addr st;
    return inet_pton(AF_INET, text.c_str(), &st) == 1;
}

bool IsIPv6(const std::string &text) {
    in6_addr st;
    return inet_pton(AF_INET6, text.c_str(), &st) == 1;
}

void StoreAddr(tagRtspSessionS *pstSession, const std::string &addr, u16 usPort, u32 ulIPType) {
    snprintf(pstSession->szServerIP, sizeof(pstSession->szServerIP), "%s", addr.c_str());
    pstSession->usServerPort = usPort;
    pstSession->ulIPType = ulIPType;
}

void Wipe(std::string &text) { std::fill(text.begin(), text.end(), '\0'); }

// The server a URL names, as wire/url reads the authority, and where it
// reads no host and port the forms this client has always taken: an IPv6
// address of eight groups without brackets followed by ":port", and a port
// that is no number (the default port then, with a warning).
struct UrlServer {
    std::string host;
    i32 port = kUrlNoPort;
    bool portUnread = false;  // a port is written but none reads: the default goes
    bool ipv6 = false;
    bool bracketed = false;
};

bool ReadServer(const char *pcURL, UrlServer &out) {
    UrlParts parts;
    const bool readable = SplitUrl(pcURL, parts);
    const std::string &text = parts.hostAndPort;
    const size_t firstColon = text.find(':');
    const size_t lastColon = text.rfind(':');
    const auto colons = [&](size_t end) {
        return std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), ':');
    };
    // The text before the first ':' as a host name, the port left unread.
    const auto asName = [&] {
        out.host = text.substr(0, firstColon);
        out.ipv6 = false;
        out.port = kUrlNoPort;
        out.portUnread = true;
    };
    out.bracketed = !text.empty() && text[0] == '[';
    if (readable) {
        out.host = parts.host;
        out.port = parts.port;
        out.ipv6 = parts.ipv6;
        out.portUnread = !text.empty() && text.back() == ':';
        // A shortened address without brackets cannot be told from one
        // with a port.
        if (out.ipv6 && !out.bracketed && colons(text.size()) != 7) asName();
    } else if (!out.bracketed && lastColon != std::string::npos && colons(lastColon) == 7) {
        // "2001:db8:0:0:0:0:0:1:8554": the port read as it reads after the
        // address in brackets.
        UrlParts again;
        const bool portReads =
            SplitUrl("rtsp://[" + text.substr(0, lastColon) + "]" + text.substr(lastColon), again);
        out.host = text.substr(0, lastColon);
        out.port = portReads ? again.port : kUrlNoPort;
        out.ipv6 = true;
        out.portUnread = !portReads || lastColon + 1 == text.size();
    } else if (out.bracketed) {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        out.host = text.substr(1, close - 1);
        out.ipv6 = true;
        out.port = kUrlNoPort;
        out.portUnread = true;
    } else {
        asName();
    }
    if (out.port == 0) out.portUnread = true;
    return true;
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
    // The user information is read whether or not the host reads.
    UrlParts parts;
    SplitUrl(pcURL, parts);
    const size_t ulColon = parts.userInfo.find(':');
    if (parts.hasUserInfo && ulColon == std::string::npos) {
        Wipe(parts.userInfo);
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Inaccurate Format.", szMasked);
        return P.ulErrParam;
    }
    // The SDK percent-encodes user and password (":", "@", "/", "%" among
    // what it encodes). A credential that does not fit its field once
    // decoded would authenticate as someone else: refuse it instead of
    // cutting it.
    std::string user, pass, written;
    const size_t ulRoom = P.ulMaxCredLen < RM_CRED_LEN ? P.ulMaxCredLen + 1 : RM_CRED_LEN;
    bool bOk = parts.hasUserInfo && UrlPercentDecode(parts.userInfo.substr(0, ulColon), user);
    if (bOk) {
        written = parts.userInfo.substr(ulColon + 1);
        bOk = UrlPercentDecode(written, pass) && user.size() < ulRoom && pass.size() < ulRoom;
    }
    Wipe(written);
    Wipe(parts.userInfo);
    if (!bOk) {
        Wipe(pass);
        RM_LOG(4, "RetrieveUserAndPass, Invalid URL(%s), Can't Find User and Passwd.", szMasked);
        return P.ulErrParam;
    }
    if (pstSession != nullptr) {
        snprintf(pstSession->szUserName, sizeof(pstSession->szUserName), "%s", user.c_str());
        snprintf(pstSession->szPassword, sizeof(pstSession->szPassword), "%s", pass.c_str());
    }
    Wipe(pass);
    // The URL without its user information, in place: it only gets shorter.
    const std::string rest = parts.scheme + "://" + parts.hostAndPort + parts.pathAndQuery;
    memcpy(pcURL, rest.c_str(), rest.size() + 1);
    return P.ulOk;
}

u32 RM_ReadUrlServer(const char *pcURL, tagRtspSessionS *pstSession) {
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
    UrlServer server;
    if (!ReadServer(pcURL, server)) {
        RM_LOG(4, "RetrieveIPandPort, URL Not Find Domain, Invalid RTSP URL.");
        return P.ulErrNoAddr;
    }
    u16 usPort = P.usDefaultPort;
    if (server.portUnread) {
        RM_LOG(3, "RetrieveIPandPort Retrieve Server Port Failed, Use Default 554 Port.");
    } else if (server.port != kUrlNoPort) {
        usPort = static_cast<u16>(server.port);
    }
    u32 ulType = RM_IP_NONE;
    if (IsIPv6(server.host) && server.ipv6) {
        ulType = RM_IP_V6;
    } else if (IsIPv4(server.host) && (server.bracketed || !server.ipv6)) {
        ulType = RM_IP_V4;
    } else if (server.ipv6 || server.host.empty() || server.host.size() > kNameMax) {
        RM_LOG(4, "RetrieveIPandPort, URL Not Find Domain, Invalid RTSP URL.");
        return P.ulErrNoAddr;
    }
    if (P.bIpv4HostOnly != 0) {
        // Neither "any" nor the broadcast address names a server.
        if (ulType != RM_IP_V4) {
            RM_LOG(4, "RetrieveIPandPort, Only a dotted IPv4 host is accepted.");
            return P.ulErrNoAddr;
        }
        if (server.host == "0.0.0.0" || server.host == "255.255.255.255") {
            RM_LOG(4, "RetrieveIPandPort, Invalid IP in URL [%s].", server.host.c_str());
            return P.ulErrNoAddr;
        }
    }
    StoreAddr(pstSession, server.host, usPort, ulType);
    return P.ulOk;
}

u32 RetrieveIPandPort(const char *pcURL, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    const u32 ulRet = RM_ReadUrlServer(pcURL, pstSession);
    if (ulRet != P.ulOk) return ulRet;
    if (pstSession->ulIPType == RM_IP_NONE) {
        struct addrinfo stHints = {};
        stHints.ai_family = AF_UNSPEC;
        stHints.ai_socktype = SOCK_STREAM;
        struct addrinfo *pstRes = nullptr;
        if (getaddrinfo(pstSession->szServerIP, nullptr, &stHints, &pstRes) != 0 ||
            pstRes == nullptr) {
            RM_LOG(4, "RetrieveIPandPort, URL Not Find Domain, Invalid RTSP URL.");
            return P.ulErrNoAddr;
        }
        char szAddr[INET6_ADDRSTRLEN] = {};
        u32 ulType = RM_IP_V4;
        if (pstRes->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(pstRes->ai_addr)->sin_addr, szAddr,
                      sizeof(szAddr));
        } else {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(pstRes->ai_addr)->sin6_addr,
                      szAddr, sizeof(szAddr));
            ulType = RM_IP_V6;
        }
        freeaddrinfo(pstRes);
        StoreAddr(pstSession, szAddr, pstSession->usServerPort, ulType);
    }
    RM_LOG(2, "RetrieveIPandPort Retrieve IP&Port Success, Dest:[%s:%d].", pstSession->szServerIP,
           pstSession->usServerPort);
    return P.ulOk;
}

namespace {

std::mutex g_mtxFallbackSend;

void ShutAndClose(i32 *phSocket) {
    shutdown(*phSocket, SHUT_RDWR);
    close(*phSocket);
    // A session's socket is read without its lock by the receive thread,
    // which stops watching it once woken.
    __atomic_store_n(phSocket, -1, __ATOMIC_RELEASE);
    RM_WakeRecvThread();
}

}  // namespace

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
