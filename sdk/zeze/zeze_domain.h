// Turning a ZEZE device's login address into an address to connect to when
// the user gave a name instead of an IP literal.
#pragma once

#include <cstdint>
#include <string>

#include "cloud/api/skyhaven_api.h"

namespace ns_RirIRE {

// Size of the address area the DDNS query fills (259 characters and a NUL).
constexpr int kDdnsAddressSize = 260;

// The DDNS query (the cloud SDK's SKYHAVEN_GetDDNSInfo in a build that links
// the cloud SDK).
using DdnsQueryFunction = BOOL (*)(char *url, char *domainName, char *password, char *address,
                                   UINT32 *port);

// Replaces the DDNS query used by getHostByDomain and returns the previous
// one; nullptr restores the built-in one, which fails every query because
// the device SDK does not link the cloud SDK yet. Meant for start-up and
// tests: logins running meanwhile use either function.
DdnsQueryFunction SetDdnsQueryFunction(DdnsQueryFunction query);

// Resolves a login address that is not an IP literal.
//
// An address in the DDNS form "server/name" (or "server\name"; the last
// separator counts) is looked up as "name" at "server/v3/s"; an answer
// without a usable address or port (1..65535) counts as a failed lookup.
// Any other name goes to the system resolver. A DDNS-form text is never
// handed to the resolver, nor a plain host name to the DDNS service.
//
// True with `resolved` set (and `port` replaced by the DDNS answer's port)
// when an address was found; false with both untouched for an IP literal
// (nothing done, nothing logged) or a failed lookup.
bool getHostByDomain(const std::string &address, const std::string &password, uint32_t *port,
                     std::string &resolved);

}  // namespace ns_RirIRE
