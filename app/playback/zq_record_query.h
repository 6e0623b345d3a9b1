#pragma once
// The record-list search of a playback pane's channel: a plain search of a
// date window by the device's path (the platform in one request, the
// others in two-hour slices), and the incremental check that searches only
// the edges of a wider window outside the pane's searched window, widens it
// side by side and merges what it found into the pane's list. Every call
// runs on the caller's thread and blocks while the device answers. The
// device's zone and daylight-saving rules are brought onto the channel
// before each search, so that the facades can convert the times.
//
// A side of the searched window widens only when its own search left no
// error on the channel's stream record (the codes are cleared before it,
// and what the stream had is put back when it succeeded). Merged lists stay
// in start order and hold each recording (start and stop) once.

#include <functional>
#include <optional>

#include "app/foundation/vextal_time.h"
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
  // Left on the stream record's `lastErrorCode` for a VexTal device that is
  // not logged in, or a pane without a device.
  static constexpr int32_t kNotLoggedIn = 103;
  // `recordStreamInquiryVideoState` while a search runs and after it;
  // `recordCurrentPercentage` after it.
  static constexpr int64_t kInquiring = 5, kInquired = 6;
  static constexpr int32_t kSearchedPercentage = 19;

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
  // into the pane; none (nullopt) without dates or a channel. A pane
  // without a searched window starts it at the window's start.
  virtual std::optional<ZQFindData::List> checkRecordListWithPlaybackCell(
      const Pane &pane, std::optional<Date> startDate, std::optional<Date> endDate,
      const Completion &completed);
  // The recordings of the pane's channel in [start, end], in time order.
  virtual ZQFindData::List queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                           Date endDate);

  // The window reaches to or past a bound of the pane's searched window.
  bool needCheckRecord(const ZQRecordingViewDataBean &pane, Date startDate, Date endDate) const;
  // [start, searched start] and [searched end, end]; the side's bound moves
  // only when its search succeeded.
  ZQFindData::List checkLeftSideRecord(const Pane &pane, Date startDate, Date endDate);
  ZQFindData::List checkRightSideRecord(const Pane &pane, Date startDate, Date endDate);
  // The new records merged into the pane's list in start order; a record
  // already listed (same start and stop) is not added again.
  static void addNewRecordList(const ZQFindData::List &list, ZQRecordingViewDataBean &pane);

  // One two-hour slice [start, stop] (seconds since 1970) of an "SDK3"
  // device, by the search its kind takes.
  void checkRecordFileListWith(ZQFindData::List &list, const Channel &channel, const Device &device,
                               int64_t start, int64_t stop);
  // The device's zone record copied onto the channel while the pane lists
  // no records yet, and the channel's daylight-saving period of the year of
  // `start`; a period that runs over the new year is the one beginning the
  // year before unless the pane's date lies in the one beginning that year.
  static void setChannelDstAndLocalZoneInfotWithChannelInfoBean(const Channel &channel,
                                                                ZQRecordingViewDataBean &pane,
                                                                const Device &device,
                                                                const tagVEXTALTime &start,
                                                                const tagVEXTALTime &stop);

 private:
  // One side's search with the stream record's codes cleared; true when it
  // left none.
  bool searchSide(const Pane &pane, Date from, Date to, ZQFindData::List &found);
};

}  // namespace zq_playback
