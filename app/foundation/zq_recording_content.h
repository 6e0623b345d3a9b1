#pragma once
// What a recording file holds, read by libavformat without decoding: a
// file is a recording only when at least one picture reached it. Older
// builds left MP4s without a sample behind (a full disk, a stop before the
// first picture); the local files neither list nor keep those.

#include <string>

enum class ZQRecordingContent {
  kPictures,  // a video sample was found, or the video track's index names some
  // The container was read to its end and holds no video sample (no video
  // track, or one with nothing in it): finished, and no recording.
  kNoPicture,
  // Nothing was found: the file is empty or not (yet) a readable container,
  // as a recording still being written is. It may yet become a recording.
  kUnread,
};

ZQRecordingContent zqRecordingContent(const std::string &path);
