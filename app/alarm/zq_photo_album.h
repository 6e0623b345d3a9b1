#pragma once
// The desktop's photo album: a folder, "<documents>/Album", that pictures
// are saved into one by one. A name that is not a plain file name is
// refused; a name already there gets a number before its extension.

#include <cstdint>
#include <string>
#include <vector>

class ZQPhotoAlbum {
 public:
  static std::string folder();
  // The saved file's path, or "" when the picture could not be saved.
  static std::string writeImage(const std::vector<uint8_t> &data, const std::string &name);
};
