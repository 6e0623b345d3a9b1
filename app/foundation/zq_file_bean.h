#pragma once
// A file the app shows or sends: an alarm picture on a device, an audio
// file to upload, or a picture or recording saved on the phone.

#include <cstdint>
#include <string>
#include <vector>

struct ZQFileBean {
  std::string fileName;
  std::string imageUrl;
  int64_t size = 0;
  std::vector<uint8_t> audioData;
  // A saved file (the local files' lists).
  std::string path;
  std::string thumbPath;  // the cached thumbnail a recording may have
  bool isVideo = false;
  std::string timeText;      // "yyyy-MM-dd-HH-mm-ss-SSS"
  std::string creationDate;  // "yyyy-MM-dd"
  bool isSelected = false;   // picked in a grid's edit mode
};
