/*
 * Turns address texts and ports into one socket per NET_SOCK_INFO_S record, and moves bytes
 * through it with bounded waits. NET_CreateRecvSocket opens the socket and fills the record.
 * NET_RecvPacket hands a UDP record to NET_UdpRecvMsg, which keeps a datagram only if IsPeer
 * matches its sender to the record's address and ports. TCP goes by socket number alone, through
 * NET_TcpRecvMsg and NET_TcpSendMsg. State shared between threads is the table of send locks, the
 * drop counter and the record's source port list. NET_DestroyRecvSocket comes last, once nothing
 * receives on the record any more.
 */
#include "player/core/module_net.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "player/base/jqp_public.h"
#include "player/base/player_os.h"

namespace {

constexpr int kUdpWaitMs = 500;
constexpr int kTcpWaitMs = 50;
// 2 MiB, to ride out bursts between two reads. Linux quietly caps the request at its system limit,
// so a successful setsockopt does not prove the full size.
constexpr int kUdpRecvBuf = 0x200000;
constexpr int kSendWaitStepMs = 500;
constexpr int kSendWaitSteps = 10;  // a peer that takes nothing for 5 s fails the send
// Sockets pick a lock by number modulo 256, so 3 and 259 share one; that costs them waiting time
// but mixes no data.
constexpr size_t kSendLockCount = 256;

std::mutex gastSendLock[kSendLockCount];
// Counts for the whole process, not per socket, so the warning it paces covers all streams
// together.
std::atomic<u32> gulForeignDrops{0};

// Copies at most 63 characters into the zeroed field, so the text is terminated even when it is
// cut; null gives an empty text.
void CopyText(char (&szDst)[64], const char *pcSrc) {
    std::memset(szDst, 0, sizeof(szDst));
    if (pcSrc != nullptr) {
        std::strncpy(szDst, pcSrc, sizeof(szDst) - 1);
    }
}

// The address part of a text that may carry ":port" (IPv4) or "/path".
std::string AddressPart(const char *pcAddr, bool bIpv4) {
    std::string strAddr = pcAddr != nullptr ? pcAddr : "";
    const size_t ulCut = strAddr.find_first_of(bIpv4 ? ":/" : "/");
    if (ulCut != std::string::npos) {
        strAddr.resize(ulCut);
    }
    return strAddr;
}

// The -1 keeps a later NET_DestroyRecvSocket from closing the same number again, which by then may
// belong to another socket.
void CloseFailed(NET_SOCK_INFO_S *pstSock, int iSocket) {
    JQP_SocketClose(iSocket);
    pstSock->lSocket = -1;
}

// False covers both a time-out and a failed or interrupted poll. poll also reports errors and
// hang-ups that were not asked for, so true means the next call will not block, not that it will
// succeed.
bool WaitFor(int iSocket, short sEvents, int iWaitMs) {
    pollfd stPoll{iSocket, sEvents, 0};
    const int iRet = poll(&stPoll, 1, iWaitMs);
    return iRet > 0;
}

// The list may be set while this runs (see NET_SetSourcePorts); the record
// itself is never const, only this path's view of it.
bool PortAllowed(u16 usFrom, const NET_SOCK_INFO_S *pstPeer) {
    auto *pstList = const_cast<NET_SOCK_INFO_S *>(pstPeer);
    // Pairs with the release store in NET_SetSourcePorts: whoever reads the new count also sees
    // the ports stored before it.
    const u32 ulNum =
        std::atomic_ref<u32>(pstList->ulSourcePortNum).load(std::memory_order_acquire);
    // Without a list the record's single port decides, and there 0 lets any sender port through.
    if (ulNum == 0) {
        return pstPeer->usRemotePort == 0 || usFrom == pstPeer->usRemotePort;
    }
    for (u32 i = 0; i < ulNum && i < NET_SOURCE_PORT_MAX; ++i) {
        if (std::atomic_ref<u16>(pstList->ausSourcePorts[i]).load(std::memory_order_relaxed) ==
            usFrom) {
            return true;
        }
    }
    return false;
}

// Whether a datagram's sender is the peer the record names.
bool IsPeer(const sockaddr_storage &stFrom, const NET_SOCK_INFO_S *pstPeer) {
    // With no peer record nothing matches, so NET_UdpRecvMsg called with a null pstPeer drops
    // whatever arrives.
    if (pstPeer == nullptr) {
        return false;
    }
    const bool bIpv4 = NET_IsIPV4(pstPeer->szRemoteIP) == 1;
    const std::string strAddr = AddressPart(pstPeer->szRemoteIP, bIpv4);
    // The sender's family has to agree with the form of the record's text; a mismatch falls
    // through to the final false.
    if (stFrom.ss_family == AF_INET && bIpv4) {
        const auto &stIn = reinterpret_cast<const sockaddr_in &>(stFrom);
        in_addr stWant{};
        if (inet_pton(AF_INET, strAddr.c_str(), &stWant) != 1) {
            return false;
        }
        const bool bAddrOk =
            stWant.s_addr == htonl(INADDR_ANY) || stWant.s_addr == stIn.sin_addr.s_addr;
        return bAddrOk && PortAllowed(ntohs(stIn.sin_port), pstPeer);
    }
    if (stFrom.ss_family == AF_INET6 && !bIpv4) {
        const auto &stIn6 = reinterpret_cast<const sockaddr_in6 &>(stFrom);
        in6_addr stWant{};
        if (inet_pton(AF_INET6, strAddr.c_str(), &stWant) != 1) {
            return false;
        }
        const bool bAddrOk = std::memcmp(&stWant, &in6addr_any, sizeof(stWant)) == 0 ||
                             std::memcmp(&stWant, &stIn6.sin6_addr, sizeof(stWant)) == 0;
        return bAddrOk && PortAllowed(ntohs(stIn6.sin6_port), pstPeer);
    }
    return false;
}

}  // namespace

// Accepts exactly four decimal groups of 0 to 255, ended by the end of the text, ':' or '/'. What
// follows the ':' or '/' is not looked at. In "1.2.3.4.5" the fourth group is closed by a dot,
// which makes ulGroups 4 and fails; "1.2.3" ends with only three.
u32 NET_IsIPV4(const char *pcAddr) {
    if (pcAddr == nullptr) {
        return 0;
    }
    u32 ulGroups = 0;
    u32 ulValue = 0;
    u32 ulDigits = 0;
    const char *p = pcAddr;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            ulValue = ulValue * 10 + static_cast<u32>(c - '0');
            ++ulDigits;
            // Testing after each digit also bounds the arithmetic: the value is at most 255 before
            // the next digit, so it cannot pass 2559 however long the run of digits is.
            if (ulValue > 255) {
                return 0;
            }
            continue;
        }
        // An empty group ends here: an empty text, a leading dot or two dots in a row.
        if (ulDigits == 0) {
            return 0;
        }
        ++ulGroups;
        ulValue = 0;
        ulDigits = 0;
        if (c == '.') {
            if (ulGroups > 3) {
                return 0;
            }
            continue;
        }
        if ((c == '\0' || c == ':' || c == '/') && ulGroups == 4) {
            break;
        }
        return 0;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "NET_IsIPV4 is True, URL:(%s).", pcAddr);
    return 1;
}

// A rough test of form, looser than inet_pton: it bounds each hex group to 0xFFFF but asks for no
// colon and lets "::" appear twice. "1234" and "1::2::3/x" therefore pass, while "12345::1" fails
// when the group reaches 0x12345. A text that ends early must end on a hex digit.
u32 NET_IsIPV6(const char *pcAddr) {
    if (pcAddr == nullptr) {
        return 0;
    }
    u32 ulColons = 0;
    u32 ulValue = 0;
    bool bAfterDigit = false;
    for (const char *p = pcAddr;; ++p) {
        const char c = *p;
        int iDigit = -1;
        if (c >= '0' && c <= '9') {
            iDigit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            iDigit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            iDigit = c - 'A' + 10;
        }
        if (iDigit >= 0) {
            ulValue = ulValue * 16 + static_cast<u32>(iDigit);
            if (ulValue > 0xFFFF) {
                return 0;
            }
            bAfterDigit = true;
            continue;
        }
        if (c == ':') {
            ulValue = 0;
            bAfterDigit = false;
            // The eighth colon settles the answer at once, and the rest of the text is not
            // examined.
            if (++ulColons == 8) {
                break;
            }
            continue;
        }
        if ((c == '\0' || c == '/') && bAfterDigit) {
            break;
        }
        return 0;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "NET_IsIPV6 is True, URL:(%s).", pcAddr);
    return 1;
}

// Opens the socket first and fills in the record's texts and ports only on success. After a socket
// failure they stay zero, so NET_DestroyRecvSocket finds no group to leave and no socket to close.
// A transport code outside the three known ones still succeeds, with lSocket left at 0.
u32 NET_CreateRecvSocket(const char *pcLocalIP, u16 usLocalPort, const char *pcRemoteIP,
                         u16 usRemotePort, u32 ulTransProtl, NET_SOCK_INFO_S *pstSock) {
    if (pstSock == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    // The remote text alone chooses the address family. Host names are refused here, before the
    // record is touched.
    const bool bIpv4 = NET_IsIPV4(pcRemoteIP) == 1;
    if (!bIpv4 && NET_IsIPV6(pcRemoteIP) != 1) {
        return PLAYER_ERR_PARAM;
    }
    // Wipes whatever the record held, so a socket still open in it must be destroyed first, and
    // the address texts passed in must not point into this record.
    std::memset(pstSock, 0, sizeof(*pstSock));
    const int iFamily = bIpv4 ? AF_INET : AF_INET6;
    const bool bHasLocal = pcLocalIP != nullptr && pcLocalIP[0] != '\0';
    const std::string strRemote = AddressPart(pcRemoteIP, bIpv4);

    if (ulTransProtl == NET_TRANS_UDP) {
        const int iSocket = JQP_SocketCreate(iFamily, SOCK_DGRAM, 0);
        if (iSocket == -1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Create Socket Failed.");
            pstSock->lSocket = -1;
            return PLAYER_ERR_SOCKET;
        }
        pstSock->lSocket = iSocket;
        // For a group, the local address and both ports go to JQP_AddMulticast; the bind and the
        // buffer size below belong to the other branch.
        if (bIpv4 && JQP_IsMulticast(strRemote.c_str()) == 1) {
            if (JQP_AddMulticast(iSocket, pcLocalIP, usLocalPort, strRemote.c_str(),
                                 usRemotePort) != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_AddMulticast Failed");
                CloseFailed(pstSock, iSocket);
                return PLAYER_ERR_SOCKET;
            }
        } else {
            int iBind = -1;
            if (bIpv4) {
                sockaddr_in stAddr{};
                stAddr.sin_family = AF_INET;
                stAddr.sin_port = htons(usLocalPort);
                const in_addr_t ulLocal = bHasLocal ? inet_addr(pcLocalIP) : 0;
                stAddr.sin_addr.s_addr = ulLocal != 0 ? ulLocal : htonl(INADDR_ANY);
                iBind = bind(iSocket, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr));
            } else {
                sockaddr_in6 stAddr{};
                stAddr.sin6_family = AF_INET6;
                stAddr.sin6_port = htons(usLocalPort);
                stAddr.sin6_addr = in6addr_any;
                if (bHasLocal && inet_addr(pcLocalIP) != 0 &&
                    inet_pton(AF_INET6, pcLocalIP, &stAddr.sin6_addr) != 1) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, "The system is not supported IPV6.");
                    CloseFailed(pstSock, iSocket);
                    return PLAYER_ERR_SOCKET;
                }
                iBind = bind(iSocket, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr));
            }
            if (iBind != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_BIND Failed, pcLocalIP[%s], LocalPort[%d]",
                           bHasLocal ? pcLocalIP : "", usLocalPort);
                CloseFailed(pstSock, iSocket);
                return PLAYER_ERR_SOCKET;
            }
            const int iBuf = kUdpRecvBuf;
            if (setsockopt(iSocket, SOL_SOCKET, SO_RCVBUF, &iBuf, sizeof(iBuf)) != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_SETSOCKOPT Failed");
                CloseFailed(pstSock, iSocket);
                return PLAYER_ERR_SOCKET;
            }
        }
    } else if (ulTransProtl == NET_TRANS_TCP || ulTransProtl == NET_TRANS_TCP_EX) {
        sockaddr_storage stPeer{};
        socklen_t ulPeerLen = 0;
        int iSocket = -1;
        if (bIpv4) {
            addrinfo stHints{};
            stHints.ai_family = AF_UNSPEC;
            stHints.ai_socktype = SOCK_STREAM;
            addrinfo *pstRes = nullptr;
            if (getaddrinfo(strRemote.c_str(), nullptr, &stHints, &pstRes) != 0 ||
                pstRes == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Call getaddrinfo Error.");
                return PLAYER_ERR_PARAM;
            }
            // Only the family and type come from the lookup; the address to connect to is built
            // from the text below, so the list can be freed before the connect.
            iSocket = JQP_SocketCreate(pstRes->ai_family, pstRes->ai_socktype, IPPROTO_TCP);
            freeaddrinfo(pstRes);
            auto &stIn = reinterpret_cast<sockaddr_in &>(stPeer);
            stIn.sin_family = AF_INET;
            stIn.sin_port = htons(usRemotePort);
            stIn.sin_addr.s_addr = inet_addr(strRemote.c_str());
            ulPeerLen = sizeof(sockaddr_in);
        } else {
            auto &stIn6 = reinterpret_cast<sockaddr_in6 &>(stPeer);
            // Parsed before the socket is created, so this failure has nothing to close and
            // lSocket stays 0.
            if (inet_pton(AF_INET6, strRemote.c_str(), &stIn6.sin6_addr) != 1) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "The System is not Supported IPV6.");
                return PLAYER_ERR_SOCKET;
            }
            stIn6.sin6_family = AF_INET6;
            stIn6.sin6_port = htons(usRemotePort);
            ulPeerLen = sizeof(sockaddr_in6);
            iSocket = JQP_SocketCreate(AF_INET6, SOCK_STREAM, IPPROTO_TCP);
        }
        if (iSocket == -1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Create Socket Failed.");
            pstSock->lSocket = -1;
            return PLAYER_ERR_SOCKET;
        }
        pstSock->lSocket = iSocket;
        if (connect(iSocket, reinterpret_cast<sockaddr *>(&stPeer), ulPeerLen) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Connect Failed.");
            CloseFailed(pstSock, iSocket);
            return PLAYER_ERR_SOCKET;
        }
    }
    if (bHasLocal) {
        CopyText(pstSock->szLocalIP, pcLocalIP);
    }
    CopyText(pstSock->szRemoteIP, pcRemoteIP);
    pstSock->usLocalPort = usLocalPort;
    pstSock->usRemotePort = usRemotePort;
    pstSock->ulTransProtl = ulTransProtl;
    return PLAYER_OK;
}

// Leaves a multicast group while the descriptor is still open, then closes it, then clears the
// record. The clearing makes a second call do nothing. No other thread may be receiving on the
// record at this time.
void NET_DestroyRecvSocket(NET_SOCK_INFO_S *pstSock) {
    if (pstSock == nullptr) {
        return;
    }
    // Cut as IPv4 before the form is known; the result is used only once NET_IsIPV4 has accepted
    // the record's text.
    const std::string strRemote = AddressPart(pstSock->szRemoteIP, true);
    if (NET_IsIPV4(pstSock->szRemoteIP) == 1 && JQP_IsMulticast(strRemote.c_str()) == 1) {
        JQP_DropMulticast(pstSock->lSocket, pstSock->szLocalIP, pstSock->usLocalPort,
                          strRemote.c_str(), pstSock->usRemotePort);
    }
    if (pstSock->lSocket != 0 && pstSock->lSocket != -1) {
        JQP_SocketClose(pstSock->lSocket);
    }
    std::memset(pstSock, 0, sizeof(*pstSock));
}

u32 NET_SetSourcePorts(NET_SOCK_INFO_S *pstSock, const u16 *pusPorts, u32 ulNum) {
    if (pstSock == nullptr || ulNum > NET_SOURCE_PORT_MAX || (ulNum > 0 && pusPorts == nullptr)) {
        return PLAYER_ERR_PARAM;
    }
    // All ports are checked before any is stored, so a refused list leaves the old one in force.
    for (u32 i = 0; i < ulNum; ++i) {
        if (pusPorts[i] == 0) {
            return PLAYER_ERR_PARAM;  // 0 would read as "any port"
        }
    }
    // Every slot holds an old or a new port at any moment, so a receive
    // racing the change accepts only ports of one list or the other.
    for (u32 i = 0; i < ulNum; ++i) {
        std::atomic_ref<u16>(pstSock->ausSourcePorts[i])
            .store(pusPorts[i], std::memory_order_relaxed);
    }
    // Going from {5000, 5001} to {6000}, a receive in between sees {6000, 5001} with count 2; this
    // store then cuts the list to {6000}.
    std::atomic_ref<u32>(pstSock->ulSourcePortNum).store(ulNum, std::memory_order_release);
    return PLAYER_OK;
}

// For a transport other than UDP this returns success without writing *pulLen, so a caller must
// set the length beforehand.
u32 NET_RecvPacket(const NET_SOCK_INFO_S *pstSock, u8 *pucBuf, u32 *pulLen, u16 *pusFromPort) {
    if (pstSock == nullptr || pucBuf == nullptr || pulLen == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (pstSock->ulTransProtl != NET_TRANS_UDP) {
        return PLAYER_OK;
    }
    const u32 ulRet = NET_UdpRecvMsg(pstSock->lSocket, pucBuf, pulLen, pstSock, pusFromPort);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "NET_UdpRecvMsg Failed.");
    }
    return ulRet;
}

// Success with length 0 stands for a time-out, an interrupted read, a stranger's datagram or an
// empty one. The buffer may have been overwritten even then. *pusFromPort is written only for a
// datagram that passed IsPeer, an empty one included.
u32 NET_UdpRecvMsg(i32 lSocket, u8 *pucBuf, u32 *pulLen, const NET_SOCK_INFO_S *pstPeer,
                   u16 *pusFromPort) {
    if (pucBuf == nullptr || pulLen == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    *pulLen = 0;
    if (!WaitFor(lSocket, POLLIN, kUdpWaitMs)) {
        return PLAYER_OK;
    }
    sockaddr_storage stFrom{};
    socklen_t ulFromLen = sizeof(stFrom);
    // The buffer's size is not passed in, so it must hold NET_UDP_RECV_MAX bytes. A longer
    // datagram is cut to that size and its remainder is lost.
    const ssize_t lRet = recvfrom(lSocket, pucBuf, NET_UDP_RECV_MAX, 0,
                                  reinterpret_cast<sockaddr *>(&stFrom), &ulFromLen);
    if (lRet < 0) {
        // A socket reported readable can still have nothing to give, and a signal can break the
        // call; neither says anything about the stream, so both count as a time-out.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
            return PLAYER_OK;
        }
        PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_RECVFROM Failed, Error:[%d].", errno);
        return PLAYER_ERR_RECV;
    }
    if (!IsPeer(stFrom, pstPeer)) {
        // Media come only from the address and port the stream was set up
        // with; anything else on the port is someone else's.
        if (gulForeignDrops.fetch_add(1) % 100 == 0) {
            PLAYER_LOG(PLAYER_LOG_WARN, "NET_UdpRecvMsg Warning, Drop Datagram From Unknown Peer.");
        }
        return PLAYER_OK;
    }
    // An empty datagram carries nothing and says nothing about the stream's
    // end (UDP has no end), so it is passed over like a time-out.
    *pulLen = static_cast<u32>(lRet);
    if (pusFromPort != nullptr) {
        *pusFromPort = stFrom.ss_family == AF_INET6
                           ? ntohs(reinterpret_cast<const sockaddr_in6 &>(stFrom).sin6_port)
                           : ntohs(reinterpret_cast<const sockaddr_in &>(stFrom).sin_port);
    }
    return PLAYER_OK;
}

// Unlike the UDP receive, this leaves *pulLen alone on a time-out and on errors, so callers set it
// to 0 before each call. One call returns what has arrived, which may be part of a message or
// several.
u32 NET_TcpRecvMsg(i32 lSocket, u8 *pucBuf, u32 ulRoom, u32 *pulLen) {
    if (pucBuf == nullptr || pulLen == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (!WaitFor(lSocket, POLLIN, kTcpWaitMs)) {
        return PLAYER_OK;
    }
    const size_t ulWant = ulRoom < NET_TCP_RECV_MAX ? ulRoom : NET_TCP_RECV_MAX;
    const ssize_t lRet = recv(lSocket, pucBuf, ulWant, 0);
    if (lRet < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
            return PLAYER_OK;
        }
        PLAYER_LOG(PLAYER_LOG_ERROR, "NET_TcpRecvMsg Failed.");
        return PLAYER_ERR_RECV;
    }
    // recv returns 0 for a closed peer but also when asked for 0 bytes; the second condition keeps
    // a full buffer from being taken for a close.
    if (lRet == 0 && ulWant > 0) {
        PLAYER_LOG(PLAYER_LOG_WARN, "JQP_RECVFROM Zero.");
        return PLAYER_ERR_PEER_CLOSED;
    }
    *pulLen = static_cast<u32>(lRet);
    return PLAYER_OK;
}

// Repeats send until the whole buffer is taken, holding the lock throughout, waits included, so a
// stalled peer also delays other writers under that lock. After a failure part of the buffer may
// already have been sent.
u32 NET_TcpSendMsg(i32 lSocket, const u8 *pucData, u32 ulLen) {
    if (pucData == nullptr && ulLen > 0) {
        return PLAYER_ERR_PARAM;
    }
    // One connection may be written by several threads (talk audio beside
    // requests); a lock per socket keeps their buffers whole on the wire.
    std::lock_guard<std::mutex> lock(gastSendLock[static_cast<u32>(lSocket) % kSendLockCount]);
    size_t ulSent = 0;
    int iWaits = 0;
    while (ulSent < ulLen) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the
        // process by default; this way it comes back as an error.
        const ssize_t lRet = send(lSocket, pucData + ulSent, ulLen - ulSent, MSG_NOSIGNAL);
        if (lRet > 0) {
            ulSent += static_cast<size_t>(lRet);
            // Any progress restarts the count, so the limit applies to ten waits in a row and a
            // slow peer that keeps reading is never cut off.
            iWaits = 0;
            continue;
        }
        if (lRet < 0 && errno == EINTR) {
            continue;
        }
        if (lRet < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && iWaits < kSendWaitSteps) {
            ++iWaits;
            // The result is not needed: send is tried again either way, and if it still would
            // block after the tenth wait, the condition above fails and the send is given up.
            WaitFor(lSocket, POLLOUT, kSendWaitStepMs);
            continue;
        }
        PLAYER_LOG(PLAYER_LOG_WARN, "Send Failed");
        return PLAYER_ERR_SEND;
    }
    return PLAYER_OK;
}
