// UDP helpers of the STUN client and the name resolution of the NAT
// traversal: one resolver seam, so tests can stand in an IPv6-only network
// whose resolver synthesises IPv6 addresses for IPv4 literals.
#pragma once

#include <netdb.h>
#include <stdint.h>

namespace cloudnet {

using GetAddrInfoFn = int (*)(const char *, const char *, const struct addrinfo *,
                              struct addrinfo **);
using FreeAddrInfoFn = void (*)(struct addrinfo *);

// Replaces the resolver (both null: the system's getaddrinfo again).
void setResolver(GetAddrInfoFn resolve, FreeAddrInfoFn release);
int resolve(const char *host, const char *service, const struct addrinfo *hints,
            struct addrinfo **result);
void releaseResolved(struct addrinfo *result);

// True when an IPv4 literal resolves to an IPv6 address: the network is
// IPv6-only and the platform synthesises NAT64 addresses.
bool udpIsNat64Network();

// A UDP socket bound to `port` on the interface (host order; 0 and
// 127.0.0.1 mean all interfaces), or -1.
int udpOpenPort(uint16_t port, uint32_t ifaceAddr);

// Sends to addr:port (host order), or on the connected socket when port and
// addr are 0. True when every byte went out.
bool udpSendMessage(int fd, const char *buf, int len, uint32_t addr, uint16_t port);

// Receives one datagram into buf (capacity *len, which then holds the
// length), with the sender's IPv4 address and port in host order. On an
// IPv6 socket the sender is reported by the last 32 bits of its address
// (the embedded IPv4 of a NAT64 or mapped address). False on error, on an
// empty datagram and on one that leaves no room for a terminator.
bool getMessage(int fd, char *buf, int *len, uint32_t *addr, uint16_t *port);

}  // namespace cloudnet
