#pragma once
// The record-list search of a playback pane's channel: a plain search of a
// date window by the device's path (the platform in one request, the
// others in two-hour slices), and the incremental check that searches only
// the edges of a wider window outside the pane's searched window, widens it
// side by side and merges what it found into the pane's list. Every call
// runs on the caller's thread and blocks while the device answers. The
// device's zone and daylight-saving rules are brought onto the channel
// before each search, so that the facades can convert the times.

#include <functional>
#include <optional>

#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace zq_playback {

class ZQRecordQuery {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Channel = ZQRecordingViewDataBean::Channel;
  using Device = ZQRecordingViewDataBean::Device;
  using Date = ZQRecordingViewDataBean::Date;
  using Completion = std::function<void(const ZQFindData::List &)>;
  static constexpr int64_t kSliceSeconds = 7200;

  virtual ~ZQRecordQuery() = default;

  // With a selected date: a pane without a searched window starts it at
  // that date. Missing dates or no channel: empty, the completion not
  // called.
  virtual ZQFindData::List checkRecordListWithPlaybackCell(const Pane &pane,
                                                           std::optional<Date> selectDate,
                                                           std::optional<Date> startDate,
                                                           std::optional<Date> endDate,
                                                           const Completion &completed);
  // The records of the window outside the pane's searched window, merged
  // into the pane; none (nullopt) without dates or a channel.
  virtual std::optional<ZQFindData::List> checkRecordListWithPlaybackCell(
      const Pane &pane, std::optional<Date> startDate, std::optional<Date> endDate,
      const Completion &completed);
  // The recordings of the pane's channel in [start, end], in time order.
  virtual ZQFindData::List queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                           Date endDate);

  bool needCheckRecord(const ZQRecordingViewDataBean &pane, Date startDate, Date endDate) const;
  ZQFindData::List checkLeftSideRecord(const Pane &pane, Date startDate, Date endDate);
  ZQFindData::List checkRightSideRecord(const Pane &pane, Date startDate, Date endDate);
  // New records before the pane's first go in front, the others after;
  // a record already listed (same start and stop) is not added again.
  static void addNewRecordList(const ZQFindData::List &list, ZQRecordingViewDataBean &pane);
};

}  // namespace zq_playback
