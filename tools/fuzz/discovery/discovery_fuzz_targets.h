// One entry per reader of what the LAN sends the discovery library: the
// dispatch of a received datagram (DispatchMessage and its ParseBody), with
// every ProbeMatch of a reply then analysed as the engine does, and the
// probe-reply analysis on its own (Scopes and XAddrs texts into the
// callback's record). The libFuzzer harnesses beside this file call these,
// and so does the corpus replay test of the main build
// (discovery/discovery_fuzz_corpus_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "discovery/discovery_messages.h"
#include "discovery/probe_reply.h"

namespace discovery_fuzz {

// Every text of the callback's record must end inside its field.
inline void CheckRecord(const tagDiscoveryDevInfo &info) {
  const char *texts[] = {info.szAddress, info.szModel,   info.szSerialNo,    info.szMac,
                         info.szName,    info.szVersion, info.szManufacturer};
  for (const char *t : texts)
    if (memchr(t, 0, 64) == nullptr) __builtin_trap();
  if (info.dwPort < 1 || info.dwPort > 65535) __builtin_trap();
}

// The matches of a reply the way the engine hands them to its callback.
inline void AnalyseMatches(const discovery::ReceivedMessage &m) {
  for (const discovery::ProbeMatchText &match : m.matches) {
    if (!match.bHasXAddrs || !match.bHasScopes || !match.bHasScopesText) continue;
    tagDiscoveryDevInfo info;
    discovery::FillDevInfo("192.168.1.64", match.strXAddrs, match.strScopes.c_str(), info);
    CheckRecord(info);
  }
}

// The input is one datagram as it arrived.
inline void FuzzMessage(const uint8_t *data, size_t size) {
  discovery::ReceivedMessage m;
  if (discovery::DispatchMessage(reinterpret_cast<const char *>(data), size, m) != 0) return;
  AnalyseMatches(m);
}

// The input is an XAddrs text, a line feed, then a Scopes text (no line
// feed: Scopes only, with no XAddrs).
inline void FuzzScopes(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const size_t cut = text.find('\n');
  const std::string xaddrs = cut == std::string::npos ? std::string() : text.substr(0, cut);
  const std::string scopes = cut == std::string::npos ? text : text.substr(cut + 1);
  tagDiscoveryDevInfo info;
  discovery::FillDevInfo("10.0.0.9", xaddrs, scopes.c_str(), info);
  CheckRecord(info);
  discovery::ScopeMap map;
  discovery::ParseScopeMap(scopes.c_str(), map);
  const int port = discovery::PortOfText(discovery::PortTextOfXAddrs(xaddrs));
  if (port < 1 || port > 65535) __builtin_trap();
}

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() { return {{"message", FuzzMessage}, {"scopes", FuzzScopes}}; }

}  // namespace discovery_fuzz
