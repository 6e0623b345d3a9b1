// The login's unicast WS-Discovery probe: one Probe to the device's own
// address on UDP 3702, whose answer names the device-service address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns_RirIRE {

// No answer to the probe within the wait.
constexpr int kOnvifProbeNoAnswer = 11202;

class CDiscoveryOnvif {
 public:
  // 0 answered (`getDeviceUrl` then holds the answer's address when it named
  // one), -1 local failure, 11202 no answer. addressType 1 is IPv6.
  int probe(const std::string &address, int32_t addressType);
  std::string getDeviceUrl() const { return m_deviceUrl; }

  // The port probed and bound locally; tests move it.
  static uint16_t &probePort();
  // Seconds the probe waits for its answer.
  static int &answerWaitSeconds();

 private:
  std::string m_deviceUrl;
};

// Reads one datagram as the answer to the probe whose MessageID is
// `messageId`: 1 it is (`xaddrs` then holds its first match's XAddrs text,
// empty when it names none), 0 it answers another probe or none, -1 it is
// no readable answer.
int onvifReadProbeAnswer(const char *data, size_t len, const std::string &messageId,
                         std::string &xaddrs);

// `url` with its host (not its port) replaced by `address`; path and query
// stay. Empty for an empty URL or one without "scheme://".
std::string onvifUrlWithHost(const std::string &url, const std::string &address, bool isIPv6);

}  // namespace ns_RirIRE
