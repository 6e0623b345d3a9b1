// Records the ONVIF device service fills and reads. The caller owns them;
// operations that list append and never clear.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace ns_RirIRE {

class COnvifDeviceInfo {
 public:
  std::string manufacturer;
  std::string model;
  std::string firmwareVersion;
  std::string serialNumber;
  std::string hardwareId;
};

// Protocol type in the order of the ONVIF NetworkProtocolType values.
class COnvifProtocols {
 public:
  int32_t protocolType = 0;  // 0 HTTP, 1 HTTPS, 2 RTSP
  int32_t enabled = 0;
  int32_t port = 0;
};

class COnvifUpgradeInfo {
 public:
  std::string uploadUrl;
  int32_t uploadDelayMs = 0;
  int32_t expectedDownTimeMs = 0;
};

class COnvifNetworkInfo {
 public:
  int32_t mtu = 0;
  std::string token;
  std::string ipAddress;
  std::string gateway;
  std::string macAddress;
  bool dhcp = false;
  int32_t prefixLength = 0;
};

class COnvifSystemTimeInfo {
 public:
  int32_t utcYear = 0, utcMonth = 0, utcDay = 0, utcHour = 0, utcMinute = 0, utcSecond = 0;
  int32_t localYear = 0, localMonth = 0, localDay = 0, localHour = 0, localMinute = 0,
          localSecond = 0;
  int32_t dateTimeType = 0;  // 0 manual, 1 NTP
  bool daylightSavings = false;
  std::string timeZone;
};

class COnvifAddr {
 public:
  int32_t addrType = 0;  // 0 IPv4, 1 IPv6, 2 DNS name
  std::string address;
};

class COnvifNTPInfo {
 public:
  int32_t fromDHCP = 0;
  std::vector<COnvifAddr> manualServers;
  std::vector<COnvifAddr> dhcpServers;
};

}  // namespace ns_RirIRE
