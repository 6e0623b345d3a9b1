// The playback tests' recordings, made by tools/playback_fixture.py into a
// folder of their own: 640 x 360 at 25 pictures a second, a key frame every
// 50 pictures, each picture's index painted into its top left corner (16
// blocks of 8 x 8 pixels, block k white when bit k of the index is set).
// paintedFrameIndex() reads the index back from a decoded picture, so a
// test can tell which picture of the recording it was handed.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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
  explicit PlaybackRecording(const std::string &codec = "h264", int seconds = 30,
                             const std::string &extension = "mp4") {
    char dir[] = "/tmp/talvex_rec_XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    const std::string file = dir_ + "/rec_" + codec + "." + extension;
    if (runToEnd({"/usr/bin/python3", script(), "make", file, "--codec", codec, "--seconds",
                  std::to_string(seconds)}) == 0)
      path_ = file;
  }
  ~PlaybackRecording() {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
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
  std::string dir_, path_;
};

}  // namespace testsupport
