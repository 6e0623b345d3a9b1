// What a probe reply's ProbeMatch turns into: the scope map of its Scopes, the
// port of its XAddrs and the record handed to the discovery callback.
#pragma once

#include <map>
#include <string>

#include "discovery/discovery_dev_info.h"

namespace discovery {

// The ONVIF scope base every identity scope starts with.
inline constexpr const char *kScopeBase = "onvif://www.onvif.org";

using ScopeMap = std::map<std::string, std::string>;

// Splits Scopes at every occurrence of the scope base, files each item under
// the first category it names (first item wins) and stores the device type
// found in the joined items under base + "/type/". A null text yields an
// empty map.
void ParseScopeMap(const char *pszScopes, ScopeMap &scopeMap);

// The port text of an XAddrs list: after the first "http://", the text
// between the first ':' and the next '/'; "80" when there is no port.
std::string PortTextOfXAddrs(const std::string &strXAddrs);

// The numeric port of a port text; anything that is not a port in 1..65535
// gives 80.
int PortOfText(const std::string &strPort);

// The type code of a type name ("IPC" -> 1, ...); 0 when unknown.
int DeviceTypeCode(const std::string &strTypeName);

// Whether XAddrs names anything at all (a character outside "http://:"),
// which makes the datagram's sender the device's address.
bool XAddrsNamesHost(const std::string &strXAddrs);

// Fills a zeroed record from one ProbeMatch: pszSender is the reply's source
// address, the texts are its XAddrs and Scopes (both present).
void FillDevInfo(const char *pszSender, const std::string &strXAddrs, const char *pszScopes,
                 tagDiscoveryDevInfo &info);

}  // namespace discovery
