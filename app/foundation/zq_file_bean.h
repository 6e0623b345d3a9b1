#pragma once
// A file the app shows or sends: an alarm picture on a device, or an audio
// file to upload.

#include <cstdint>
#include <string>
#include <vector>

struct ZQFileBean {
  std::string fileName;
  std::string imageUrl;
  int64_t size = 0;
  std::vector<uint8_t> audioData;
};
