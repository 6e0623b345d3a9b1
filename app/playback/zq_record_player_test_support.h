#pragma once
// The engine and the playback model over a scratch app folder, on a manual
// clock in a fixed zone, with the device paths replaced by a table that
// writes down every call: a start leaves a handle of its path (and error 0)
// on the channel, a stop clears it, a search answers the segments the test
// put there.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_saved_test_support.h"
#include "app/playback/zq_record_paths.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace record_player_test {

using zq_playback::ZQRecordManager;
using zq_playback::ZQRecordPath;
using zq_playback::ZQRecordPathCalls;
using zq_playback::ZQRecordPlayer;
using Pane = ZQRecordPlayer::Pane;
using Channel = zq_playback::ZQPlaybackModel::Channel;
using Device = zq_playback::ZQPlaybackModel::Device;

// One call of the path table, as text: "start SDK3 2016-1-1 0:0:0 ..".
struct PathCall {
  // start, stop, closeSound, query, speed, pause, resume, seek, position, frame
  std::string what;
  ZQRecordPath path = ZQRecordPath::SDK2;
  tagVEXTALTime start{}, end{}, to{};
  int64_t value = 0;                   // file type of a start, speed code
  ZQRecordPathCalls::Stream stream{};  // the handles of a pause or single frame
};

inline std::string timeText(const tagVEXTALTime &t) {
  return ZQPublicUtil::getDateStringWithTimeStruct(t);
}

class FakeRecordPaths {
 public:
  static inline int handleVMS = 0, handleSDK3 = 0;
  static constexpr int32_t kHandleSDK2 = 41;

  FakeRecordPaths() {
    ZQRecordPathCalls calls;
    calls.start = [this](ZQRecordPath path, const Channel &channel, const Device &,
                         const tagVEXTALTime &s, const tagVEXTALTime &e, const tagVEXTALTime &to,
                         int32_t fileType) {
      note({"start", path, s, e, to, fileType});
      auto preview = channel->previewInfoBean();
      const int32_t code = failWith;
      preview->setLastRecordErrorCode(code);
      if (code != 0) return;
      if (path == ZQRecordPath::Platform) preview->setRecordStreamHandleVMS(&handleVMS);
      if (path == ZQRecordPath::SDK3) preview->setRecordStreamHandleSDK3(&handleSDK3);
      if (path == ZQRecordPath::SDK2) {
        preview->setRecordStreamHandleSDK2(kHandleSDK2);
        preview->setStreamHandle(kHandleSDK2);
      }
    };
    calls.stop = [this](ZQRecordPath path, const Channel &channel) {
      note({"stop", path});
      auto preview = channel->previewInfoBean();
      if (path == ZQRecordPath::Platform) preview->setRecordStreamHandleVMS(nullptr);
      if (path == ZQRecordPath::SDK3) preview->setRecordStreamHandleSDK3(nullptr);
      if (path == ZQRecordPath::SDK2) preview->setRecordStreamHandleSDK2(0);
    };
    calls.closeSound = [this](void *) { note({"closeSound"}); };
    calls.query = [this](ZQRecordPath path, ZQFindData::List &out, const Channel &, const Device &,
                         const tagVEXTALTime &s, const tagVEXTALTime &e) {
      note({"query", path, s, e});
      std::lock_guard<std::mutex> g(lock_);
      out.insert(out.end(), segments.begin(), segments.end());
    };
    calls.setSpeed = [this](ZQRecordPath path, const Channel &, int64_t speed) {
      note({"speed", path, {}, {}, {}, speed});
    };
    calls.pause = [this](ZQRecordPath path, const Channel &, const ZQRecordPathCalls::Stream &h) {
      note({"pause", path, {}, {}, {}, 0, h});
    };
    calls.resume = [this](ZQRecordPath path, const Channel &) { note({"resume", path}); };
    calls.setProgress = [this](ZQRecordPath path, const Channel &, const Device &,
                               const tagVEXTALTime &t) {
      note({"seek", path, {}, {}, t});
      return controlsSucceed.load();
    };
    calls.getProgress = [this](ZQRecordPath path, const Channel &, const Device &,
                               const std::function<void(bool)> &block) {
      note({"position", path});
      if (block) block(true);
      std::lock_guard<std::mutex> g(lock_);
      return position_;
    };
    // streams: single frames and the SDKs' last errors.
    calls.playSingleFrame = [this](ZQRecordPath path, const Channel &,
                                   const ZQRecordPathCalls::Stream &h, int64_t speed,
                                   const tagVEXTALTime &t) {
      note({"frame", path, {}, {}, t, speed, h});
      return controlsSucceed.load();
    };
    calls.lastError = [this](ZQRecordPath path) {
      return path == ZQRecordPath::SDK2 ? lastErrorSDK2.load() : lastErrorTalvex.load();
    };
    ZQRecordPathCalls::install(std::move(calls));
  }
  ~FakeRecordPaths() { ZQRecordPathCalls::install({}); }

  std::vector<PathCall> calls() {
    std::lock_guard<std::mutex> g(lock_);
    return calls_;
  }
  // The calls' kinds and paths: "stop SDK2", "start SDK3".
  std::vector<std::string> kinds() {
    std::vector<std::string> out;
    for (const PathCall &c : calls())
      out.push_back(c.what + (c.what == "closeSound"
                                  ? ""
                                  : std::string(" ") + zq_playback::recordPathName(c.path)));
    return out;
  }
  void clear() {
    std::lock_guard<std::mutex> g(lock_);
    calls_.clear();
  }

  std::atomic<int32_t> failWith{0};  // the code a start leaves, 0 success
  ZQFindData::List segments;         // what every search finds
  // What a position read answers (none: no year).
  void setPosition(const tagVEXTALTime &t) {
    std::lock_guard<std::mutex> g(lock_);
    position_ = t;
  }
  // streams: what jumps and single frames answer, and the SDKs' last errors.
  std::atomic<bool> controlsSucceed{true};
  std::atomic<int32_t> lastErrorTalvex{0}, lastErrorSDK2{0};

 private:
  void note(PathCall c) {
    std::lock_guard<std::mutex> g(lock_);
    calls_.push_back(std::move(c));
  }
  std::mutex lock_;
  std::vector<PathCall> calls_;
  tagVEXTALTime position_{};
};

// A segment from two texts "yyyy-MM-dd HH:mm:ss".
inline std::shared_ptr<ZQFindData> segment(const std::string &from, const std::string &to,
                                           int32_t fileType = 5) {
  auto seg = std::make_shared<ZQFindData>();
  seg->setStartTime(ZQPublicUtil::getGregorianTimeStructWithDate(
      *ZQPublicUtil::getDateWithGregorianDateString(from)));
  seg->setStopTime(ZQPublicUtil::getGregorianTimeStructWithDate(
      *ZQPublicUtil::getDateWithGregorianDateString(to)));
  seg->fileType = fileType;
  return seg;
}

inline double dateOf(const std::string &text) {
  return *ZQPublicUtil::getDateWithGregorianDateString(text);
}

class RecordPlayerTest : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    platform::Clock::install(clock_);
    setNow("2024-06-15 12:00:00");
    ZQPlayTimeAlertTool::shareInstance().limitTime = ZQPlayTimeAlertTool::kNoLimit;
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> g(linesLock_);
      lines_.push_back(line);
    });
    paths_ = std::make_unique<FakeRecordPaths>();
    manager_ = ZQRecordManager::create();
  }
  void TearDown() override {
    if (manager_) manager_->waitUntilQueuesAreIdle();
    ZQRecordManager::resetCurrentForTests();
    manager_.reset();
    ZQRecordPlayer::resetCurrentForTests();
    paths_.reset();
    platform::mainQueue()->drain();
    ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
    platform::Logger::setSink(nullptr);
    ZQPlayTimeAlertTool::shareInstance().limitTime = ZQPlayTimeAlertTool::kNoLimit;
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
    live_model_test::LiveModelTest::TearDown();
  }

  void setNow(const std::string &text) { clock_->setWall(dateOf(text)); }

  // A device kept by the panes (not in the device list, so nothing logs in).
  static Device device(int32_t dvrType, const std::string &sdk, int32_t rowid = 7) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = rowid;
    d->setLocalDeviceInfo(row);
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    return d;
  }

  // Pane `i` shows channel `index` of `d`, selected at `selectTime`.
  Pane bind(size_t i, const Device &d, int32_t index = 1,
            const std::string &selectTime = "2024-06-15 10:30:00") {
    Pane pane = manager_->getRecordCellList().at(i);
    auto c = live_model_test::LiveModelTest::channel(d->deviceId(), index);
    c->channelDetailInfo()->setDVRType(d->DVRType());
    c->channelDetailInfo()->setChannelName("CH " + std::to_string(index));
    pane->channelInfo = c;
    pane->cellStatus = 1;
    pane->setDeviceInfo(d);
    manager_->resetRecordCellBean(pane, selectTime);
    return pane;
  }

  bool logged(const std::string &text) {
    std::lock_guard<std::mutex> g(linesLock_);
    for (const auto &l : lines_)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>(0.0);
  std::unique_ptr<FakeRecordPaths> paths_;
  std::shared_ptr<ZQRecordManager> manager_;
  std::mutex linesLock_;
  std::vector<std::string> lines_;

  // saved: the model's saved pane set in scratch favourites tables.
  record_manager_saved_test::ScratchFavorites favorites_;
};

}  // namespace record_player_test
