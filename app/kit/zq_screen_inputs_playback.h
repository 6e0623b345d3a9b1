#pragma once
// The typed inputs of the recordings screens (app/playback) opened with
// ZQOpen (app/kit/screens/zq_open.h) from every area.

#include <memory>
#include <string>

#include "app/foundation/zq_channel_info_bean.h"

// What the recordings screen was opened from, which picks how it starts.
enum class ZQRecordingsOrigin {
  Menu,   // the side menu's section, or a channel picker's way back
  Alarm,  // an alarm's screens: a back button, the alarm's channels kept offline
  Live,   // live view's instant playback of `channel` from `liveTime`
};

// The recordings screen.
struct ZQRecordingsInput {
  static constexpr const char *kIdentifier = "ZQRecordingsViewController";
  ZQRecordingsOrigin origin = ZQRecordingsOrigin::Menu;
  // The channel to play (from live view).
  std::shared_ptr<ZQChannelInfoBean> channel;
  // "y-M-d H:m:s", the start of live view's instant playback.
  std::string liveTime;
  std::string describe() const {
    switch (origin) {
      case ZQRecordingsOrigin::Alarm: return "from an alarm";
      case ZQRecordingsOrigin::Live: return "from live view at " + liveTime;
      case ZQRecordingsOrigin::Menu: break;
    }
    return {};
  }
};

// The side menu's recordings section; its root, the recordings screen,
// takes `recordings`.
struct ZQRecordingsSectionInput {
  static constexpr const char *kIdentifier = "RecordingsNavigationController";
  ZQRecordingsInput recordings;
  std::string describe() const { return recordings.describe(); }
};
