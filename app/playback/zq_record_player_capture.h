#pragma once
// The device-SDK calls of the playback engine's local recording, one
// replaceable table (the facades by default), and the "SDK2" query of a
// stream's audio parameters that every recorded unit carries. Tests put
// fakes in to see which path was asked and to make a call fail.
//
// The bowl image `snapPictureWithWidth` takes is the fisheye bowl view's
// picture already encoded as JPEG bytes, which keeps the engine free of any
// image class of the drawing side.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

namespace zq_playback {

struct ZQRecordCaptureCalls {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // The platform path (the device's DVR type 2): the platform SDK writes the
  // file.
  std::function<bool(void *, const Channel &, const std::string &)> writeMp4VMS;
  std::function<bool(void *)> closeMp4VMS;
  // "SDK3": the device SDK writes the file.
  std::function<bool(const Channel &, const Device &)> forceIFrameSDK3;
  std::function<bool(void *, const Channel &, const std::string &, bool)> writeMp4SDK3;
  std::function<bool(void *)> closeMp4SDK3;
  // "SDK2": the engine writes the file from the framed units.
  std::function<bool(const Channel &, const Device &)> forceIFrameSDK2;

  static ZQRecordCaptureCalls facades();
};

// A copy of the table in use.
ZQRecordCaptureCalls recordCaptureCalls();
// Tests: nothing given restores the facades.
void setRecordCaptureCallsForTests(std::optional<ZQRecordCaptureCalls> calls);

// Tests: the query a framed unit needs before it is written (nullptr:
// VEXTAL_GetRecordAudioInfo); 1 when it answered.
using RecordCaptureAudioInfoCall = int (*)(int32_t handle, uint32_t *kind, uint32_t *sampleRate);
void setRecordCaptureAudioInfoCallForTests(RecordCaptureAudioInfoCall call);

}  // namespace zq_playback
