#pragma once
// A playback pane's status on its view, for every render tick of the
// playback screens: the loading and error covers, the error text, the
// offline mark, the loading percentage and the stream in the title. What
// to show is decided without widgets (zq_recordings_screen_status.h); here
// the pane, its channel and its device are read into it and the answer
// goes into the view.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_recordings_screen_status.h"

namespace zq_playback_screens {

struct RecordPaneStatusReads {
  // Whether the device's error offers the protocol switch; none: never.
  std::function<bool(const std::shared_ptr<ZQDeviceInfoBean> &, int32_t code)> offersSwitch;
  // The pane's pause after a long time untouched has its own text.
  bool longTimeNoTouch = true;
};

// The channel as the channel list keeps it decides whether it is online (a
// demo channel counts as online); one the list does not hold is not.
bool recordPaneChannelOnline(const ZQChannelInfoBean &channel);

// Shows the pane's status on `cell` and answers it.
zq_playback::ZQRecordPaneStatus showRecordPaneStatus(
    ZQLiveCollectionViewCell *cell, const std::shared_ptr<ZQRecordingViewDataBean> &pane,
    const RecordPaneStatusReads &reads);

}  // namespace zq_playback_screens
