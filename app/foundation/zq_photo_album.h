#pragma once
// The desktop's photo album: a folder, "<documents>/Album", that pictures
// and recordings are saved into one by one. A name that is not a plain file
// name is refused; a name already there gets a number before its extension.
// Like a phone's album it takes only H.264 and HEVC recordings.

#include <cstdint>
#include <string>
#include <vector>

class ZQPhotoAlbum {
 public:
  static std::string folder();
  // The saved file's path, or "" when the picture could not be saved.
  static std::string writeImage(const std::vector<uint8_t> &data, const std::string &name);
  // Copies the recording at `path` in under its own name; "" on failure.
  static std::string writeVideo(const std::string &path);
  // Whether the file's first video stream is H.264 or HEVC.
  static bool isVideoCompatible(const std::string &path);

  // The desktop's own folders the local files are exported to: the
  // pictures and the videos folder of the user's XDG directories
  // ($XDG_PICTURES_DIR / $XDG_VIDEOS_DIR when set to an absolute path, else
  // the user's "user-dirs.dirs" in $XDG_CONFIG_HOME or ~/.config, else
  // ~/Pictures and ~/Videos).
  static std::string picturesFolder();
  static std::string videosFolder();
  // A picture into the pictures folder, a recording (copied) into the
  // videos folder, under their own names, numbered as in the album when
  // taken; the saved path, "" on failure.
  static std::string exportImage(const std::vector<uint8_t> &data, const std::string &name);
  static std::string exportVideo(const std::string &path);
  // An export's question and its success message, naming the desktop's
  // folders the files go to (a person finds them there, not in a phone's
  // album): the pictures folder, the videos folder or both.
  static std::string exportQuestion(bool pictures, bool videos);
  static std::string exportedMessage(bool pictures, bool videos);
};
