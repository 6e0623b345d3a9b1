#pragma once
// One PTZ preset of a channel.

#include <cstdint>
#include <string>

struct ZQChannelPTZInfo {
  int32_t ID = 0;
  std::string ptzName;
  bool isSelectPTZcell = false;  // ticked in the preset list's selection mode
};
