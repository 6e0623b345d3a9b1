// The playback tests' recordings, made by tools/playback_fixture.py into the
// build tree's test-recordings folder: 640 x 360 at 25 pictures a second, a key frame every
// 50 pictures, each picture's index painted into its top left corner (16
// blocks of 8 x 8 pixels, block k white when bit k of the index is set).
// paintedFrameIndex() reads the index back from a decoded picture, so a
// test can tell which picture of the recording it was handed.
#pragma once

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace testsupport {

constexpr int kRecordingRate = 25;  // pictures a second
constexpr int kRecordingGop = 50;   // pictures from one key frame to the next
constexpr int kRecordingWidth = 640, kRecordingHeight = 360;

// The painted index of a picture from its luma plane (rows `stride` bytes
// apart); -1 when the plane is too small to hold one.
inline int paintedFrameIndex(const uint8_t *luma, size_t stride, int width, int height) {
  constexpr int kBits = 16, kBlock = 8;
  if (luma == nullptr || width < kBits * kBlock || height < kBlock || stride < size_t(width))
    return -1;
  int index = 0;
  for (int k = 0; k < kBits; ++k) {
    // The middle of the block: coding blurs its edges.
    int sum = 0;
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) sum += luma[size_t(y) * stride + size_t(k * kBlock + x)];
    if (sum > 128 * 16) index |= 1 << k;
  }
  return index;
}

class PlaybackRecording {
 public:
  // codec "h264" or "h265"; the container follows `extension` ("mp4", "ts",
  // "mkv"). path() is empty when the recording could not be made.
  //
  // A recording takes ffmpeg 10-20 s of one core to make, and a whole run
  // asks for the same ones again and again; so each is made once per build
  // tree, kept under its parameters and the script's contents, and shared
  // read-only. It is made under a name of its own and renamed into place,
  // so processes asking at once never see half a file.
  explicit PlaybackRecording(const std::string &codec = "h264", int seconds = 30,
                             const std::string &extension = "mp4") {
    const std::string dir = TALVEX_BINARY_DIR "/test-recordings";
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return;
    const std::string name =
        "rec_" + codec + "_" + std::to_string(seconds) + "s_" + scriptKey() + "." + extension;
    const std::string file = dir + "/" + name;
    if (access(file.c_str(), R_OK) == 0) {
      path_ = file;
      return;
    }
    const std::string part = dir + "/part-" + std::to_string(getpid()) + "-" + name;
    // A long recording takes longer to make: half a second of waiting a
    // second of it, two minutes at least.
    const auto making =
        std::max<std::chrono::milliseconds>(120s, std::chrono::milliseconds(500) * seconds);
    if (runToEnd({"/usr/bin/python3", script(), "make", part, "--codec", codec, "--seconds",
                  std::to_string(seconds)},
                 making) == 0 &&
        std::rename(part.c_str(), file.c_str()) == 0)
      path_ = file;
    else
      std::remove(part.c_str());
  }
  PlaybackRecording(const PlaybackRecording &) = delete;
  PlaybackRecording &operator=(const PlaybackRecording &) = delete;

  const std::string &path() const { return path_; }
  // The key frames' presentation times in seconds, as ffprobe reads them.
  std::vector<double> keyFrames() const {
    std::string out;
    std::vector<double> times;
    if (runToEnd({"/usr/bin/python3", script(), "keyframes", path_}, 60s, &out) != 0) return times;
    std::istringstream in(out);
    for (double t; in >> t;) times.push_back(t);
    return times;
  }

 private:
  static std::string script() { return TALVEX_SOURCE_DIR "/tools/playback_fixture.py"; }
  // A changed script makes its recordings afresh.
  static std::string scriptKey() {
    std::ifstream in(script(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char key[17];
    std::snprintf(key, sizeof key, "%016llx",
                  static_cast<unsigned long long>(std::hash<std::string>{}(text)));
    return key;
  }
  std::string path_;
};

}  // namespace testsupport
