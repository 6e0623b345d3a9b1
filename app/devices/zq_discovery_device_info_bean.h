#pragma once
// One device a LAN search found, as the search hands it to the screens that
// list and add found devices.

#include <cstdint>
#include <string>

struct ZQDiscoveryDeviceInfoBean {
  std::string ip;
  int64_t port = 0;
  // The address as a number, first octet in the top byte; 0 when `ip` is not
  // a four-part dotted address.
  uint32_t u32Ip = 0;
  std::string deviceType;
  // "IPC", "ACS", "NVR", "DC", "EC", "VMS" or empty.
  std::string deviceCategory;
  std::string deviceSN;
  std::string deviceMAC;
  std::string deviceManuFacturer;
  std::string deviceVersion;
  // "<ip>(<category>)"; empty for a Wi-Fi camera search.
  std::string deviceName;
  std::string deviceAddStatus;
  std::string deviceAddError;
  bool isSelected = false;
  bool isAdd = false;
  std::string activeCode;
  std::string cloudUserName;
  bool isACSDevice = false;

  // The address alone identifies a found device.
  bool isSame(const ZQDiscoveryDeviceInfoBean &other) const { return ip == other.ip; }
  std::string description() const;
};
