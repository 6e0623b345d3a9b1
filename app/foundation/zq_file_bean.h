#pragma once
// A file the app shows or sends: a snapshot or recording of the "Save"
// folder, an alarm picture (by its image-cache key), or picture or audio
// bytes to upload.

#include <cstdint>
#include <string>
#include <vector>

struct ZQFileBean {
  std::string fileName;          // path below the "Save" folder
  std::string path;              // the "Save" folder, "/", fileName
  bool isVideo = false;          // ".mp4"; ".jpg" is a picture
  std::string thumbPath;         // "<caches>/Thumb/<base name>.jpg"
  double creationTimestamp = 0;  // seconds since 1970
  std::string creationDate;      // "yyyy/MM/dd", the computer's zone
  int64_t size = 0;
  bool isSelected = false;  // picked in a grid's edit mode
  std::string imageUrl;     // a picture in the image cache, not a local file
  std::vector<uint8_t> imageData;
  std::vector<uint8_t> audioData;

  std::string description() const;
};
