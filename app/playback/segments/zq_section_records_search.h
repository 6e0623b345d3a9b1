#pragma once
// A record search of the segment playing screen taken on the main thread
// to be sent off it: the pane, the model and the search window as they
// were, and the records panel reached only through the main queue while
// it lives. The drive and the stream restart send it to their queues
// without knowing the records panel; its answers are the records panel's
// (zq_section_records_panel.cpp). Any thread: each call blocks while the
// device answers.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQSectionRecordsPanel;

struct ZQSectionRecordsSearch {
  std::shared_ptr<ZQRecordingViewDataBean> pane;
  std::shared_ptr<zq_playback::ZQPlaybackModel> model;
  double halfScreenWidthOfTime = 0;
  ZQSectionRecordsPanel *panel = nullptr;
  std::weak_ptr<int> life;

  // A new search from `time` ("yyyy-MM-dd HH:mm:ss", the device's clock).
  void getRecordListWithTime(const std::string &time) const;
  // The device searched from `startTime` to `stopTime`, the found list to
  // `compBlock`.
  void queryVideoRecordWithChannelInfoBean(
      const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime,
      const tagVEXTALTime &selectedTime,
      std::function<void(const ZQFindData::List &)> compBlock) const;
  // The line's spans redrawn while the panel lives; none (nil) empties
  // them.
  void timeToSpaceWithNewList(const std::optional<ZQFindData::List> &list) const;
};
