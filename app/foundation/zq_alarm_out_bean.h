#pragma once
// One alarm output (relay) of a device, as the facades read it for the alarm
// outputs screen and take it back when the user switches it. "SDK2" devices
// name an output by its resource address, "SDK3" devices by its channel
// with a name, hold time and output number; each path fills only its own.

#include <cstdint>
#include <string>

struct ZQAlarmOutBean {
  // "SDK2" resource address
  int32_t deviceType = 0;
  int32_t deviceIndex = 0;
  int32_t chlIndex = 0;  // both paths; "SDK3": the output's number, used as its channel
  int32_t reserved = 0;
  int32_t resType = 0;
  int32_t slotID = 0;
  int32_t portID = 0;
  int32_t chlID = 0;
  bool isActive = false;  // both paths
  // "SDK3"
  std::string szName;
  int32_t durationSec = 0;
  int32_t outputNum = 0;
};
