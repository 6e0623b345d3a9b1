#pragma once
// The engine and the playback model over the real device SDKs and their
// simulators: a scratch app folder and settings store in the UTC zone, the
// model's panes bound to a logged-in device's channels, and the pictures
// the panes hold, read under their lock, with the frame index the
// recording fixture paints into each of them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/live/zq_live_model_sim_test_support.h"
#include "app/playback/zq_record_manager.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/dates.h"
#include "testsupport/playback_fixture.h"

namespace record_sim_test {

using zq_playback::ZQRecordManager;
using zq_playback::ZQRecordPlayer;
using Pane = ZQRecordPlayer::Pane;
using live_sim_test::waitFor;

// A pane's picture as tight I420 and when it was read (empty while none).
struct PanePicture {
  int32_t width = 0, height = 0;
  uint64_t timestamp = 0;
  std::vector<uint8_t> i420;
  std::chrono::steady_clock::time_point at;
};

inline PanePicture readPane(ZQRecordingViewDataBean &pane) {
  PanePicture out;
  std::lock_guard<std::mutex> hold(pane.lock);
  out.at = std::chrono::steady_clock::now();
  if (!pane.hasVideoData.load() || pane.picWith <= 0 || pane.picHeight <= 0) return out;
  out.width = pane.picWith;
  out.height = pane.picHeight;
  out.timestamp = pane.timestamp.load();
  const size_t y = static_cast<size_t>(out.width) * out.height;
  const size_t uv = static_cast<size_t>(out.width / 2) * (out.height / 2);
  out.i420.resize(y + 2 * uv);
  std::memcpy(out.i420.data(), pane.pucDataY(), y);
  std::memcpy(out.i420.data() + y, pane.pucDataU(), uv);
  std::memcpy(out.i420.data() + y + uv, pane.pucDataV(), uv);
  return out;
}

// Polls the pane every 2 ms until it holds a picture; empty after `seconds`.
inline PanePicture firstPicture(ZQRecordingViewDataBean &pane, double seconds) {
  PanePicture got;
  waitFor(
      [&] {
        got = readPane(pane);
        return !got.i420.empty();
      },
      seconds);
  return got;
}

// The index the recording painted into a picture; -1 for none.
inline int paintedIndex(const PanePicture &p) {
  return testsupport::paintedFrameIndex(p.i420.data(), size_t(p.width), p.width, p.height);
}

// The index of the pane's picture and when it was read, without copying it.
struct PaneIndex {
  int index = -1;
  std::chrono::steady_clock::time_point at;
};

inline PaneIndex paneIndex(ZQRecordingViewDataBean &pane) {
  PaneIndex out;
  std::lock_guard<std::mutex> hold(pane.lock);
  out.at = std::chrono::steady_clock::now();
  if (pane.hasVideoData.load() && pane.picWith > 0 && pane.picHeight > 0)
    out.index = testsupport::paintedFrameIndex(pane.pucDataY(), size_t(pane.picWith), pane.picWith,
                                               pane.picHeight);
  return out;
}

// The app around the model: the live tests' scratch app, the UTC zone (the
// simulators' times are UTC seconds), and the model made last.
class RecordSimApp {
 public:
  void enter() {
    app_.enter();
    ASSERT_TRUE(platform::TimeZone::setSystem("UTC"));
    model = ZQRecordManager::create();
  }
  void leave() {
    if (model) {
      model->stopRecordWithArray(model->getRecordCellList());
      model->waitUntilQueuesAreIdle();
    }
    model.reset();
    ZQRecordManager::resetCurrentForTests();
    ZQRecordPlayer::resetCurrentForTests();
    platform::mainQueue()->drain();
    ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
    platform::TimeZone::setSystem("");
    app_.leave();
  }
  ZQAppStorage &store() { return app_.store; }

  // Pane `item` shows channel `index` of `device`, selected at `selectTime`
  // ("yyyy-MM-dd HH:mm:ss").
  Pane bind(size_t item, const std::shared_ptr<ZQDeviceInfoBean> &device, int32_t index,
            const std::string &selectTime) {
    Pane pane = model->getRecordCellList().at(item);
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device->deviceId());
    channel->channelDetailInfo()->setChannelIndex(index);
    channel->channelDetailInfo()->setChannelName("chl " + std::to_string(index));
    channel->channelDetailInfo()->setDVRType(device->DVRType());
    pane->channelInfo = channel;
    pane->cellStatus = 1;
    pane->setDeviceInfo(device);
    model->resetRecordCellBean(pane, selectTime);
    return pane;
  }

  std::shared_ptr<ZQRecordManager> model;

 private:
  live_sim_test::LiveSimApp app_;
};

// "yyyy-MM-dd HH:mm:ss" of UTC seconds.
inline std::string utcText(int64_t seconds) {
  const tagVEXTALTime t = ZQPublicUtil::getTimeStructWithTimestamp(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.dwYear, t.dwMonth, t.dwDay,
                t.dwHour, t.dwMinute, t.dwSecond);
  return text;
}

}  // namespace record_sim_test
